#include "ZuImpInterval.h"

#include <cmath>

#include "ZuInterval.h"

int ZuImpInterval::contains(const ZuImpInterval& o) const {
    if (isUnBounded())
        return 1;
    if (o.isBounded())
        return contains(o.mLower) && contains(o.mUpper);
    if (o.isBoundedAbove())
        return !isBoundedBelow() && (!isBoundedAbove() || o.mUpper <= mUpper + mTol);
    if (o.isBoundedBelow())
        return !isBoundedAbove() && contains(o.mLower);
    return 0;
}

// The result may be either operand: everything is read before the result is written.
int ZuImpInterval::intersectWith(const ZuImpInterval& o, ZuImpInterval& result) const {
    const int below = isBoundedBelow() || o.isBoundedBelow();
    double lower = result.mLower;
    if (below) {
        lower = isBoundedBelow() ? mLower : o.mLower;
        if (o.isBoundedBelow() && o.mLower > lower)
            lower = o.mLower;
    }
    const int above = isBoundedAbove() || o.isBoundedAbove();
    double upper = result.mUpper;
    if (above) {
        upper = isBoundedAbove() ? mUpper : o.mUpper;
        if (o.isBoundedAbove() && o.mUpper < upper)
            upper = o.mUpper;
    }
    const double tol = mTol;
    result.mLower = lower;
    result.mUpper = upper;
    result.setBoundBits((above ? kIntervalBoundedAbove : 0) | (below ? kIntervalBoundedBelow : 0));
    return !(below && above && lower > tol + upper);
}

ZuImpInterval& ZuImpInterval::merge(const ZuImpInterval& o) {
    const int below = isBoundedBelow() && o.isBoundedBelow();
    const int above = isBoundedAbove() && o.isBoundedAbove();
    if (below && o.mLower < mLower)
        mLower = o.mLower;
    if (above && o.mUpper > mUpper)
        mUpper = o.mUpper;
    setBoundBits((above ? kIntervalBoundedAbove : 0) | (below ? kIntervalBoundedBelow : 0));
    return *this;
}

void ZuImpInterval::getMerge(const ZuImpInterval& o, ZuImpInterval& result) const {
    ZuImpInterval merged;
    merged = *this;
    merged.merge(o);
    result = merged;
}

int ZuImpInterval::subtract(const ZuImpInterval& o, ZuImpInterval& first,
                            ZuImpInterval& second) const {
    // Work on copies so that an output may be this interval or the other one.
    ZuImpInterval t;
    t = *this;
    ZuImpInterval other;
    other = o;
    // Wholly above or below the other interval, or only touching it at one end.
    if (t.isDisjoint(other) || t.isContinuousAtUpper(other) || other.isContinuousAtUpper(t)) {
        first = t;
        return 1;
    }
    if (t == other)
        return 0;
    int count = 0;
    ZuImpInterval* out = &first;
    if (other.isBoundedBelow() && t.contains(other.mLower) && !t.isEqualAtLower(other.mLower)) {
        out->mUpper = other.mLower;
        if (t.isBoundedBelow()) {
            out->mLower = t.mLower;
            out->setBoundBits(kIntervalBoundedAbove | kIntervalBoundedBelow);
        } else {
            out->setBoundBits(kIntervalBoundedAbove);
        }
        count = 1;
        out = &second;
    }
    if (other.isBoundedAbove() && t.contains(other.mUpper) && !t.isEqualAtUpper(other.mUpper)) {
        out->mLower = other.mUpper;
        if (t.isBoundedAbove()) {
            out->mUpper = t.mUpper;
            out->setBoundBits(kIntervalBoundedAbove | kIntervalBoundedBelow);
        } else {
            out->mUpper = other.mUpper;
            out->setBoundBits(kIntervalBoundedBelow);
        }
        ++count;
    }
    return count;
}

int ZuImpInterval::split(double x, ZuImpInterval& below, ZuImpInterval& above) const {
    if (!contains(x))
        return 0;
    ZuImpInterval t;
    t = *this;
    below = t;
    below.mUpper = x;
    below.mFlags |= kIntervalBoundedAbove;
    above = t;
    above.mLower = x;
    above.mFlags |= kIntervalBoundedBelow;
    return 1;
}

int ZuImpInterval::isOverlapAtUpper(const ZuImpInterval& o, ZuImpInterval& overlap) const {
    if (isDisjoint(o) || isSingleton() || o.isSingleton() || !isBoundedAbove() ||
        !o.isBoundedBelow())
        return 0;
    if (!contains(o.mLower) || isEqualAtLower(o) || isContinuousAtUpper(o) ||
        (o.isBoundedAbove() && !(o.mUpper > mUpper + mTol)))
        return 0;
    const double lower = o.mLower;
    const double upper = mUpper;
    overlap.mLower = lower;
    overlap.mUpper = upper;
    overlap.mFlags |= kBoundBits;
    return 1;
}

namespace {

// Whole periods are added or taken one at a time while few are needed, so that ordinary input
// gives exactly the stepped value; beyond that the remainder is taken at once, which ends for
// huge input and for steps too small to move x at all.
const int kPeriodSteps = 64;

} // namespace

int ZuImpInterval::isPeriodicallyOn(double period, double& x) const {
    if (!isBounded())
        return 1;
    if (period <= 0.0)
        return contains(x);
    if (!std::isfinite(x))
        return 0; // no whole number of periods moves such an x anywhere
    const double low = mLower - mTol;
    const double high = mUpper + mTol;
    if (x >= low && x <= high)
        return 1;
    if (!std::isfinite(period))
        return 0;
    double y = x;
    int steps = 0;
    while (y < low && steps < kPeriodSteps) {
        y += period;
        ++steps;
    }
    if (y < low) {
        double r = std::fmod(y - low, period); // in (-period, 0]
        y = r < 0.0 ? low + r + period : low;
        if (y < low)
            y += period;
    }
    steps = 0;
    while (y > high && steps < kPeriodSteps) {
        y -= period;
        ++steps;
    }
    if (y > high) {
        double r = std::fmod(y - high, period); // in [0, period)
        y = r > 0.0 ? high + r - period : high;
        if (y > high)
            y -= period;
    }
    x = y;
    return y < low ? 0 : 1;
}

ZuImpInterval::operator ZuInterval() {
    return ZuInterval(*this, 0);
}

ZuImpInterval* ZuImpInterval::impInterval(const ZuInterval& wrapper) {
    return wrapper.mImp;
}
