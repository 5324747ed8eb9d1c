#ifndef ZU_LINKTYPE_H
#define ZU_LINKTYPE_H

#include "Zu.h"
#include "ZuAllocated.h"
#include "ZuExport.h"
#include "ZuLinkName.h"

class ZuLinkTypeTable;

// One kind of link: its name, the declared entity kinds and counts of its two ends, and which
// end depends on the other. Only the two dependency flags drive behaviour; the kinds and counts
// are declarations that no operation checks.
class ZU_EXPORT ZuLinkType : public ZuAllocated {
public:
    constexpr ZuLinkType() noexcept
        : mLinkName(static_cast<ZuLinkName>(0)), mOwnerType(Zu::kEntity2d),
          mMemberType(Zu::kEntity2d), mNumOwnerMin(0), mNumOwnerMax(0), mNumMemberMin(0),
          mNumMemberMax(0), mNext(nullptr), mOwnerDependsOnMember(0), mMemberDependsOnOwner(0) {}
    constexpr ZuLinkType(ZuLinkName name, Zu::EntityId ownerType, Zu::EntityId memberType,
                         long numOwnerMin, long numOwnerMax, long numMemberMin, long numMemberMax,
                         int ownerDependsOnMember, int memberDependsOnOwner) noexcept
        : mLinkName(name), mOwnerType(ownerType), mMemberType(memberType),
          mNumOwnerMin(numOwnerMin), mNumOwnerMax(numOwnerMax), mNumMemberMin(numMemberMin),
          mNumMemberMax(numMemberMax), mNext(nullptr), mOwnerDependsOnMember(ownerDependsOnMember),
          mMemberDependsOnOwner(memberDependsOnOwner) {}
    // A copy is not part of any table: its next pointer starts null.
    constexpr ZuLinkType(const ZuLinkType& src) noexcept
        : mLinkName(src.mLinkName), mOwnerType(src.mOwnerType), mMemberType(src.mMemberType),
          mNumOwnerMin(src.mNumOwnerMin), mNumOwnerMax(src.mNumOwnerMax),
          mNumMemberMin(src.mNumMemberMin), mNumMemberMax(src.mNumMemberMax), mNext(nullptr),
          mOwnerDependsOnMember(src.mOwnerDependsOnMember),
          mMemberDependsOnOwner(src.mMemberDependsOnOwner) {}
    // Trivial, so that the kinds kept in static storage stay readable during unload.
    ~ZuLinkType() = default;

    ZuLinkName linkName() const { return mLinkName; }
    Zu::EntityId ownerType() const { return mOwnerType; }
    Zu::EntityId memberType() const { return mMemberType; }
    long numOwnerMin() const { return mNumOwnerMin; }
    long numOwnerMax() const { return mNumOwnerMax; }
    long numMemberMin() const { return mNumMemberMin; }
    long numMemberMax() const { return mNumMemberMax; }
    int ownerDependsOnMember() const { return mOwnerDependsOnMember; }
    int memberDependsOnOwner() const { return mMemberDependsOnOwner; }

private:
    friend class ZuLinkTypeTable;

    // Builds a node already chained to the next one, for tables held in static storage.
    constexpr ZuLinkType(const ZuLinkType& src, ZuLinkType* next) noexcept : ZuLinkType(src) {
        mNext = next;
    }

    // Copies every field but the chain pointer.
    ZuLinkType& operator=(const ZuLinkType& src) {
        mLinkName = src.mLinkName;
        mOwnerType = src.mOwnerType;
        mMemberType = src.mMemberType;
        mNumOwnerMin = src.mNumOwnerMin;
        mNumOwnerMax = src.mNumOwnerMax;
        mNumMemberMin = src.mNumMemberMin;
        mNumMemberMax = src.mNumMemberMax;
        mOwnerDependsOnMember = src.mOwnerDependsOnMember;
        mMemberDependsOnOwner = src.mMemberDependsOnOwner;
        return *this;
    }

    ZuLinkName mLinkName;
    Zu::EntityId mOwnerType;
    Zu::EntityId mMemberType;
    long mNumOwnerMin;
    long mNumOwnerMax;
    long mNumMemberMin;
    long mNumMemberMax;
    ZuLinkType* mNext;
    int mOwnerDependsOnMember;
    int mMemberDependsOnOwner;
};

#endif
