/*
 * Keeps a one-dimensional range as two doubles, a tolerance and two flag bits that say which sides
 * are bounded. The bound setters write values and bits together, and the queries consult the bits
 * before relying on a stored bound. The containment, equality and ordering tests allow for a
 * stored tolerance, so answers near an end depend on which operand supplies it. The raw getters
 * ignore the bits, so callers need isBoundedAbove() or isBoundedBelow() to know whether a value
 * counts.
 */
#ifndef ZU_IMPINTERVAL_H
#define ZU_IMPINTERVAL_H

#include <cstdint>

#include "ZuAllocated.h"
#include "ZuExport.h"

class ZuInterval;

// A parameter interval as a plain value, embedded in every curve, surface, knot vector and
// intersection result. An open side counts as -inf or +inf; a bounded side is compared within
// the interval's own tolerance. The short queries are inline since every parameter check in
// the curve algorithms runs through them.
class ZU_EXPORT ZuImpInterval : public ZuAllocated {
public:
    enum { kIntervalBoundedAbove = 0x1, kIntervalBoundedBelow = 0x2 };

    constexpr ZuImpInterval() noexcept
        : mLower(0.0), mUpper(0.0), mTol(1e-12), mFlags(0), mInterval(nullptr) {}
    constexpr explicit ZuImpInterval(double tol) noexcept
        : mLower(0.0), mUpper(0.0), mTol(tol), mFlags(0), mInterval(nullptr) {}
    constexpr ZuImpInterval(double lower, double upper, double tol = 1e-12) noexcept
        : mLower(lower), mUpper(upper), mTol(tol),
          mFlags(kIntervalBoundedAbove | kIntervalBoundedBelow), mInterval(nullptr) {}
    // An int first argument selects this overload: ZuImpInterval(0, 1) is (-inf, 1], while
    // ZuImpInterval(0.0, 1.0) is [0, 1]. The bound goes into mUpper in either case, so with only a
    // lower bound both fields hold the same number.
    constexpr ZuImpInterval(int boundedBelow, double bound, double tol = 1e-12) noexcept
        : mLower(boundedBelow ? bound : 0.0), mUpper(bound), mTol(tol),
          mFlags(boundedBelow ? kIntervalBoundedBelow : kIntervalBoundedAbove), mInterval(nullptr) {
    }
    // A copy presents the same range but belongs to no wrapper, and carries only the bound bits.
    constexpr ZuImpInterval(const ZuImpInterval& src) noexcept
        : ZuAllocated(), mLower(src.mLower), mUpper(src.mUpper), mTol(src.mTol),
          mFlags(static_cast<std::uint16_t>(src.mFlags & kBoundBits)), mInterval(nullptr) {}
    // Memberwise, unlike the copy constructor: it takes the whole flag word and the source's
    // mInterval. assignValue is the form that leaves the target's wrapper pointer alone.
    ZuImpInterval& operator=(const ZuImpInterval& src) = default;

    // Bounds are stored as given, with no swap: set(5.0, 2.0) makes length() return -3. The
    // tolerance is kept.
    ZuImpInterval& set(double lower, double upper) {
        mLower = lower;
        mUpper = upper;
        setBoundBits(kIntervalBoundedAbove | kIntervalBoundedBelow);
        return *this;
    }
    // Replaces both bound bits, so the opposite side becomes open even if it was bounded before.
    // In the upper-only case mLower keeps its old, now meaningless value.
    ZuImpInterval& set(int boundedBelow, double bound) {
        mUpper = bound;
        if (boundedBelow) {
            mLower = bound;
            setBoundBits(kIntervalBoundedBelow);
        } else {
            setBoundBits(kIntervalBoundedAbove);
        }
        return *this;
    }
    ZuImpInterval& set() {
        mLower = 0.0;
        mUpper = 0.0;
        setBoundBits(0);
        return *this;
    }
    // Adds one bit and leaves the upper side as it was: on a default interval setLower(2) gives
    // [2, inf), on [0, 5] it gives [2, 5].
    ZuImpInterval& setLower(double x) {
        mLower = x;
        mFlags |= kIntervalBoundedBelow;
        return *this;
    }
    ZuImpInterval& setUpper(double x) {
        mUpper = x;
        mFlags |= kIntervalBoundedAbove;
        return *this;
    }
    ZuImpInterval& setTolerance(double t) {
        mTol = t;
        return *this;
    }
    ZuImpInterval& setInterval(ZuInterval* wrapper) {
        mInterval = wrapper;
        return *this;
    }
    // Moves only existing bounds, and only outward, without tolerance: [0, 1] extended by 3
    // becomes [0, 3], while an open side already reaches x and stays open.
    ZuImpInterval& extend(double x) {
        if (isBoundedBelow() && x < mLower)
            mLower = x;
        if (isBoundedAbove() && x > mUpper)
            mUpper = x;
        return *this;
    }

    double lowerBound() const { return mLower; }
    double upperBound() const { return mUpper; }
    double tolerance() const { return mTol; }
    void getBounds(double& lower, double& upper) const {
        lower = mLower;
        upper = mUpper;
    }
    double element() const {
        if (isBoundedAbove())
            return mUpper;
        if (isBoundedBelow())
            return mLower;
        return 0.0;
    }

    int isBoundedAbove() const { return (mFlags & kIntervalBoundedAbove) ? 1 : 0; }
    int isBoundedBelow() const { return (mFlags & kIntervalBoundedBelow) ? 1 : 0; }
    int isBounded() const { return isBoundedAbove() && isBoundedBelow(); }
    int isUnBounded() const { return !isBoundedAbove() && !isBoundedBelow(); }
    // Both comparisons are strict, so a zero tolerance gives no singleton, not even for [2, 2];
    // length() still returns 0 there by subtraction.
    int isSingleton() const {
        return isBounded() && mUpper - mTol < mLower && mLower < mUpper + mTol;
    }
    // The -1.0 marks an interval with an open side. Bounds closer than the tolerance collapse to
    // exactly 0: [1, 1.005] with tolerance 0.01 has length 0.
    double length() const {
        if (!isBounded())
            return -1.0;
        return isSingleton() ? 0.0 : mUpper - mLower;
    }

    int contains(double x) const {
        return (!isBoundedBelow() || x >= mLower - mTol) &&
               (!isBoundedAbove() || x <= mUpper + mTol);
    }
    int contains(const ZuImpInterval& o) const;
    // Each gap is judged by the tolerance of the interval above it, which makes the result the
    // same with the operands exchanged. An open side can't produce a gap, so an unbounded interval
    // is disjoint from nothing.
    int isDisjoint(const ZuImpInterval& o) const {
        return (o.isBoundedAbove() && isBoundedBelow() && mLower - mTol > o.mUpper) ||
               (isBoundedAbove() && o.isBoundedBelow() && o.mLower - o.mTol > mUpper);
    }
    int intersectWith(const ZuImpInterval& o) const { return !isDisjoint(o); }
    int intersectWith(const ZuImpInterval& o, ZuImpInterval& result) const;
    ZuImpInterval& merge(const ZuImpInterval& o);
    void getMerge(const ZuImpInterval& o, ZuImpInterval& result) const;
    int subtract(const ZuImpInterval& o, ZuImpInterval& first, ZuImpInterval& second) const;
    int split(double x, ZuImpInterval& below, ZuImpInterval& above) const;
    int isContinuousAtUpper(const ZuImpInterval& o) const {
        return isBoundedAbove() && o.isBoundedBelow() && o.mLower - mTol < mUpper &&
               mUpper < o.mLower + mTol;
    }
    int isOverlapAtUpper(const ZuImpInterval& o, ZuImpInterval& overlap) const;
    int isPeriodicallyOn(double period, double& x) const;

    int isEqualAtUpper(const ZuImpInterval& o) const {
        if (!isBoundedAbove() && !o.isBoundedAbove())
            return 1;
        return isBoundedAbove() && o.isBoundedAbove() && distance(mUpper, o.mUpper) <= mTol;
    }
    int isEqualAtUpper(double x) const { return isBoundedAbove() && distance(mUpper, x) <= mTol; }
    int isEqualAtLower(const ZuImpInterval& o) const {
        if (!isBoundedBelow() && !o.isBoundedBelow())
            return 1;
        return isBoundedBelow() && o.isBoundedBelow() && distance(mLower, o.mLower) <= mTol;
    }
    int isEqualAtLower(double x) const { return isBoundedBelow() && distance(mLower, x) <= mTol; }
    // Only this interval's tolerance counts, so equality may depend on operand order: [0, 1] with
    // tolerance 0.1 equals [0, 1.05] with tolerance 0.01, but not the reverse. Two open sides
    // match each other, whatever values they store.
    int operator==(const ZuImpInterval& o) const { return isEqualAtUpper(o) && isEqualAtLower(o); }
    int operator!=(const ZuImpInterval& o) const { return operator==(o) ? 0 : 1; }

    // Ordering. The strict margin is the tolerance of the interval whose lower bound takes
    // part; the touching case of <= and >= allows the tolerance of the one whose upper bound
    // takes part.
    int operator<(double x) const { return isBoundedAbove() && x > mUpper + mTol; }
    // Overlapping intervals can be neither < nor >, so a false result doesn't imply the opposite
    // relation.
    int operator<(const ZuImpInterval& o) const {
        return isBoundedAbove() && o.isBoundedBelow() && mUpper < o.mLower - o.mTol;
    }
    // Also true slightly inside the end: for [0, 1] with tolerance 0.1, x = 0.95 satisfies <= but
    // not <.
    int operator<=(double x) const {
        return isBoundedAbove() && (x > mUpper + mTol || distance(mUpper, x) <= mTol);
    }
    int operator<=(const ZuImpInterval& o) const {
        return isBoundedAbove() && o.isBoundedBelow() &&
               (o.mLower - o.mTol > mUpper ||
                (o.mLower - mTol < mUpper && mUpper < o.mLower + mTol));
    }
    int operator>(double x) const { return isBoundedBelow() && x < mLower - mTol; }
    int operator>(const ZuImpInterval& o) const {
        return o.isBoundedAbove() && isBoundedBelow() && o.mUpper < mLower - mTol;
    }
    int operator>=(double x) const {
        return isBoundedBelow() && (x < mLower - mTol || distance(mLower, x) <= mTol);
    }
    int operator>=(const ZuImpInterval& o) const {
        return o.isBoundedAbove() && isBoundedBelow() &&
               (mLower - mTol > o.mUpper ||
                (mLower - o.mTol < o.mUpper && o.mUpper < mLower + o.mTol));
    }
    friend int operator<(double x, const ZuImpInterval& t) {
        return t.isBoundedBelow() && x < t.mLower - t.mTol;
    }
    friend int operator<=(double x, const ZuImpInterval& t) {
        return t.isBoundedBelow() && (x < t.mLower - t.mTol || distance(t.mLower, x) <= t.mTol);
    }
    friend int operator>(double x, const ZuImpInterval& t) {
        return t.isBoundedAbove() && x > t.mUpper + t.mTol;
    }
    friend int operator>=(double x, const ZuImpInterval& t) {
        return t.isBoundedAbove() && (x > t.mUpper + t.mTol || distance(t.mUpper, x) <= t.mTol);
    }

    // A wrapper that borrows this record; it must not outlive it.
    operator ZuInterval();
    static ZuImpInterval* impInterval(const ZuInterval& wrapper);

private:
    friend class ZuInterval;

    static constexpr std::uint16_t kBoundBits = kIntervalBoundedAbove | kIntervalBoundedBelow;

    // A NaN operand yields NaN, which fails the <= mTol tests, so a NaN bound equals no value.
    static double distance(double a, double b) { return a > b ? a - b : b - a; }
    // Sets the two bound bits to those given and keeps every other bit of the flag word.
    void setBoundBits(unsigned bits) {
        // For example, flags 0x7 with bits 0x1 become 0x5: bit 0x4 survives and the lower side
        // opens.
        mFlags = static_cast<std::uint16_t>((mFlags & ~kBoundBits) | (bits & kBoundBits));
    }
    // Bounds, tolerance and the whole flag word, keeping the wrapper this record belongs to.
    void assignValue(const ZuImpInterval& src) {
        mLower = src.mLower;
        mUpper = src.mUpper;
        mTol = src.mTol;
        mFlags = src.mFlags;
    }

    // Meaningful only while its bound bit is set; otherwise it may hold zero or a leftover value.
    double mLower;
    double mUpper;
    // An absolute margin in the same units as the bounds, not scaled by their size and stored
    // without a sign check.
    double mTol;
    std::uint16_t mFlags;
    ZuInterval* mInterval; // the wrapper presenting this record; never read by the library
};

#endif
