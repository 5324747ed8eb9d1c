#ifndef ZU_IMPOBJECT_H
#define ZU_IMPOBJECT_H

#include <cstddef>
#include <cstdint>

#include "Zu.h"
#include "ZuAllocated.h"
#include "ZuExport.h"
#include "ZuLinkName.h"

class ZuEntityWrapper;
class ZuImpEntity3d;
class ZuLink;
class ZuLinkHeader;
class ZuMatrix3d;
struct ZuIntervalCaches;
struct ZuKeepAlive;
struct ZuNotifyList;

// The root of every implementation object: typed links to other objects, change events sent
// along them, and deletion deferred while another object depends on this one.
//
// An object knows whether its block came from the library's allocation (the class-scope
// operator new below, which draws on ZuContext::gAllocMem); only such an object is ever
// released by the machinery. Static and stack objects can take part in links, but asking them
// to delete themselves is refused.
class ZU_EXPORT ZuImpObject : public ZuAllocated {
public:
    using ZuAllocated::operator new;
    using ZuAllocated::operator delete;
    static void* operator new(std::size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, std::size_t bytes) noexcept;

    virtual ~ZuImpObject();

    // Pure, with a definition: this level answers for Zu::kImpObject only.
    virtual int isKindOf(Zu::EntityId id, int flag) const = 0;
    virtual Zu::EntityId type(int flag) const = 0;
    virtual ZuImpObject* copy() const = 0;
    virtual void eventModified(const ZuLink& link);
    virtual void eventDeleted(const ZuLink& link);
    virtual void eventTransformed(const ZuLink& link, const ZuMatrix3d& m);
    virtual void eventSetInterval(const ZuLink& link);

    // Links other to this object, this as owner and other as member. 1 on success; 0, nothing
    // changed, when name is missing from the link-kind table, other is this object, either end
    // is being destroyed, or a block is refused.
    int createLink(const ZuImpObject& other, ZuLinkName name) const;
    // Removes the newest link of that name from this owner to other; 1 when one was found.
    // This object may be deleted before the call returns (its deletion was pending on the link).
    int removeLink(const ZuImpObject& other, ZuLinkName name) const;
    // Remove every link of the chain (of that name), in either role; 1 when any was removed.
    // This object may be deleted before the call returns.
    int removeAllLinks(ZuLinkName name) const;
    int removeAllLinks() const;

    int linked(const ZuImpObject& other, ZuLinkName name) const;
    int numOwners(ZuLinkName name) const;
    int numMembers(ZuLinkName name) const;
    ZuLink* firstLink() const;
    ZuLink* firstLink(ZuLinkName name) const;
    ZuLink* nextLink(const ZuLink* link) const;
    ZuLink* nextLink(const ZuLink* link, ZuLinkName name) const;

    // Send the event to the ends that depend on this object, newest link first. 1 when it was
    // sent (also when nobody listens), 0 when the dispatch list could not be allocated; then
    // nobody hears it. An object that no link ties a dependant to answers here at once: a point
    // moved along its curve sends an event at every step.
    int notifyModified() const { return mayHaveDependants() ? notify(kModified, nullptr) : 1; }
    int notifyDeleted() const { return mayHaveDependants() ? notify(kDeleted, nullptr) : 1; }
    int notifyTransformed(const ZuMatrix3d& m) const {
        return mayHaveDependants() ? notify(kTransformed, &m) : 1;
    }
    int notifySetInterval() const {
        return mayHaveDependants() ? notify(kSetInterval, nullptr) : 1;
    }

    // 1: the object is gone. 0 when it cannot go yet: the deletion is left pending while
    // another object depends on it or the link machinery is still at work on it; or when it
    // must not: it lives on the stack or in static storage, or its destruction is under way.
    int deleteIfNotUsed();
    // Withdraws this object's pending deletion.
    void undoDelete() const;
    // Clears link from this object's running dispatch lists.
    void removeNotifyList(ZuLink* link) const;
    void traverseLinks() const;

protected:
    ZuImpObject() noexcept;
    // Copies and assignment leave the links alone: a copy starts without any.
    ZuImpObject(const ZuImpObject& src) noexcept;
    ZuImpObject& operator=(const ZuImpObject& src) noexcept;

private:
    friend class ZuEntityWrapper;
    friend class ZuImpEntity3d;
    friend struct ZuIntervalCaches;
    friend struct ZuKeepAlive;

    enum StateBit : std::uint16_t {
        kHeapBlock = 1,      // a block of the allocation hook, the library may release it
        kDying = 2,          // the destructor has begun
        kDeleteWhenFree = 4, // deletion asked while an operation on the object ran
        kNotHeapBlock = 8,   // stack or static storage: never released
        kDependants = 16     // a link made since the last notification that found none ties a
                             // dependant to this object
    };

    bool mayHaveDependants() const { return (mState & kDependants) != 0; }

    enum Event { kModified, kDeleted, kTransformed, kSetInterval };

    void removeLink(ZuLink* link, int flag) const;
    int notify(Event event, const ZuMatrix3d* m) const;
    // The event to the count dependants of this object.
    int dispatch(Event event, const ZuMatrix3d* m, int count) const;
    int removeLinks(ZuLinkName name, bool allNames) const;
    int dependsOnThis(const ZuLink& link) const;
    void unchain(ZuLink* link) const;
    // Moves link, one of this object's, to the head of its chain, as if it had just been made.
    void raiseLink(ZuLink* link) const;
    void releaseHeaderIfUnused() const;

    // Deletes an object of the library that is not in use by the machinery; an object that did
    // not come from the allocation hook is left alone.
    static void destroy(ZuImpObject* obj);
    // Whether the object sits in a block of the allocation hook: one the library's operator new
    // noted, or, told by its address, one that a class's own operator new took from the hook.
    bool isHookBlock() const;

    mutable ZuLinkHeader* mLinkHeader;
    mutable ZuKeepAlive* mGuards; // operations of the machinery now running on this object
    mutable std::uint16_t mState;
};

#endif
