#ifndef ZU_LINKHEADER_H
#define ZU_LINKHEADER_H

#include "ZuAllocated.h"
#include "ZuExport.h"

class ZuImpObject;
class ZuLink;
struct ZuNotifyList;

// The link block of an implementation object: the head of its chain and the dispatch list of
// the notification of the object that is running now. It exists from the object's first link
// until its last link is gone and no dispatch of the object runs any more.
class ZU_EXPORT ZuLinkHeader : public ZuAllocated {
public:
    ZuLink* firstLink() const { return mFirstLink; }

private:
    friend class ZuImpObject;

    ZuLinkHeader() noexcept : mNotifyList(nullptr), mFirstLink(nullptr) {}
    ZuLinkHeader(const ZuLinkHeader&) = delete;
    ZuLinkHeader& operator=(const ZuLinkHeader&) = delete;
    ~ZuLinkHeader() = default;

    ZuNotifyList*
        mNotifyList;    // innermost running list; each one points to the list it is stacked on
    ZuLink* mFirstLink; // newest link of the chain
};

#endif
