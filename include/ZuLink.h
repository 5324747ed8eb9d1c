#ifndef ZU_LINK_H
#define ZU_LINK_H

#include <cstdint>

#include "ZuAllocated.h"
#include "ZuExport.h"

class ZuImpObject;
class ZuLinkType;

// A typed tie between two implementation objects, the owner and the member. Each link sits in
// the chains of both of its ends; only the object machinery creates, chains and releases links.
class ZU_EXPORT ZuLink : public ZuAllocated {
public:
    enum PendingFlag {
        kOwnerDeletePending = 1, // the owner asked for its deletion and this link holds it alive
        kMemberDeletePending = 2 // the same for the member
    };

    ZuImpObject* owner() const { return mOwner; }
    ZuImpObject* member() const { return mMember; }
    ZuLinkType* linkType() const { return mLinkType; }

private:
    friend class ZuImpObject;

    ~ZuLink() = default;

    ZuLink() noexcept
        : mOwner(nullptr), mMember(nullptr), mOwnerPrev(nullptr), mOwnerNext(nullptr),
          mMemberPrev(nullptr), mMemberNext(nullptr), mLinkType(nullptr), mPendingFlags(0) {}
    ZuLink(ZuImpObject* owner, ZuImpObject* member, ZuLinkType* type) noexcept
        : mOwner(owner), mMember(member), mOwnerPrev(nullptr), mOwnerNext(nullptr),
          mMemberPrev(nullptr), mMemberNext(nullptr), mLinkType(type), mPendingFlags(0) {}
    // A copy ties the same two objects but sits in no chain and carries no pending bit.
    ZuLink(const ZuLink& src) noexcept : ZuLink(src.mOwner, src.mMember, src.mLinkType) {}
    ZuLink& operator=(const ZuLink& src) = default;

    ZuImpObject* mOwner;
    ZuImpObject* mMember;
    ZuLink* mOwnerPrev;  // newer neighbour in the owner's chain
    ZuLink* mOwnerNext;  // older neighbour in the owner's chain
    ZuLink* mMemberPrev; // newer neighbour in the member's chain
    ZuLink* mMemberNext; // older neighbour in the member's chain
    ZuLinkType* mLinkType;
    std::uint16_t mPendingFlags;
};

#endif
