#ifndef ZU_KERNEL_OBJECTFRAMES_H
#define ZU_KERNEL_OBJECTFRAMES_H

#include "ZuImpObject.h"

class ZuLink;

// A running operation of the object machinery on one object. While any is registered, a
// deletion that the object asks for waits until the last one ends; when the object is destroyed
// outright meanwhile, its destructor marks every registered frame gone, and the frame's owner
// stops touching it. Frames live on the stack and nest.
struct ZuKeepAlive {
    explicit ZuKeepAlive(const ZuImpObject* obj) noexcept;
    ~ZuKeepAlive() { release(); }
    ZuKeepAlive(const ZuKeepAlive&) = delete;
    ZuKeepAlive& operator=(const ZuKeepAlive&) = delete;

    // Ends the frame and carries out a deletion asked for meanwhile. Returns whether the object
    // still exists afterwards.
    bool release() noexcept;

    const ZuImpObject* mObj;
    ZuKeepAlive* mOuter;
    bool mGone;
    bool mReleased;
};

// A list of links taken from an object's chain at one moment (the dispatch list of a
// notification, the links to remove of removeAllLinks). While it is stacked on the object's
// link block, every link removed from the object is cleared from it, so that a removed link is
// never used. Short lists live in the frame; longer ones in a block from the allocation hooks.
struct ZuNotifyList {
    enum { kInlineEntries = 8 };

    ZuNotifyList() noexcept : mStackedOn(nullptr), mEntries(mInline), mCount(0) {}
    ~ZuNotifyList();
    ZuNotifyList(const ZuNotifyList&) = delete;
    ZuNotifyList& operator=(const ZuNotifyList&) = delete;

    // Room for n entries; false when the block cannot be allocated.
    bool reserve(int n) noexcept;

    ZuNotifyList* mStackedOn;
    ZuLink** mEntries;
    int mCount;
    ZuLink* mInline[kInlineEntries];
};

#endif
