// The augmented polyline: derivative arrays filled lazily from the source curve, the operations
// that carry them along, and its reaction to events as a curve's sample cache.

#include "ZuImpAugPolyline3d.h"

#include <cmath>

#include "ZuImpCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLink.h"
#include "ZuLinkType.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "foundation/ZuReserve.h"

namespace {

// The largest column length of the linear part: how far the matrix stretches some axis.
double largestStretch(const ZuMatrix3d& m) {
    double big = 0.0;
    for (int c = 0; c < 3; ++c) {
        // Column c is the image of axis c: a rotation gives 1 for each, a scale of 2 along y gives
        // 2 for the second.
        const double l2 = m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c);
        if (l2 > big)
            big = l2;
    }
    return std::sqrt(big);
}

bool isCacheLinkMember(const ZuLink& link, const ZuImpObject* obj) {
    // The type pointer may be null and is tested before its name is read. Both the link's kind and
    // its member must match, so events arriving over other links leave the samples alone.
    const ZuLinkType* type = link.linkType();
    return type && type->linkName() == kLinkSampleCache && link.member() == obj;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpAugPolyline3d::ZuImpAugPolyline3d() : mSource(nullptr), mApproxTol(0.0) {
    setEntityType(*this, Zu::kAugPolyline3d, Zu::kAugPolyline3d);
    mFlags = 0;
}

// The comma expression in the initializer of mD1 fills both arrays of src. It relies on mD1 being
// declared ahead of mD2, because members are initialized in declaration order and mD2 would
// otherwise be copied before the fill.
ZuImpAugPolyline3d::ZuImpAugPolyline3d(const ZuImpAugPolyline3d& src)
    // The source's arrays are filled before they are copied, so that the copy needs no source.
    : ZuImpPolyline3d(src), mD1((src.fillFromSource(), src.mD1)), mD2(src.mD2), mSource(nullptr),
      mApproxTol(src.mApproxTol) {
    mFlags = 0;
    // A differing length means that an array did not take over all its elements. The object then
    // drops everything rather than keep points whose vectors are incomplete, and copy() detects
    // that.
    if (!isCompleteCopyOf(src) || mD1.length() != src.mD1.length() ||
        mD2.length() != src.mD2.length())
        becomeEmptyWithDerivatives();
}

ZuImpAugPolyline3d::ZuImpAugPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                                       const WyArray<ZuVector3d>& d1)
    : ZuImpPolyline3d(knots, points), mD1(d1), mSource(nullptr), mApproxTol(0.0) {
    setEntityType(*this, Zu::kAugPolyline3d, Zu::kAugPolyline3d);
    mFlags = 0;
    // Each array is compared with the argument it came from, not with the others. A d1 shorter
    // than points is therefore accepted, and getSplitCurves checks for that case before it uses
    // the vectors.
    if (mKnots.length() != knots.length() || mControlPoints.length() != points.length() ||
        mD1.length() != d1.length())
        becomeEmptyWithDerivatives();
}

ZuImpAugPolyline3d::ZuImpAugPolyline3d(const WyArray<ZuPoint3d>& points,
                                       const WyArray<ZuVector3d>& d1)
    : ZuImpPolyline3d(points, 0), mD1(d1), mSource(nullptr), mApproxTol(0.0) {
    setEntityType(*this, Zu::kAugPolyline3d, Zu::kAugPolyline3d);
    mFlags = 0;
    if (mControlPoints.length() != points.length() || mD1.length() != d1.length())
        becomeEmptyWithDerivatives();
}

// Drops the derivative arrays together with what becomeEmpty clears, so that getVector and
// getD2Vector do not answer for points that are gone.
void ZuImpAugPolyline3d::becomeEmptyWithDerivatives() {
    becomeEmpty();
    mD1.setPhysicalLength(0);
    mD2.setPhysicalLength(0);
}

ZuImpAugPolyline3d::~ZuImpAugPolyline3d() {}

ZuImpAugPolyline3d& ZuImpAugPolyline3d::operator=(const ZuImpAugPolyline3d& src) {
    if (this == &src)
        return *this;
    src.fillFromSource();
    // Room is secured in the arrays before anything is overwritten, so a refused block at this
    // stage leaves the object as it was.
    if (!zuiReserve(mD1, src.mD1.length()) || !zuiReserve(mD2, src.mD2.length()) ||
        !zuiReserve(mControlPoints, src.mControlPoints.length()))
        return *this;
    ZuImpPolyline3d::operator=(src);
    if (!isCompleteCopyOf(src))
        return *this;
    mD1 = src.mD1;
    mD2 = src.mD2;
    mApproxTol = src.mApproxTol;
    // From here on the vectors come from the arrays just taken over, and the object no longer
    // depends on the lifetime of a source curve.
    mSource = nullptr;
    notifyModified();
    return *this;
}

ZuImpObject* ZuImpAugPolyline3d::copy() const {
    // The copy constructor also fills the arrays of this object, so the lengths compared below are
    // those after the fill. With a source and at least one knot, both arrays must hold one vector
    // per knot; without a source, whatever lengths this object has are accepted.
    ZuImpAugPolyline3d* c = new ZuImpAugPolyline3d(*this);
    if (!c)
        return nullptr;
    // A source whose arrays could not be filled leaves a copy without derivatives: no copy.
    const bool complete = c->isCompleteCopyOf(*this) && c->mD1.length() == mD1.length() &&
                          c->mD2.length() == mD2.length() &&
                          (!mSource || mKnots.length() == 0 ||
                           (mD1.length() == mKnots.length() && mD2.length() == mKnots.length()));
    if (!complete) {
        delete c;
        return nullptr;
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Kind

int ZuImpAugPolyline3d::isKindOf(Zu::EntityId id, int flag) const {
    // With flag 0 the class answers for itself. Otherwise the stored type code decides, and its
    // sign picks between the planar and the spatial polyline kind.
    if (!flag) {
        if (id == Zu::kAugPolyline3d || id == Zu::kPolyline3d)
            return 1;
    } else if (id == type(1) || id == (entityType() < 0 ? Zu::kPolyline2d : Zu::kPolyline3d)) {
        return 1;
    }
    return ZuImpSplineEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpAugPolyline3d::type(int flag) const {
    if (!flag)
        return Zu::kAugPolyline3d;
    // The sign is a marker that isKindOf reads from entityType(); the id is the magnitude, so
    // codes n and -n both give n.
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

// ---------------------------------------------------------------------------------------------
// Points and derivative arrays

ZuImpAugPolyline3d& ZuImpAugPolyline3d::setPoint(int i, const ZuPoint3d& p) {
    if (i < 0 || i >= mControlPoints.length())
        return *this;
    // The derivative arrays are not touched: the vectors at i keep their values until setVector or
    // setD2Vector changes them.
    mControlPoints[i] = p;
    resetLinFlags();
    notifyModified();
    return *this;
}

void ZuImpAugPolyline3d::getPoints(WyArray<ZuPoint3d>& points) const {
    points = mControlPoints;
}

ZuVector3d ZuImpAugPolyline3d::getVector(int i) const {
    // The first request fills the array from the source. An index out of range, or an array that
    // is still empty, gives ZuVector3d::kIdentity.
    computeD1Vectors();
    return i >= 0 && i < mD1.length() ? mD1[i] : ZuVector3d::kIdentity;
}

ZuImpAugPolyline3d& ZuImpAugPolyline3d::setVector(int i, const ZuVector3d& v) {
    // Filling must come before the range check, since an array not yet filled has length 0 and
    // would refuse every index. A filled array is not filled again, so the vector written here
    // stays.
    computeD1Vectors();
    if (i < 0 || i >= mD1.length())
        return *this;
    mD1[i] = v;
    notifyModified();
    return *this;
}

void ZuImpAugPolyline3d::getD1Vectors(WyArray<ZuVector3d>& vectors) const {
    computeD1Vectors();
    vectors = mD1;
}

ZuVector3d ZuImpAugPolyline3d::getD2Vector(int i) const {
    // When the first derivatives are missing as well, this fills them in the same pass.
    computeD2Vectors();
    return i >= 0 && i < mD2.length() ? mD2[i] : ZuVector3d::kIdentity;
}

ZuImpAugPolyline3d& ZuImpAugPolyline3d::setD2Vector(int i, const ZuVector3d& v) {
    computeD2Vectors();
    if (i < 0 || i >= mD2.length())
        return *this;
    mD2[i] = v;
    notifyModified();
    return *this;
}

void ZuImpAugPolyline3d::getD2Vectors(WyArray<ZuVector3d>& vectors) const {
    computeD2Vectors();
    vectors = mD2;
}

ZuImpAugPolyline3d& ZuImpAugPolyline3d::setApproxTol(double tol) {
    // Stores the value; the points are not sampled anew.
    mApproxTol = tol;
    notifyModified();
    return *this;
}

// The arrays are built aside and taken over whole: a fill that cannot complete (a refused
// block, a point on the source that cannot be linked) leaves them empty, to be tried again.
void ZuImpAugPolyline3d::computeD1Vectors() const {
    const int count = mKnots.length();
    // A non-empty array is left alone whatever its length, which protects vectors given to the
    // constructor or set by hand.
    if (!mSource || mD1.length() != 0 || count == 0)
        return;
    WyArray<ZuVector3d> d1(count);
    // Room in mD1 itself is secured before the curve is evaluated, so that the assignment at the
    // end has its storage ready.
    if (d1.physicalLength() < count || !zuiReserve(mD1, count))
        return;
    ZuImpPointOnCurve3d on(*mSource);
    if (on.curve() != mSource)
        return;
    for (int i = 0; i < count; ++i)
        d1.append(on.deriv(1, mKnots[i]));
    mD1 = d1;
}

void ZuImpAugPolyline3d::computeD2Vectors() const {
    const int count = mKnots.length();
    if (!mSource || mD2.length() != 0 || count == 0)
        return;
    // Missing first derivatives are gathered in the same walk over the knots, so the curve point
    // is placed once per knot for both orders. An mD1 that already holds vectors is kept.
    const bool withD1 = mD1.length() == 0;
    WyArray<ZuVector3d> d1(withD1 ? count : 0);
    WyArray<ZuVector3d> d2(count);
    if (d2.physicalLength() < count || (withD1 && d1.physicalLength() < count))
        return;
    if (!zuiReserve(mD1, withD1 ? count : 0) || !zuiReserve(mD2, count))
        return;
    ZuImpPointOnCurve3d on(*mSource);
    if (on.curve() != mSource)
        return;
    for (int i = 0; i < count; ++i) {
        // Both deriv calls below take no parameter and work at the one set here, so it must be set
        // first.
        on.setParameter(mKnots[i]);
        if (withD1)
            d1.append(on.deriv(1));
        d2.append(on.deriv(2));
    }
    if (withD1)
        mD1 = d1;
    mD2 = d2;
}

void ZuImpAugPolyline3d::fillFromSource() const {
    // The second derivatives go first because that fill brings the first ones along. The next call
    // has work left only when mD2 was already there without mD1, or when the joint fill gave up.
    computeD2Vectors();
    computeD1Vectors();
}

// ---------------------------------------------------------------------------------------------
// Events as the sample cache

void ZuImpAugPolyline3d::dropCache(const ZuLink& link) {
    // Read ahead of deleteIfNotUsed, so that nothing has to be taken from the link after it.
    ZuImpObject* owner = link.owner();
    // The cache link holds the object alive: its deletion is recorded on it, and carried out
    // as the link goes (an object that is not a block of the library is only unlinked).
    if (deleteIfNotUsed())
        return;
    owner->removeLink(*this, kLinkSampleCache);
}

void ZuImpAugPolyline3d::eventModified(const ZuLink& link) {
    // Samples of a curve that has changed no longer describe it, so they are dropped instead of
    // updated.
    if (isCacheLinkMember(link, this))
        dropCache(link);
}

void ZuImpAugPolyline3d::eventTransformed(const ZuLink& link, const ZuMatrix3d& m) {
    if (!isCacheLinkMember(link, this))
        return;
    // Stretching enlarges the gap between the samples and the curve too. A rotation (1) or a
    // shrinking to half (0.5) keeps the samples and moves them; a scale of 2 drops them, to be
    // made anew at the tolerance wanted.
    if (largestStretch(m) > 1.1) {
        dropCache(link);
        return;
    }
    // The source moved with the points, so arrays still to be filled come out right as well.
    transformInPlace(m);
}

// ---------------------------------------------------------------------------------------------
// Equality and transformations

int ZuImpAugPolyline3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // The second test is what makes the static_cast below valid.
    if (other.type(1) != type(1) || !other.isKindOf(Zu::kAugPolyline3d, 0))
        return 0;
    const ZuImpAugPolyline3d& o = static_cast<const ZuImpAugPolyline3d&>(other);
    const int n = mControlPoints.length();
    // Lengths are compared as they stand and nothing is filled here, so an array still waiting for
    // its source counts as empty. Knots and second derivatives take no part in the comparison.
    if (n != o.mControlPoints.length() || mD1.length() != o.mD1.length())
        return 0;
    for (int i = 0; i < n; ++i)
        if (!mControlPoints[i].isEqualTo(o.mControlPoints[i], tol))
            return 0;
    const int m = mD1.length();
    for (int i = 0; i < m; ++i)
        if (!mD1[i].isEqualTo(o.mD1[i], tol))
            return 0;
    return 1;
}

void ZuImpAugPolyline3d::transformInPlace(const ZuMatrix3d& m) {
    // Neither notifies nor detaches the source; transformBy does both around this call, while
    // eventTransformed keeps the source because it has moved as well. Arrays not yet filled have
    // length 0 and are passed over.
    transformControlPoints(m);
    const int n1 = mD1.length();
    for (int i = 0; i < n1; ++i)
        mD1[i].transformBy(m);
    const int n2 = mD2.length();
    for (int i = 0; i < n2; ++i)
        mD2[i].transformBy(m);
}

ZuImpEntity3d& ZuImpAugPolyline3d::transformBy(const ZuMatrix3d& m) {
    // The source stays where it is: arrays filled from it later would not follow m.
    fillFromSource();
    // The source must be let go after the fill and not before, since the fill reads from it.
    mSource = nullptr;
    transformInPlace(m);
    notifyTransformed(m);
    return *this;
}

void ZuImpAugPolyline3d::getSplitCurves(double param, ZuImpCurve3d*& piece1,
                                        ZuImpCurve3d*& piece2) const {
    // Both stay null until the pieces are finished, so a caller sees null after each early return.
    piece1 = nullptr;
    piece2 = nullptr;
    SplitPlace place;
    if (!findSplit(param, place))
        return;
    computeD1Vectors();
    ZuImpAugPolyline3d* left = new ZuImpAugPolyline3d;
    ZuImpAugPolyline3d* right = new ZuImpAugPolyline3d;
    if (!left || !right || !splitInto(place, *left, *right)) {
        delete left;
        delete right;
        return;
    }
    // The vectors go with the points only when there is one per point.
    const int count = usableCount();
    if (mD1.length() >= count) {
        const int a = place.segment;
        // Interpolated linearly like the split point: vectors (1, 0, 0) and (3, 0, 0) at fraction
        // 0.25 give (1.5, 0, 0).
        const ZuVector3d split = mD1[a] + (mD1[a + 1] - mD1[a]) * place.fraction;
        const int leftCount = left->numControlPoints();
        const int rightCount = right->numControlPoints();
        if (!zuiReserve(left->mD1, leftCount) || !zuiReserve(right->mD1, rightCount)) {
            delete left;
            delete right;
            return;
        }
        // For five points split inside segment 2, left takes vectors 0, 1, 2 and the split, right
        // the split, 3 and 4. A split at the start or end of the segment falls on an existing
        // point, whose vector one of the loops already appends; adding it again would leave one
        // vector more than points.
        for (int i = 0; i <= a; ++i)
            left->mD1.append(mD1[i]);
        if (!place.atStart)
            left->mD1.append(split);
        if (!place.atEnd)
            right->mD1.append(split);
        for (int i = a + 1; i < count; ++i)
            right->mD1.append(mD1[i]);
    }
    setEntityType(*left, Zu::kAugPolyline3d, Zu::kAugPolyline2d);
    setEntityType(*right, Zu::kAugPolyline3d, Zu::kAugPolyline2d);
    piece1 = left;
    piece2 = right;
}
