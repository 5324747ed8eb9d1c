/*
 * Intersects two curves lazily and keeps the answer: points with parameters, configurations and
 * tolerances, and overlaps. Setting curves links this object to them, except to library constants,
 * and clears the result. The first query that needs the result runs intersectCurves, which fills
 * it under the stored ranges, normal and tolerance, and later queries read it until something
 * resets it. Events from the linked curves come back through those links and reset the result,
 * except for modification and interval events raised while mBusy is set, since the computation
 * itself changes the curves' ranges. The curves are held by pointer, so they must outlive their
 * use here or announce their deletion through the link.
 */
#include "ZuImpCurveCurveInt3d.h"

#include <initializer_list>

#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLink.h"
#include "ZuMatrix3d.h"
#include "kernel/ZuStatics.h"

namespace {

// Compares within the global tolerance, not exactly. A zero normal stands for "none given"
// throughout this class, so a very short vector counts as none too.
bool isZero(const ZuVector3d& v) {
    return v.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol);
}

// The object keeps the curves by pointer; it changes their ranges only while it computes, and
// never those of a library constant.
ZuImpCurve3d* held(const ZuImpCurve3d& c) {
    return const_cast<ZuImpCurve3d*>(&c);
}

// The configuration seen in a mirror: left and right exchange.
Zu::ZuXConfig mirrored(Zu::ZuXConfig c) {
    // The exchange is its own inverse: mirroring twice gives the first value back. Values without
    // a side, such as kXUndetermined, pass through unchanged.
    switch (c) {
    case Zu::kXLeftToRight:
        return Zu::kXRightToLeft;
    case Zu::kXRightToLeft:
        return Zu::kXLeftToRight;
    case Zu::kXTouchLeft:
        return Zu::kXTouchRight;
    case Zu::kXTouchRight:
        return Zu::kXTouchLeft;
    case Zu::kXEndTouchLeft:
        return Zu::kXEndTouchRight;
    case Zu::kXEndTouchRight:
        return Zu::kXEndTouchLeft;
    case Zu::kXLeftToOverlap:
        return Zu::kXRightToOverlap;
    case Zu::kXRightToOverlap:
        return Zu::kXLeftToOverlap;
    case Zu::kXOverlapToLeft:
        return Zu::kXOverlapToRight;
    case Zu::kXOverlapToRight:
        return Zu::kXOverlapToLeft;
    default:
        return c;
    }
}

// Determinant of the upper left 3x3 part, expanded along the first row, so a translation has no
// influence. Its sign tells a mirror: a diagonal of (-1, 1, 1) gives -1, a plain rotation gives 1.
double linearDeterminant(const ZuMatrix3d& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// A curve over the range an intersection asks for, for the time of one computation. An
// ordinary curve takes the range and gets its own back afterwards, both with the interval
// event. A copy takes a range that differs from the curve's own where setting it would change
// more than the range: a library constant is never written to, and a periodic curve may leave
// its periodic form for a range that is not its period (a periodic NURBS curve does), which
// giving the range back would not undo.
class RangedCurve {
public:
    // There are three outcomes: the curve itself takes the range, the curve is used untouched
    // because it already has the range, or a copy takes it. The curve's own range is read first,
    // as it decides between the last two and is what the destructor gives back.
    RangedCurve(ZuImpCurve3d& c, const ZuImpInterval& range) : mCurve(&c), mCopy(nullptr) {
        c.getInterval(mSaved, 0, 0);
        double period = 0.0;
        const bool keepAsIs = zuiIsLibraryConstant(c) || c.isPeriodic(period, 0);
        if (!keepAsIs) {
            c.setInterval(range, 1);
            // Set only where the curve itself was changed, so the destructor never writes to a
            // constant or a periodic curve.
            mRestore = true;
        } else if (!(range == mSaved)) {
            // A failed copy leaves mCurve null as well, which the caller must test through curve()
            // before computing.
            mCopy = static_cast<ZuImpCurve3d*>(c.copy());
            mCurve = mCopy;
            if (mCopy)
                mCopy->setInterval(range, 0);
        }
    }
    ~RangedCurve() {
        // This raises the interval event a second time. The owner must still be marked busy then,
        // or it would clear the result just computed.
        if (mRestore)
            mCurve->setInterval(mSaved, 1);
        delete mCopy;
    }
    // A second object with the same mCopy would delete it twice and restore the range twice.
    RangedCurve(const RangedCurve&) = delete;
    RangedCurve& operator=(const RangedCurve&) = delete;
    // Null when the copy of a constant could not be made.
    ZuImpCurve3d* curve() const { return mCurve; }

private:
    ZuImpCurve3d* mCurve;
    ZuImpCurve3d* mCopy;
    ZuImpInterval mSaved;
    bool mRestore = false;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

ZuImpCurveCurveInt3d::ZuImpCurveCurveInt3d()
    : mCurve1(nullptr), mCurve2(nullptr), mComputed(0), mBusy(0) {
    setEntityType(*this, Zu::kCurveCurveInt3d, Zu::kCurveCurveInt2d);
    set(ZuImpLinearEnt3d::kXAxis, ZuImpLinearEnt3d::kYAxis, ZuVector3d::kIdentity, ZuContext::gTol);
}

ZuImpCurveCurveInt3d::ZuImpCurveCurveInt3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                           const ZuVector3d& planeNormal, const ZuTol& tol)
    : mCurve1(nullptr), mCurve2(nullptr), mComputed(0), mBusy(0) {
    setEntityType(*this, Zu::kCurveCurveInt3d, Zu::kCurveCurveInt2d);
    set(curve1, curve2, planeNormal, tol);
}

ZuImpCurveCurveInt3d::ZuImpCurveCurveInt3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                           const ZuImpInterval& range1, const ZuImpInterval& range2,
                                           const ZuVector3d& planeNormal, const ZuTol& tol)
    : mCurve1(nullptr), mCurve2(nullptr), mComputed(0), mBusy(0) {
    setEntityType(*this, Zu::kCurveCurveInt3d, Zu::kCurveCurveInt2d);
    set(curve1, curve2, range1, range2, planeNormal, tol);
}

// The curve pointers start null so that the assignment finds no old curves to unlink.
ZuImpCurveCurveInt3d::ZuImpCurveCurveInt3d(const ZuImpCurveCurveInt3d& src)
    : ZuImpEntity3d(src), mCurve1(nullptr), mCurve2(nullptr), mComputed(0), mBusy(0) {
    *this = src;
}

ZuImpCurveCurveInt3d::~ZuImpCurveCurveInt3d() {}

ZuImpCurveCurveInt3d& ZuImpCurveCurveInt3d::operator=(const ZuImpCurveCurveInt3d& src) {
    // Needed for more than speed: setCurves resets the result, so a self-assignment would wipe the
    // very result it is about to copy.
    if (&src == this)
        return *this;
    ZuImpEntity3d::operator=(src);
    if (src.mCurve1 && src.mCurve2) {
        setCurves(*src.mCurve1, *src.mCurve2, src.mNormal);
    } else {
        unlinkCurve(mCurve1);
        unlinkCurve(mCurve2);
        mCurve1 = mCurve2 = nullptr;
        mNormal = src.mNormal;
    }
    // The result and the computed flag are copied after setCurves, whose reset clears both. Copied
    // earlier, they would be lost and the intersection computed again.
    mResult = src.mResult;
    mRange1 = ZuImpInterval(src.mRange1);
    mRange2 = ZuImpInterval(src.mRange2);
    mComputed = src.mComputed;
    mTol = src.mTol;
    notifyModified();
    return *this;
}

ZuImpCurveCurveInt3d& ZuImpCurveCurveInt3d::set(const ZuImpCurve3d& curve1,
                                                const ZuImpCurve3d& curve2,
                                                const ZuVector3d& planeNormal, const ZuTol& tol) {
    setCurves(curve1, curve2, planeNormal);
    // The ranges are a snapshot. A later interval event from a curve clears the result but leaves
    // mRange1 and mRange2 as they were read here.
    curve1.getInterval(mRange1, 0, 0);
    curve2.getInterval(mRange2, 0, 0);
    mTol = tol;
    return *this;
}

ZuImpCurveCurveInt3d& ZuImpCurveCurveInt3d::set(const ZuImpCurve3d& curve1,
                                                const ZuImpCurve3d& curve2,
                                                const ZuImpInterval& range1,
                                                const ZuImpInterval& range2,
                                                const ZuVector3d& planeNormal, const ZuTol& tol) {
    set(curve1, curve2, planeNormal, tol);
    // The shorter set has just stored the curves' own ranges, so the given ones have to be
    // assigned after it.
    mRange1 = ZuImpInterval(range1);
    mRange2 = ZuImpInterval(range2);
    return *this;
}

// Asking for the link first makes the call harmless for a library constant, which never gets one,
// and for a second call when both places hold the same curve.
void ZuImpCurveCurveInt3d::unlinkCurve(ZuImpCurve3d* curve) {
    if (curve && linked(*curve, kLinkIntersectedCurve))
        removeLink(*curve, kLinkIntersectedCurve);
}

ZuImpCurveCurveInt3d& ZuImpCurveCurveInt3d::setCurves(const ZuImpCurve3d& curve1,
                                                      const ZuImpCurve3d& curve2,
                                                      const ZuVector3d& planeNormal) {
    // The new links first: a curve that only this object keeps alive, set again, stays. A link
    // that cannot be made leaves the object as it was: it must hear of every curve it holds.
    const ZuImpCurve3d* made[2] = {nullptr, nullptr};
    for (const ZuImpCurve3d* c : {&curve1, &curve2}) {
        // One link per curve is enough. When the same curve is given twice, the second pass finds
        // the link of the first and makes no other.
        if (zuiIsLibraryConstant(*c) || linked(*c, kLinkIntersectedCurve))
            continue;
        if (!createLink(*c, kLinkIntersectedCurve)) {
            // Only links made by this call are taken back; those that existed before still belong
            // to the curves the object goes on holding.
            for (const ZuImpCurve3d* m : made)
                if (m)
                    removeLink(*m, kLinkIntersectedCurve);
            return *this;
        }
        made[made[0] ? 1 : 0] = c;
    }
    // A curve held in both places is listed once. The old pointers are saved before they are
    // overwritten, because their links can go only after the new curves are known.
    ZuImpCurve3d* old[2] = {mCurve1, mCurve2 != mCurve1 ? mCurve2 : nullptr};
    mCurve1 = held(curve1);
    mCurve2 = held(curve2);
    for (ZuImpCurve3d* c : old)
        if (c && c != mCurve1 && c != mCurve2)
            unlinkCurve(c);
    mBusy = 0;
    // Comes after the pointers are replaced: with a zero normal, reset works out a normal from the
    // curves held at that moment.
    reset(planeNormal);
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Kind, events, equality, transformation

int ZuImpCurveCurveInt3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag ? type(1) : Zu::kCurveCurveInt3d))
        return 1;
    return ZuImpEntity3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpCurveCurveInt3d::type(int flag) const {
    if (!flag)
        return Zu::kCurveCurveInt3d;
    // The stored code can be negative; its magnitude is the entity id.
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

// The copy points at the same curves through its own links and takes over a result already
// computed. The caller owns it.
ZuImpObject* ZuImpCurveCurveInt3d::copy() const {
    return new ZuImpCurveCurveInt3d(*this);
}

// RangedCurve changes the range of a linked curve during a computation, and that event arrives
// here. Without the mBusy test it would clear mResult while it is being filled. Otherwise the
// normal is worked out again, even one that the caller had given.
void ZuImpCurveCurveInt3d::eventModified(const ZuLink&) {
    if (!mBusy)
        reset(ZuVector3d::kIdentity);
}

void ZuImpCurveCurveInt3d::eventSetInterval(const ZuLink& link) {
    eventModified(link);
}

void ZuImpCurveCurveInt3d::eventDeleted(const ZuLink& link) {
    // The curve that goes takes its link with it; the other one would go on being heard, and a
    // later setCurves could no longer reach its link.
    const ZuImpObject* gone = link.member();
    for (ZuImpCurve3d* c : {mCurve1, mCurve2})
        if (c && c != gone)
            unlinkCurve(c);
    // Both pointers are cleared before reset, which would otherwise ask the curve being deleted
    // for a common plane.
    mCurve1 = mCurve2 = nullptr;
    reset(ZuVector3d::kIdentity);
}

// The normal follows the curve's transformation instead of being chosen anew, and the points are
// computed again on the next query.
void ZuImpCurveCurveInt3d::eventTransformed(const ZuLink&, const ZuMatrix3d& m) {
    reset(m * mNormal);
}

int ZuImpCurveCurveInt3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol&) const {
    if (other.type(1) != type(1) || other.type(0) != Zu::kCurveCurveInt3d)
        return 0;
    const ZuImpCurveCurveInt3d& o = static_cast<const ZuImpCurveCurveInt3d&>(other);
    // With a curve missing on either side there is nothing to compare by value, so the pointers
    // decide: two objects without curves are equal.
    if (!mCurve1 || !mCurve2 || !o.mCurve1 || !o.mCurve2)
        return mCurve1 == o.mCurve1 && mCurve2 == o.mCurve2 ? 1 : 0;
    return mCurve1->isEqualTo(*o.mCurve1, ZuContext::gTol) &&
                   mCurve2->isEqualTo(*o.mCurve2, ZuContext::gTol)
               ? 1
               : 0;
}

ZuImpEntity3d& ZuImpCurveCurveInt3d::transformBy(const ZuMatrix3d& m) {
    // The result must exist before it can be moved. This also leaves mComputed set, so later
    // queries return the moved points rather than intersecting the curves again. The curves
    // themselves are not transformed here, and the parameters stay as they are.
    intersectCurves();
    // A mirror exchanges the sides of a curve: with a diagonal of (-1, 1, 1) the determinant is
    // -1, and a point stored as kXLeftToRight becomes kXRightToLeft.
    const bool mirror = linearDeterminant(m) < 0.0;
    ZuCurveIntData moved;
    for (int i = 0; i < mResult.numIntPoints(); ++i) {
        double t1 = 0.0, t2 = 0.0;
        Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
        mResult.getIntParams(i, t1, t2);
        mResult.getIntConfigs(i, c1, c2);
        if (mirror) {
            c1 = mirrored(c1);
            c2 = mirrored(c2);
        }
        moved.addIntPoint(m * mResult.intPnt(i), t1, t2, c1, c2, mResult.intTol(i));
    }
    for (int j = 0; j < mResult.numOverlap(); ++j) {
        ZuImpInterval r1, r2;
        ZuPoint3d start, end;
        int direction = 1;
        mResult.getOverlap(j, r1, r2, start, end, direction);
        moved.addOverlap(r1, r2, m * start, m * end, direction);
    }
    mResult = moved;
    mNormal = m * mNormal;
    notifyTransformed(m);
    return *this;
}

int ZuImpCurveCurveInt3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    intersectCurves();
    for (int i = 0; i < mResult.numIntPoints(); ++i)
        if (p.isEqualTo(mResult.intPnt(i), tol))
            return 1;
    if (mResult.numOverlap() > 0 && mCurve1 && mCurve2)
        return mCurve1->isOn(p, tol) && mCurve2->isOn(p, tol) ? 1 : 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The result

void ZuImpCurveCurveInt3d::reset(const ZuVector3d& normal) {
    if (isZero(normal)) {
        const ZuVector3d previous = mNormal;
        // planeNormal returns a stored normal that is not zero, so the old one must be cleared to
        // have it computed.
        mNormal = ZuVector3d::kIdentity;
        const ZuVector3d computed = planeNormal();
        // Keeps the new normal on the side of the previous one. If that was (0, 0, 1) and the fit
        // gives (0, 0, -1), the dot product is -1 and (0, 0, 1) is stored. Without a previous
        // normal the product is 0 and the fitted one stays.
        if (computed.dotProduct(previous) < 0.0)
            mNormal = -computed;
    } else {
        mNormal = normal;
    }
    mResult.reset();
    mComputed = 0;
}

// The normal is worked out once and kept in mNormal, although the method is const. Curves without
// a common plane get the Z axis; with a curve missing, the normal of a default plane is used.
ZuVector3d ZuImpCurveCurveInt3d::planeNormal() const {
    if (!isZero(mNormal))
        return mNormal;
    ZuImpPlanarEnt plane;
    if (mCurve1 && mCurve2 && !mCurve1->isCoplanarWith(*mCurve2, plane, mTol))
        mNormal = ZuVector3d::kZAxis;
    else
        mNormal = plane.normal();
    return mNormal;
}

void ZuImpCurveCurveInt3d::intersectCurves() const {
    if (mComputed)
        return;
    mResult.reset();
    if (!mCurve1 || !mCurve2) {
        // The empty result counts as computed until the next reset.
        mComputed = 1;
        return;
    }
    // Must be set before a RangedCurve exists, since its constructor may already raise an interval
    // event.
    mBusy = 1;
    if (mCurve1 != mCurve2) {
        // Both objects end with this block, so the ranges are given back while mBusy is still set.
        // Moving the reset of mBusy into the block would let those events clear the result.
        RangedCurve a(*mCurve1, mRange1), b(*mCurve2, mRange2);
        if (a.curve() && b.curve())
            a.curve()->intersectWith(*b.curve(), mNormal, mResult, mTol);
    } else if (mRange1 == mRange2) {
        RangedCurve a(*mCurve1, mRange1);
        if (ZuImpCurve3d* c = a.curve()) {
            WyArray<double> breaks;
            // A NURBS curve with breaks in its first derivative is intersected with itself as if
            // it were a pair of curves; other curves take the self-intersection search.
            if (c->isKindOf(Zu::kNurbCurve3d, 0) && c->getParamsOfC1Discontinuity(breaks, mTol))
                c->intersectWith(*c, mNormal, mResult, mTol);
            else
                c->intersectSelf(mResult, mNormal, 0.0, mTol);
        }
    } else {
        // One curve cannot hold two different ranges at a time, so they are passed as arguments
        // and the curve keeps its own.
        mCurve1->intersectWith(mRange1, mRange2, mNormal, mResult, mTol);
    }
    mComputed = 1;
    mBusy = 0;
}

void ZuImpCurveCurveInt3d::intRanges(ZuImpInterval& range1, ZuImpInterval& range2) const {
    range1 = mRange1;
    range2 = mRange2;
}

int ZuImpCurveCurveInt3d::numberOfIntPnts() const {
    intersectCurves();
    return mResult.numIntPoints();
}

ZuPoint3d ZuImpCurveCurveInt3d::intPnt(int i) const {
    intersectCurves();
    return mResult.intPnt(i);
}

void ZuImpCurveCurveInt3d::getIntParams(int i, double& param1, double& param2) const {
    intersectCurves();
    mResult.getIntParams(i, param1, param2);
}

void ZuImpCurveCurveInt3d::getConfig(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const {
    intersectCurves();
    mResult.getIntConfigs(i, config1, config2);
}

// Only the first curve's configuration is looked at, and only the two plain touches count. End
// touches and overlap configurations give 0, as does an undetermined one.
int ZuImpCurveCurveInt3d::isTangential(int i) const {
    Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
    getConfig(i, c1, c2);
    return c1 == Zu::kXTouchLeft || c1 == Zu::kXTouchRight ? 1 : 0;
}

// The plain negation of isTangential, so 1 does not prove a crossing: end touches and undetermined
// points give it too.
int ZuImpCurveCurveInt3d::isTransversal(int i) const {
    return isTangential(i) ? 0 : 1;
}

double ZuImpCurveCurveInt3d::intPntTol(int i) const {
    intersectCurves();
    return mResult.intTol(i);
}

int ZuImpCurveCurveInt3d::overlapCount() const {
    intersectCurves();
    return mResult.numOverlap();
}

// A direction of 0 means that the second curve runs along the overlap backwards.
void ZuImpCurveCurveInt3d::overlapRanges(int j, ZuImpInterval& range1, ZuImpInterval& range2,
                                         ZuPoint3d& start, ZuPoint3d& end, int& direction) const {
    intersectCurves();
    mResult.getOverlap(j, range1, range2, start, end, direction);
}

void ZuImpCurveCurveInt3d::getPntOnCurve1(int i, ZuImpPointOnCurve3d& point) const {
    intersectCurves();
    // The index is checked after the computation, which gives the count. The curve can be missing
    // although there are points, as setIntPoints stores points without asking for curves. In
    // either case the caller's point is left untouched.
    if (!mCurve1 || i < 0 || i >= mResult.numIntPoints())
        return;
    double t1 = 0.0, t2 = 0.0;
    mResult.getIntParams(i, t1, t2);
    point.setCurve(*mCurve1);
    point.setParameter(t1);
}

void ZuImpCurveCurveInt3d::getPntOnCurve2(int i, ZuImpPointOnCurve3d& point) const {
    intersectCurves();
    if (!mCurve2 || i < 0 || i >= mResult.numIntPoints())
        return;
    double t1 = 0.0, t2 = 0.0;
    mResult.getIntParams(i, t1, t2);
    point.setCurve(*mCurve2);
    point.setParameter(t2);
}

void ZuImpCurveCurveInt3d::getIntPoints(WyArray<ZuPoint3d>& points, WyArray<double>& params1,
                                        WyArray<double>& params2, WyArray<Zu::ZuXConfig>& configs1,
                                        WyArray<Zu::ZuXConfig>& configs2,
                                        WyArray<double>& tols) const {
    // The six arrays run in parallel: entry i of each belongs to intersection point i. Whatever
    // they held before is dropped.
    intersectCurves();
    points.setLogicalLength(0);
    params1.setLogicalLength(0);
    params2.setLogicalLength(0);
    configs1.setLogicalLength(0);
    configs2.setLogicalLength(0);
    tols.setLogicalLength(0);
    for (int i = 0; i < mResult.numIntPoints(); ++i) {
        double t1 = 0.0, t2 = 0.0;
        Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
        mResult.getIntParams(i, t1, t2);
        mResult.getIntConfigs(i, c1, c2);
        points.append(mResult.intPnt(i));
        params1.append(t1);
        params2.append(t2);
        configs1.append(c1);
        configs2.append(c2);
        tols.append(mResult.intTol(i));
    }
}

void ZuImpCurveCurveInt3d::setIntPoints(const WyArray<ZuPoint3d>& points,
                                        const WyArray<double>& params1,
                                        const WyArray<double>& params2,
                                        const WyArray<Zu::ZuXConfig>& configs1,
                                        const WyArray<Zu::ZuXConfig>& configs2,
                                        const WyArray<double>& tols) {
    mResult.reset();
    // The shortest array sets the count, so no index runs past an end: with three points but two
    // tolerances, two points are stored.
    int n = points.length();
    for (int len :
         {params1.length(), params2.length(), configs1.length(), configs2.length(), tols.length()})
        if (len < n)
            n = len;
    for (int i = 0; i < n; ++i)
        mResult.addIntPoint(points[i], params1[i], params2[i], configs1[i], configs2[i], tols[i]);
    // Points set by the caller are the result: a query must not compute it over them.
    mComputed = 1;
}

ZuImpCurveCurveInt3d& ZuImpCurveCurveInt3d::changeCurveOrder() {
    // A computed result is rewritten for the new order instead of being computed again. If there
    // is none yet, exchanging ranges and curves is enough.
    if (mComputed) {
        ZuCurveIntData swapped;
        for (int i = 0; i < mResult.numIntPoints(); ++i) {
            double t1 = 0.0, t2 = 0.0;
            Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
            mResult.getIntParams(i, t1, t2);
            mResult.getIntConfigs(i, c1, c2);
            // Parameters and configurations belong to a curve and change places together; the
            // point and its tolerance are common to both.
            swapped.addIntPoint(mResult.intPnt(i), t2, t1, c2, c1, mResult.intTol(i));
        }
        for (int j = 0; j < mResult.numOverlap(); ++j) {
            ZuImpInterval r1, r2;
            ZuPoint3d start, end;
            int direction = 1;
            mResult.getOverlap(j, r1, r2, start, end, direction);
            // Along an overlap run backwards the other curve starts at this one's end.
            if (direction == 0)
                swapped.addOverlap(r2, r1, end, start, direction);
            else
                swapped.addOverlap(r2, r1, start, end, direction);
        }
        mResult = swapped;
    }
    const ZuImpInterval range = mRange1;
    mRange1 = mRange2;
    mRange2 = range;
    // The links need no change: they are found by curve, not by its place as first or second.
    ZuImpCurve3d* c = mCurve1;
    mCurve1 = mCurve2;
    mCurve2 = c;
    notifyModified();
    return *this;
}
