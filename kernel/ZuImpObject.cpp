/*
 * Ties implementation objects together with named, directed links, tells dependants about changes
 * over them, and puts off deleting an object while another depends on it. A link sits in two
 * chains at once, its owner's and its member's, each headed by that object's ZuLinkHeader. Events
 * and bulk removals work from a ZuNotifyList of links stacked on the header, and removeLink blanks
 * a link in these lists before freeing it, so handlers may remove links in mid-walk. ZuKeepAlive
 * frames tell a running operation that its object has gone, and hold back requested deletions
 * until the last frame ends. A deletion blocked by a link leaves a pending bit on it, and removing
 * that link tries again.
 */
#include "ZuImpObject.h"

#include "ZuLink.h"
#include "ZuLinkHeader.h"
#include "ZuLinkType.h"
#include "ZuLinkTypeTable.h"
#include "kernel/ZuHeapMark.h"
#include "kernel/ZuObjectFrames.h"

namespace {

inline bool hasName(const ZuLink* link, ZuLinkName name) {
    return link->linkType()->linkName() == name;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Frames and dispatch lists

ZuKeepAlive::ZuKeepAlive(const ZuImpObject* obj) noexcept
    : mObj(obj), mOuter(obj->mGuards), mGone(false), mReleased(false) {
    // Frames stack through mOuter with the newest at mGuards, which lets the destructor of the
    // object reach and mark them all.
    obj->mGuards = this;
}

// Returns whether the object still exists. A second call repeats the answer without unhooking
// again, and mGone is tested before mObj is touched because a destroyed object must not be read.
bool ZuKeepAlive::release() noexcept {
    if (mReleased)
        return !mGone;
    mReleased = true;
    if (mGone)
        return false;
    // The frame is searched for rather than assumed to be the newest, so frames may end in any
    // order.
    ZuKeepAlive** at = &mObj->mGuards;
    while (*at && *at != this)
        at = &(*at)->mOuter;
    if (*at)
        *at = mOuter;
    // The last frame to end runs the postponed deletion. With mGuards null it cannot be postponed
    // for a frame again, but a dependent link may still refuse it, and then the object lives on
    // and true is returned.
    if (mObj->mGuards == nullptr && (mObj->mState & ZuImpObject::kDeleteWhenFree)) {
        ZuImpObject* obj = const_cast<ZuImpObject*>(mObj);
        obj->mState = static_cast<std::uint16_t>(obj->mState & ~ZuImpObject::kDeleteWhenFree);
        if (obj->deleteIfNotUsed())
            return false;
    }
    return true;
}

ZuNotifyList::~ZuNotifyList() {
    if (mEntries != mInline)
        ZuContext::gFreeMem(mEntries);
}

// Up to kInlineEntries links fit in the list itself, and more need a block of their own. Entries
// are not carried over to that block, so reserve must come before the first one is stored. On
// failure the list still points at its inline array.
bool ZuNotifyList::reserve(int n) noexcept {
    if (n <= kInlineEntries)
        return true;
    void* block = ZuContext::gAllocMem(static_cast<std::size_t>(n) * sizeof(ZuLink*));
    if (!block)
        return false;
    mEntries = static_cast<ZuLink**>(block);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Allocation and lifetime

void* ZuImpObject::operator new(std::size_t bytes) noexcept {
    // This operator is noexcept, so a null result makes the new expression yield null without
    // running a constructor; code that creates such objects has to test for it.
    return zuiAllocateNotedBlock(bytes);
}

void ZuImpObject::operator delete(void* block) noexcept {
    zuiReleaseNotedBlock(block);
}

void ZuImpObject::operator delete(void* block, std::size_t) noexcept {
    zuiReleaseNotedBlock(block);
}

// Claiming the noted block tells an object made by operator new from one on the stack or inside
// another object. If the claim fails the state stays 0, which leaves the question open for
// isHookBlock.
ZuImpObject::ZuImpObject() noexcept
    : mLinkHeader(nullptr), mGuards(nullptr),
      mState(zuiClaimNotedBlock(static_cast<const void*>(this)) ? kHeapBlock : 0) {}

// Links, frames and state bits belong to one object, so a copy starts with none of them and makes
// its own heap claim.
ZuImpObject::ZuImpObject(const ZuImpObject&) noexcept : ZuImpObject() {}

ZuImpObject& ZuImpObject::operator=(const ZuImpObject&) noexcept {
    return *this;
}

ZuImpObject::~ZuImpObject() {
    // From here on nothing may delete this object again: its own pending bits are withdrawn
    // and a deletion it is asked for is refused.
    mState = static_cast<std::uint16_t>((mState | kDying) & ~kDeleteWhenFree);
    // Takes back this object's pending bits on its links, so the removals below find no request to
    // delete it.
    undoDelete();
    // Operations that were running on this object when it was destroyed outright stop
    // touching it.
    for (ZuKeepAlive* g = mGuards; g; g = g->mOuter)
        g->mGone = true;
    mGuards = nullptr;

    // Dependants are told while the links are still in place; they are taken down only afterwards.
    notifyDeleted();
    // Flag 1 keeps removeLink from deleting this object again, while a pending deletion of the
    // other end is still carried out. The header is read anew on each turn because removing the
    // last link may free it.
    while (mLinkHeader && mLinkHeader->mFirstLink)
        removeLink(mLinkHeader->mFirstLink, 1);
    // The header is still here when a notify list is stacked on it, as when a handler destroys the
    // object during a dispatch. That dispatch sees mGone and leaves the header alone.
    if (mLinkHeader) {
        delete mLinkHeader;
        mLinkHeader = nullptr;
    }
}

bool ZuImpObject::isHookBlock() const {
    // One set bit settles the answer. The constructor sets at most kHeapBlock, so an object it
    // could not claim gets here with neither.
    if (mState & (kHeapBlock | kNotHeapBlock))
        return (mState & kHeapBlock) != 0;
    // Looked up once, on the first request for a release.
    const bool hook = zuiMayBeHookBlock(this);
    mState = static_cast<std::uint16_t>(mState | (hook ? kHeapBlock : kNotHeapBlock));
    return hook;
}

// Does nothing for null, for an object already being destroyed, or for one that is not a heap
// block of its own.
void ZuImpObject::destroy(ZuImpObject* obj) {
    if (!obj || (obj->mState & kDying) || !obj->isHookBlock())
        return;
    // Set before delete because derived destructors run ahead of the base one: during them too,
    // new links and further deletions are refused.
    obj->mState = static_cast<std::uint16_t>(obj->mState | kDying);
    obj->undoDelete();
    delete obj;
}

// ---------------------------------------------------------------------------------------------
// Virtual defaults

int ZuImpObject::isKindOf(Zu::EntityId id, int) const {
    return id == Zu::kImpObject;
}

void ZuImpObject::eventModified(const ZuLink&) {}

void ZuImpObject::eventDeleted(const ZuLink&) {}

// A class that handles only eventModified hears of transformations as well; interval changes, by
// contrast, are ignored unless overridden.
void ZuImpObject::eventTransformed(const ZuLink& link, const ZuMatrix3d&) {
    eventModified(link);
}

void ZuImpObject::eventSetInterval(const ZuLink&) {}

// ---------------------------------------------------------------------------------------------
// Links. Every walk follows the chain rule: the neighbours of a link in the chain of object x
// are its owner pointers when x is its owner and its member pointers otherwise. No link ties an
// object to itself, so the rule always tells the two ends apart.

int ZuImpObject::createLink(const ZuImpObject& other, ZuLinkName name) const {
    // A self link would defeat the owner test that picks the pointers of a chain. Existing links
    // are not looked for, so linking the same pair twice under one name makes two links.
    if (&other == this || ((mState | other.mState) & kDying))
        return 0;
    ZuLinkType* type = ZuLinkTypeTable::kLinkTypeTable.linkType(name);
    if (!type)
        return 0;

    ZuImpObject* owner = const_cast<ZuImpObject*>(this);
    ZuImpObject* member = const_cast<ZuImpObject*>(&other);
    // Every block is taken before anything changes, so a refused allocation leaves both
    // objects as they were.
    ZuLink* link = new ZuLink(owner, member, type);
    if (!link)
        return 0;
    ZuLinkHeader* ownerHeader = mLinkHeader;
    ZuLinkHeader* memberHeader = other.mLinkHeader;
    if (!ownerHeader) {
        ownerHeader = new ZuLinkHeader;
        if (!ownerHeader) {
            delete link;
            return 0;
        }
    }
    if (!memberHeader) {
        memberHeader = new ZuLinkHeader;
        if (!memberHeader) {
            // Only a header made in this call is given back; one that was already in use stays
            // with its object.
            if (ownerHeader != mLinkHeader)
                delete ownerHeader;
            delete link;
            return 0;
        }
    }
    mLinkHeader = ownerHeader;
    other.mLinkHeader = memberHeader;

    // New links go in front, so walks meet the newest first. The old head's back pointer depends
    // on the role this object plays in it: if A owns a link to B and C then links to A, A's chain
    // starts with the C link, whose mMemberNext is the B link, and the mOwnerPrev of the B link
    // points back.
    ZuLink* head = ownerHeader->mFirstLink;
    link->mOwnerNext = head;
    if (head)
        (head->mOwner == owner ? head->mOwnerPrev : head->mMemberPrev) = link;
    ownerHeader->mFirstLink = link;

    head = memberHeader->mFirstLink;
    link->mMemberNext = head;
    if (head)
        (head->mOwner == member ? head->mOwnerPrev : head->mMemberPrev) = link;
    memberHeader->mFirstLink = link;
    // The bit goes on the object that is depended on, not on the dependant; a type that binds both
    // ways marks both ends.
    if (type->memberDependsOnOwner())
        mState = static_cast<std::uint16_t>(mState | kDependants);
    if (type->ownerDependsOnMember())
        other.mState = static_cast<std::uint16_t>(other.mState | kDependants);
    return 1;
}

// Takes the link out of this object's chain only, so removeLink calls it once for each end. The
// link must be in this chain, and mLinkHeader may be null afterwards.
void ZuImpObject::unchain(ZuLink* link) const {
    const bool asOwner = link->mOwner == this;
    ZuLink* prev = asOwner ? link->mOwnerPrev : link->mMemberPrev;
    ZuLink* next = asOwner ? link->mOwnerNext : link->mMemberNext;
    if (prev)
        (prev->mOwner == this ? prev->mOwnerNext : prev->mMemberNext) = next;
    else
        mLinkHeader->mFirstLink = next;
    if (next)
        (next->mOwner == this ? next->mOwnerPrev : next->mMemberPrev) = prev;
    releaseHeaderIfUnused();
}

void ZuImpObject::raiseLink(ZuLink* link) const {
    const bool asOwner = link->mOwner == this;
    // These references stand for the link's pointers in this object's chain; its place in the
    // other end's chain is not touched.
    ZuLink*& prevOfLink = asOwner ? link->mOwnerPrev : link->mMemberPrev;
    ZuLink*& nextOfLink = asOwner ? link->mOwnerNext : link->mMemberNext;
    ZuLink* prev = prevOfLink;
    if (!prev)
        return; // the head already
    ZuLink* next = nextOfLink;
    (prev->mOwner == this ? prev->mOwnerNext : prev->mMemberNext) = next;
    if (next)
        (next->mOwner == this ? next->mOwnerPrev : next->mMemberPrev) = prev;
    // A link with a predecessor is not the head, so the head is another link and needs no null
    // test.
    ZuLink* head = mLinkHeader->mFirstLink;
    prevOfLink = nullptr;
    nextOfLink = head;
    (head->mOwner == this ? head->mOwnerPrev : head->mMemberPrev) = link;
    mLinkHeader->mFirstLink = link;
}

void ZuImpObject::releaseHeaderIfUnused() const {
    // A block that a running dispatch list is stacked on stays until that dispatch ends.
    if (mLinkHeader && !mLinkHeader->mFirstLink && !mLinkHeader->mNotifyList) {
        delete mLinkHeader;
        mLinkHeader = nullptr;
    }
}

// May be called on either end. With flag 0 both objects, this one included, may be gone on return;
// a nonzero flag exempts this object from its own pending deletion.
void ZuImpObject::removeLink(ZuLink* link, int flag) const {
    ZuImpObject* owner = link->mOwner;
    ZuImpObject* member = link->mMember;
    // Both ends are cleared from their running lists first, while the link and both headers still
    // exist.
    owner->removeNotifyList(link);
    member->removeNotifyList(link);
    owner->unchain(link);
    member->unchain(link);
    // The pending bits are saved because the link is freed before they are acted on.
    const std::uint16_t bits = link->mPendingFlags;
    delete link;

    const bool ownerAsks = (bits & ZuLink::kOwnerDeletePending) && !(owner == this && flag);
    const bool memberAsks = (bits & ZuLink::kMemberDeletePending) && !(member == this && flag);
    if (ownerAsks && memberAsks) {
        // The owner's deletion may take the member with it; the member is only looked at
        // again when it is still there.
        ZuKeepAlive keepMember(member);
        owner->deleteIfNotUsed();
        if (keepMember.release())
            member->deleteIfNotUsed();
    } else if (ownerAsks) {
        owner->deleteIfNotUsed();
    } else if (memberAsks) {
        member->deleteIfNotUsed();
    }
}

// Removes the newest link in which this object is the owner and other the member; a link the other
// way round does not count.
int ZuImpObject::removeLink(const ZuImpObject& other, ZuLinkName name) const {
    for (ZuLink* l = firstLink(); l; l = nextLink(l)) {
        if (l->mOwner == this && l->mMember == &other && hasName(l, name)) {
            // Return at once: the link is freed, and this object may have been deleted with it.
            removeLink(l, 0);
            return 1;
        }
    }
    return 0;
}

int ZuImpObject::removeLinks(ZuLinkName name, bool allNames) const {
    int count = 0;
    for (ZuLink* l = firstLink(); l; l = nextLink(l))
        if (allNames || hasName(l, name))
            ++count;
    if (count == 0)
        return 0;

    // While the walk runs, a deletion of this object that a removal asks for waits until the
    // walk ends, and the links still to be removed are taken from a list that every removal
    // clears, so no released link is ever followed.
    ZuKeepAlive keep(this);
    int removed = 0;
    {
        ZuNotifyList list;
        if (list.reserve(count)) {
            for (ZuLink* l = firstLink(); l; l = nextLink(l))
                if (allNames || hasName(l, name))
                    list.mEntries[list.mCount++] = l;
            // The count was not zero, so the header exists. Lists nest: one started inside a
            // handler is stacked on this one and taken off again before this one ends.
            list.mStackedOn = mLinkHeader->mNotifyList;
            mLinkHeader->mNotifyList = &list;
            for (int i = 0; i < list.mCount && !keep.mGone; ++i) {
                ZuLink* l = list.mEntries[i];
                if (!l)
                    continue;
                list.mEntries[i] = nullptr;
                removeLink(l, 0);
                ++removed;
            }
            // If the object has gone, so has its header, and there is nothing to restore.
            if (!keep.mGone) {
                mLinkHeader->mNotifyList = list.mStackedOn;
                releaseHeaderIfUnused();
            }
        } else {
            // No room for the list: remove the newest matching link, as many times as there
            // were matching links.
            for (int k = 0; k < count && !keep.mGone; ++k) {
                ZuLink* l = firstLink();
                while (l && !(allNames || hasName(l, name)))
                    l = nextLink(l);
                if (!l)
                    break;
                removeLink(l, 0);
                ++removed;
            }
        }
    }
    // This may delete the object, so only the local count is used after it.
    keep.release();
    return removed > 0;
}

int ZuImpObject::removeAllLinks(ZuLinkName name) const {
    return removeLinks(name, false);
}

int ZuImpObject::removeAllLinks() const {
    // The name is not looked at when allNames is true.
    return removeLinks(static_cast<ZuLinkName>(0), true);
}

int ZuImpObject::linked(const ZuImpObject& other, ZuLinkName name) const {
    for (ZuLink* l = firstLink(); l; l = nextLink(l))
        if (l->mOwner == this && l->mMember == &other && hasName(l, name))
            return 1;
    return 0;
}

// Counts links, not distinct objects: an owner tied to this object by two links of that name
// counts twice.
int ZuImpObject::numOwners(ZuLinkName name) const {
    int n = 0;
    for (ZuLink* l = firstLink(); l; l = nextLink(l))
        if (l->mMember == this && hasName(l, name))
            ++n;
    return n;
}

int ZuImpObject::numMembers(ZuLinkName name) const {
    int n = 0;
    for (ZuLink* l = firstLink(); l; l = nextLink(l))
        if (l->mOwner == this && hasName(l, name))
            ++n;
    return n;
}

ZuLink* ZuImpObject::firstLink() const {
    return mLinkHeader ? mLinkHeader->mFirstLink : nullptr;
}

ZuLink* ZuImpObject::firstLink(ZuLinkName name) const {
    ZuLink* l = firstLink();
    while (l && !hasName(l, name))
        l = nextLink(l);
    return l;
}

ZuLink* ZuImpObject::nextLink(const ZuLink* link) const {
    if (!link)
        return nullptr;
    // The link must belong to this object's chain. For a link between two other objects the walk
    // would carry on into the chain of that link's member.
    return link->mOwner == this ? link->mOwnerNext : link->mMemberNext;
}

ZuLink* ZuImpObject::nextLink(const ZuLink* link, ZuLinkName name) const {
    ZuLink* l = nextLink(link);
    while (l && !hasName(l, name))
        l = nextLink(l);
    return l;
}

void ZuImpObject::traverseLinks() const {
    for (ZuLink* l = firstLink(); l; l = nextLink(l)) {
    }
}

// ---------------------------------------------------------------------------------------------
// Change events

int ZuImpObject::dependsOnThis(const ZuLink& link) const {
    // Asks about the other end: when this object is the member, it is the owner that must depend
    // on it, and the reverse.
    const ZuLinkType* type = link.mLinkType;
    return link.mMember == this ? type->ownerDependsOnMember() : type->memberDependsOnOwner();
}

int ZuImpObject::notify(Event event, const ZuMatrix3d* m) const {
    int count = 0;
    if (mLinkHeader)
        for (ZuLink* l = firstLink(); l; l = nextLink(l))
            if (dependsOnThis(*l))
                ++count;
    if (count == 0) {
        // The dependants have gone with their links: later events answer at once.
        mState = static_cast<std::uint16_t>(mState & ~kDependants);
        return 1;
    }
    return dispatch(event, m, count);
}

// Out of line: notify stays small where nobody listens.
__attribute__((noinline)) int ZuImpObject::dispatch(Event event, const ZuMatrix3d* m,
                                                    int count) const {
    ZuKeepAlive keep(this);
    {
        ZuNotifyList list;
        if (!list.reserve(count))
            return 0;
        // The dependants are fixed before any handler runs, so a link created by a handler does
        // not receive this event.
        for (ZuLink* l = firstLink(); l; l = nextLink(l))
            if (dependsOnThis(*l))
                list.mEntries[list.mCount++] = l;
        list.mStackedOn = mLinkHeader->mNotifyList;
        mLinkHeader->mNotifyList = &list;

        for (int i = 0; i < list.mCount && !keep.mGone; ++i) {
            ZuLink* l = list.mEntries[i];
            if (!l)
                continue;
            ZuImpObject* other = l->mMember == this ? l->mOwner : l->mMember;
            // A handler may remove the link or delete either object, so neither l nor other is
            // used after the switch.
            switch (event) {
            case kModified:
                other->eventModified(*l);
                break;
            case kDeleted:
                other->eventDeleted(*l);
                break;
            case kTransformed:
                // The matrix is read for this event alone; the other events may pass null.
                other->eventTransformed(*l, *m);
                break;
            case kSetInterval:
                other->eventSetInterval(*l);
                break;
            }
        }
        if (!keep.mGone) {
            mLinkHeader->mNotifyList = list.mStackedOn;
            // The stacked list kept the header alive even if handlers removed the last link, so it
            // is freed here in that case.
            releaseHeaderIfUnused();
        }
    }
    // A deletion of this object that a handler asked for is carried out now.
    keep.release();
    return 1;
}

void ZuImpObject::removeNotifyList(ZuLink* link) const {
    if (!mLinkHeader)
        return;
    // Nested dispatches can each hold the link, so all stacked lists are searched. Within one list
    // it occurs once, hence the break.
    for (ZuNotifyList* list = mLinkHeader->mNotifyList; list; list = list->mStackedOn) {
        for (int i = 0; i < list->mCount; ++i) {
            if (list->mEntries[i] == link) {
                list->mEntries[i] = nullptr;
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Deferred deletion

int ZuImpObject::deleteIfNotUsed() {
    // Returns 1 only when the object was destroyed by this call, after which the caller must not
    // touch it. A 0 means refused or postponed.
    if ((mState & kDying) || !isHookBlock())
        return 0;
    // Only the first blocking link is marked. With two dependants the newest link gets the bit;
    // when it goes, removeLink asks again and marks the second, and when that goes too the object
    // is deleted.
    for (ZuLink* l = firstLink(); l; l = nextLink(l)) {
        const ZuLinkType* type = l->mLinkType;
        if (l->mOwner == this) {
            // A dependant that is itself waiting on this link does not block, or two objects that
            // depend on each other would wait for ever. If the owner asks first it is marked; the
            // member's request then passes this link, and destroying the member removes the link
            // and sets off the owner's deletion.
            if (type->memberDependsOnOwner() &&
                !(l->mPendingFlags & ZuLink::kMemberDeletePending)) {
                l->mPendingFlags =
                    static_cast<std::uint16_t>(l->mPendingFlags | ZuLink::kOwnerDeletePending);
                return 0;
            }
        } else if (type->ownerDependsOnMember() &&
                   !(l->mPendingFlags & ZuLink::kOwnerDeletePending)) {
            l->mPendingFlags =
                static_cast<std::uint16_t>(l->mPendingFlags | ZuLink::kMemberDeletePending);
            return 0;
        }
    }
    if (mGuards) {
        // An operation of the machinery is still running on this object; the last one to end
        // carries the deletion out.
        mState = static_cast<std::uint16_t>(mState | kDeleteWhenFree);
        return 0;
    }
    destroy(this);
    return 1;
}

// Withdraws this object's own requests, both the one waiting for frames and those left on links.
// Bits set by the other ends stay, so their deletions remain pending.
void ZuImpObject::undoDelete() const {
    mState = static_cast<std::uint16_t>(mState & ~kDeleteWhenFree);
    for (ZuLink* l = firstLink(); l; l = nextLink(l)) {
        const ZuLinkType* type = l->mLinkType;
        if (l->mOwner == this) {
            if (type->memberDependsOnOwner())
                l->mPendingFlags =
                    static_cast<std::uint16_t>(l->mPendingFlags & ~ZuLink::kOwnerDeletePending);
        } else if (type->ownerDependsOnMember()) {
            l->mPendingFlags =
                static_cast<std::uint16_t>(l->mPendingFlags & ~ZuLink::kMemberDeletePending);
        }
    }
}
