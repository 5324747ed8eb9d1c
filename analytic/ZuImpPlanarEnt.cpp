// Planes and bounded planes: construction, the setters, evaluation, the envelope,
// transformation, equality and the accessors, then the point, line and plane queries that the
// value types and the kernel need of them.

#include "ZuImpPlanarEnt.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnSurfaceData.h"
#include "ZuTol.h"
#include "analytic/ZuPlaneEvalData.h"
#include "analytic/ZuUsableTol.h"
#include "kernel/ZuExternalBridge.h"

namespace {

// The unit vector when longer than the default tolerance's equalVector, else v unchanged.
ZuVector3d unitOrAsIs(const ZuVector3d& v) {
    return v.normal(ZuContext::gTol);
}

// The orthogonal-vector hook's answer for n, made unit when longer than 1e-12.
ZuVector3d orthoUnit(const ZuVector3d& n) {
    ZuVector3d u;
    ZuContext::gOrthoVector(n, u);
    const double len = u.length();
    // A shorter answer is returned undivided, so a zero vector stays zero instead of turning into
    // NaN.
    if (len > 1e-12)
        u /= len;
    return u;
}

// std::fmax drops a NaN operand when the other is a number, so the result is NaN only if all three
// coordinates are.
double largestAbsCoordinate(const ZuPoint3d& p) {
    return std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and the setters

ZuImpPlanarEnt::ZuImpPlanarEnt() noexcept
    : ZuImpSurface(0), mEnvelope(0), mULower(0.0), mUUpper(0.0), mVLower(0.0), mVUpper(0.0),
      mOrigin(), mVAxis(0.0, 1.0, 0.0), mUAxis(1.0, 0.0, 0.0) {
    // The axes X and Y set above give U x V = (0, 0, 1), so an unreversed default plane faces up
    // the Z axis.
    storeCode(Zu::kPlane);
}

// Delegating first means mEnvelope already holds a value when setEnvelopeBits masks it. The
// bounded form is the unit square: u and v both run from 0 to 1 over the default axes.
ZuImpPlanarEnt::ZuImpPlanarEnt(int bounded) noexcept : ZuImpPlanarEnt() {
    if (bounded) {
        setEnvelopeBits(1);
        storeCode(Zu::kBoundedPlane);
    }
}

ZuImpPlanarEnt::ZuImpPlanarEnt(const ZuImpPlanarEnt& src) noexcept
    : ZuImpSurface(src), mEnvelope(src.mEnvelope), mULower(src.mULower), mUUpper(src.mUUpper),
      mVLower(src.mVLower), mVUpper(src.mVUpper), mOrigin(src.mOrigin), mVAxis(src.mVAxis),
      mUAxis(src.mUAxis) {}

// The geometry constructors start from zero geometry and the surface code, then let their
// setter write the geometry and the code.
ZuImpPlanarEnt::ZuImpPlanarEnt(const ZuPoint3d& origin, const ZuVector3d& normal)
    : ZuImpSurface(0), mEnvelope(0), mULower(0.0), mUUpper(0.0), mVLower(0.0), mVUpper(0.0),
      mOrigin(), mVAxis(), mUAxis() {
    set(origin, normal);
}

ZuImpPlanarEnt::ZuImpPlanarEnt(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3,
                               int bounded)
    : ZuImpSurface(0), mEnvelope(0), mULower(0.0), mUUpper(0.0), mVLower(0.0), mVUpper(0.0),
      mOrigin(), mVAxis(), mUAxis() {
    set(p1, p2, p3, bounded);
}

ZuImpPlanarEnt::ZuImpPlanarEnt(const ZuPoint3d& origin, const ZuVector3d& uAxis,
                               const ZuVector3d& vAxis, int bounded)
    : ZuImpSurface(0), mEnvelope(0), mULower(0.0), mUUpper(0.0), mVLower(0.0), mVUpper(0.0),
      mOrigin(), mVAxis(), mUAxis() {
    set(origin, uAxis, vAxis, bounded);
}

ZuImpPlanarEnt::ZuImpPlanarEnt(double a, double b, double c, double d)
    : ZuImpSurface(0), mEnvelope(0), mULower(0.0), mUUpper(0.0), mVLower(0.0), mVUpper(0.0),
      mOrigin(), mVAxis(), mUAxis() {
    set(a, b, c, d);
}

ZuImpPlanarEnt::~ZuImpPlanarEnt() {}

ZuImpPlanarEnt& ZuImpPlanarEnt::operator=(const ZuImpPlanarEnt& src) {
    if (&src != this) {
        ZuImpSurface::operator=(src);
        mOrigin = src.mOrigin;
        mUAxis = src.mUAxis;
        mVAxis = src.mVAxis;
    }
    notifyModified();
    return *this;
}

// The low four bits say which of the four sides are bounded, and higher bits are kept. Clearing
// the flags leaves the old limits in place, so a limit means something only while its flag is set.
void ZuImpPlanarEnt::setEnvelopeBits(int bounded) {
    mEnvelope = static_cast<std::uint16_t>(mEnvelope & ~0xF);
    if (bounded) {
        mEnvelope = static_cast<std::uint16_t>(mEnvelope | 0xF);
        mULower = 0.0;
        mUUpper = 1.0;
        mVLower = 0.0;
        mVUpper = 1.0;
    }
}

// V is normal x U, so U x V points along the given normal. The length of the normal does not
// matter: for (0, 0, 2), if the hook answers U = (1, 0, 0), the product (0, 2, 0) is cut to V =
// (0, 1, 0). For a reversed entity V is turned round, which cancels the negation in normal(), so
// the caller gets back the side asked for.
ZuImpPlanarEnt& ZuImpPlanarEnt::set(const ZuPoint3d& origin, const ZuVector3d& normal) {
    mOrigin = origin;
    mUAxis = unitOrAsIs(orthoUnit(normal));
    mVAxis = unitOrAsIs(normal.crossProduct(mUAxis));
    if (isReversed())
        mVAxis.negate();
    setEnvelopeBits(0);
    storeCode(Zu::kPlane);
    notifyModified();
    return *this;
}

ZuImpPlanarEnt& ZuImpPlanarEnt::set(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3,
                                    int bounded) {
    // The middle point is the origin, and the axes keep their full lengths. With p2 = (0, 0, 0),
    // p1 = (4, 0, 0) and p3 = (0, 3, 0) on an unreversed entity, evalPoint(0.5, 1) is (2, 3, 0).
    mOrigin = p2;
    mUAxis = p1 - p2;
    mVAxis = p3 - p2;
    // Keeps normal() along (p1 - p2) x (p3 - p2) for a reversed entity as well, since normal()
    // negates once more.
    if (isReversed())
        mVAxis.negate();
    setEnvelopeBits(bounded);
    storeCode(bounded ? Zu::kBoundedPlane : Zu::kPlane);
    notifyModified();
    return *this;
}

ZuImpPlanarEnt& ZuImpPlanarEnt::set(double a, double b, double c, double d) {
    const double e = std::sqrt(a * a + b * b + c * c);
    // NaN coefficients and squares that overflow to infinity fail this test too, and take the
    // degenerate branch.
    if (e > 0.0 && std::isfinite(e)) {
        const ZuVector3d n(a / e, b / e, c / e);
        // The origin is the plane's point nearest the world origin. For 0, 0, 2, -6, e is 2, n is
        // (0, 0, 1) and d / e is -3, so the origin is (0, 0, 3). Because of the division,
        // getCoefficients later returns 0, 0, 1, -3, not the numbers given here.
        mOrigin = ZuPoint3d::kOrigin - (d / e) * n;
        mUAxis = orthoUnit(n);
        mVAxis = n.crossProduct(mUAxis);
        if (isReversed())
            mVAxis.negate();
    } else {
        // No normal to divide by: the degenerate plane that a zero normal gives, without the
        // NaN the division would store.
        mOrigin = ZuPoint3d::kOrigin;
        mUAxis = ZuVector3d::kIdentity;
        mVAxis = ZuVector3d::kIdentity;
    }
    setEnvelopeBits(0);
    storeCode(Zu::kPlane);
    notifyModified();
    return *this;
}

// The axes are stored as given, neither made unit nor squared up, and parameters count in their
// lengths. V is not turned for a reversed entity here, so normal() is then opposite to uAxis x
// vAxis.
ZuImpPlanarEnt& ZuImpPlanarEnt::set(const ZuPoint3d& origin, const ZuVector3d& uAxis,
                                    const ZuVector3d& vAxis, int bounded) {
    mOrigin = origin;
    mUAxis = uAxis;
    mVAxis = vAxis;
    setEnvelopeBits(bounded);
    storeCode(bounded ? Zu::kBoundedPlane : Zu::kPlane);
    notifyModified();
    return *this;
}

ZuImpPlanarEnt& ZuImpPlanarEnt::unbound() {
    setEnvelopeBits(0);
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Kind

int ZuImpPlanarEnt::isKindOf(Zu::EntityId id, int flag) const {
    if (id == Zu::kPlanarEnt)
        return 1;
    // The exact code, plane or bounded plane, is matched only when the flag asks for it; without
    // the flag the question goes to the base class.
    if (flag && id == entityType())
        return 1;
    return ZuImpSurface::isKindOf(id, flag);
}

// With flag 0 planes and bounded planes give the same answer; a nonzero flag tells them apart.
Zu::EntityId ZuImpPlanarEnt::type(int flag) const {
    return flag ? entityType() : Zu::kPlanarEnt;
}

// Nothing here keeps the new object, so the caller has to release it.
ZuImpObject* ZuImpPlanarEnt::copy() const {
    return new ZuImpPlanarEnt(*this);
}

void* ZuImpPlanarEnt::getExternalEntity() const {
    return zuiCreateExternalSurface(*this);
}

// ---------------------------------------------------------------------------------------------
// Evaluation and accessors

ZuPoint3d ZuImpPlanarEnt::evalPoint(double u, double v) const {
    return mOrigin + u * mUAxis + v * mVAxis;
}

// acrossV is perpendicular to both V and n, so its dot product removes those parts of d and leaves
// only the share along U; acrossU does the same for V. The axes may therefore be skew and of any
// nonzero length, and p may lie off the plane. With U = (2, 0, 0), V = (1, 1, 0) and d = (3, 1,
// 5), u is -4 / -4 = 1 and v is 4 / 4 = 1. Parallel axes make n zero and the quotients 0 / 0.
ZuPoint2d ZuImpPlanarEnt::paramOf(const ZuPoint3d& p, const ZuTol&) const {
    const ZuVector3d d = p - mOrigin;
    const ZuVector3d n = mUAxis.crossProduct(mVAxis);
    const ZuVector3d acrossV = n.crossProduct(mVAxis), acrossU = n.crossProduct(mUAxis);
    return ZuPoint2d(acrossV.dotProduct(d) / acrossV.dotProduct(mUAxis),
                     acrossU.dotProduct(d) / acrossU.dotProduct(mVAxis));
}

// Unit length holds only if U x V is longer than the default tolerance; the degenerate plane with
// zero axes has a zero normal.
ZuVector3d ZuImpPlanarEnt::normal() const {
    ZuVector3d n = unitOrAsIs(mUAxis.crossProduct(mVAxis));
    if (isReversed())
        n.negate();
    return n;
}

void ZuImpPlanarEnt::get(ZuPoint3d& origin, ZuVector3d& uAxis, ZuVector3d& vAxis) const {
    origin = mOrigin;
    uAxis = mUAxis;
    vAxis = mVAxis;
}

void ZuImpPlanarEnt::get(ZuPoint3d& p1, ZuPoint3d& p2, ZuPoint3d& p3) const {
    p1 = mOrigin + mUAxis;
    p2 = mOrigin;
    p3 = mOrigin + mVAxis;
}

void ZuImpPlanarEnt::getCoefficients(double& a, double& b, double& c, double& d) const {
    const ZuVector3d n = normal();
    a = n.x;
    b = n.y;
    c = n.z;
    // With a unit normal, a*x + b*y + c*z + d equals signedDistanceTo of the point (x, y, z).
    d = -mOrigin.asVector().dotProduct(n);
}

void ZuImpPlanarEnt::getCoordSystem(ZuPoint3d& origin, ZuVector3d& axis1, ZuVector3d& axis2) const {
    origin = mOrigin;
    axis1 = unitOrAsIs(mUAxis);
    // Squares up skew axes: axis2 lies in the plane, at a right angle to U and on the side of V. U
    // = (2, 0, 0) and V = (1, 1, 0) give (1, 0, 0) and (0, 1, 0). The reversed flag plays no part.
    const ZuVector3d m = unitOrAsIs(mUAxis.crossProduct(mVAxis));
    axis2 = unitOrAsIs(m.crossProduct(mUAxis));
}

int ZuImpPlanarEnt::isPeriodicInU(double&) const {
    return 0;
}

int ZuImpPlanarEnt::isPeriodicInV(double&) const {
    return 0;
}

ZuPlaneEvalData::~ZuPlaneEvalData() {}

namespace {

// The origin and axes of the record's plane: those the evaluator data keeps, or, when there is
// none, the entity's own transformed by the record's pending matrix.
void recordFrame(const ZuPointOnSurfaceData& data, const ZuPoint3d& o, const ZuVector3d& u,
                 const ZuVector3d& v, ZuPoint3d& fo, ZuVector3d& fu, ZuVector3d& fv) {
    // The kept frame already has the pending matrix in it, so it is returned before the matrix is
    // applied below; going on would transform it twice. The cast is unchecked: a record used here
    // must carry plane data or none.
    if (data.evaluatorData) {
        const ZuPlaneEvalData* cache = static_cast<const ZuPlaneEvalData*>(data.evaluatorData);
        fo = cache->origin;
        fu = cache->uAxis;
        fv = cache->vAxis;
        return;
    }
    fo = o;
    fu = u;
    fv = v;
    if (data.pendingMatrix) {
        fo.setToProduct(*data.pendingMatrix, fo);
        fu.setToProduct(*data.pendingMatrix, fu);
        fv.setToProduct(*data.pendingMatrix, fv);
    }
}

} // namespace

void ZuImpPlanarEnt::evaluate(int order, ZuPointOnSurfaceData& data, int all) const {
    if (!data.evaluatorData) {
        ZuPlaneEvalData* cache = new ZuPlaneEvalData;
        // Without a block the record is still filled, from the frame transformed on each call.
        if (cache) {
            // The cache is filled before it is attached. Attached first, it would make recordFrame
            // read the cache's own unset frame instead of the entity's.
            recordFrame(data, mOrigin, mUAxis, mVAxis, cache->origin, cache->uAxis, cache->vAxis);
            data.evaluatorData = cache;
        }
    }
    ZuPoint3d o;
    ZuVector3d u, v;
    recordFrame(data, mOrigin, mUAxis, mVAxis, o, u, v);
    if (!data.pointIsComputed())
        data.setPoint(o + data.parameter.x * u + data.parameter.y * v);
    if (order == 0)
        return;
    // Order 2 without all writes just the second derivatives and leaves the first as they were in
    // the record.
    if (order == 1 || all) {
        data.setUDeriv(1, u);
        data.setVDeriv(1, v);
    }
    // A plane is linear in u and v, so the second and mixed derivatives are zero.
    if (order == 2) {
        data.setUDeriv(2, ZuVector3d::kIdentity);
        data.setVDeriv(2, ZuVector3d::kIdentity);
        data.setMixedPartial(ZuVector3d::kIdentity);
    }
}

void ZuImpPlanarEnt::evalNormal(ZuPointOnSurfaceData& data) const {
    if (!data.evaluatorData)
        evaluate(0, data, 0);
    ZuPoint3d o;
    ZuVector3d u, v;
    recordFrame(data, mOrigin, mUAxis, mVAxis, o, u, v);
    ZuVector3d n = unitOrAsIs(u.crossProduct(v));
    // The record evaluates the plane as its pending matrix transforms it, and a reflection
    // turns the normal flag of a transformed plane round: its normal is then the image of this
    // one's, as transformBy gives it.
    const bool reflected = data.pendingMatrix && data.pendingMatrix->det() < 0.0;
    // Negated when exactly one of the two holds; together they cancel. Mirroring the default plane
    // in x turns U to (-1, 0, 0) and U x V to (0, 0, -1), while the image of the normal is still
    // (0, 0, 1), so one negation is due.
    if (isReversed() != reflected)
        n.negate();
    data.setNormal(n);
}

// ---------------------------------------------------------------------------------------------
// Envelope

void ZuImpPlanarEnt::getEnvelope(ZuImpInterval& u, ZuImpInterval& v) const {
    const struct {
        ZuImpInterval& range;
        std::uint16_t below, above;
        double lower, upper;
    } sides[2] = {{u, kUBoundedBelow, kUBoundedAbove, mULower, mUUpper},
                  {v, kVBoundedBelow, kVBoundedAbove, mVLower, mVUpper}};
    for (const auto& s : sides) {
        // The flags alone choose the form of the range, so a stale limit on an open side never
        // counts as a bound.
        const bool below = (mEnvelope & s.below) != 0, above = (mEnvelope & s.above) != 0;
        if (below && above)
            s.range.set(s.lower, s.upper);
        else if (below)
            s.range.set(1, s.lower);
        else if (above)
            s.range.set(0, s.upper); // the record's lower value stays as it was
        else
            s.range.set();
    }
}

// Limits are copied for bounded sides only. An open side keeps its old number, which has no effect
// while its flag is clear.
ZuImpSurface& ZuImpPlanarEnt::setEnvelope(const ZuImpInterval& u, const ZuImpInterval& v) {
    std::uint16_t bits = 0;
    if (u.isBoundedBelow()) {
        bits |= kUBoundedBelow;
        mULower = u.lowerBound();
    }
    if (u.isBoundedAbove()) {
        bits |= kUBoundedAbove;
        mUUpper = u.upperBound();
    }
    if (v.isBoundedBelow()) {
        bits |= kVBoundedBelow;
        mVLower = v.lowerBound();
    }
    if (v.isBoundedAbove()) {
        bits |= kVBoundedAbove;
        mVUpper = v.upperBound();
    }
    mEnvelope = static_cast<std::uint16_t>((mEnvelope & ~0xF) | bits);
    notifySetInterval();
    return *this;
}

int ZuImpPlanarEnt::boundary(ZuImpCurve3d* curves[4]) const {
    ZuImpInterval ur, vr;
    getEnvelope(ur, vr);
    const bool uBelow = (mEnvelope & kUBoundedBelow) != 0,
               uAbove = (mEnvelope & kUBoundedAbove) != 0;
    const bool vBelow = (mEnvelope & kVBoundedBelow) != 0,
               vAbove = (mEnvelope & kVBoundedAbove) != 0;
    // The sides run counter-clockwise about U x V: for the unit square (0,0), (1,0), (1,1), (0,1)
    // and back. Each base point is taken at parameter 0 of the running axis, so the line's
    // parameter equals u or v and the envelope's range can be used on it directly.
    const struct {
        bool present;
        ZuPoint3d base;
        ZuVector3d dir;
        bool lower, upper;
        const ZuImpInterval& range;
        bool reversed;
    } sides[4] = {
        {vBelow, evalPoint(0.0, mVLower), mUAxis, uBelow, uAbove, ur, false},
        {uAbove, evalPoint(mUUpper, 0.0), mVAxis, vBelow, vAbove, vr, false},
        {vAbove, evalPoint(0.0, mVUpper), mUAxis, uBelow, uAbove, ur, true},
        {uBelow, evalPoint(mULower, 0.0), mVAxis, vBelow, vAbove, vr, true},
    };
    int made = 0;
    for (int i = 0; i < 4; ++i) {
        if (!sides[i].present) {
            curves[i] = nullptr;
            continue;
        }
        // A curve already in the slot is reused, so the array must come in holding nulls or
        // ZuImpLinearEnt3d objects; the cast below does not check. Lines made here are left to the
        // caller.
        if (!curves[i])
            curves[i] = new ZuImpLinearEnt3d;
        ZuImpLinearEnt3d* line = static_cast<ZuImpLinearEnt3d*>(curves[i]);
        if (!line)
            continue;
        line->set(sides[i].base, sides[i].dir, sides[i].lower, sides[i].upper);
        // The range is stated for the forward direction, so it has to be set before the line is
        // reversed.
        line->setInterval(sides[i].range, 1);
        if (sides[i].reversed)
            line->reverseParam();
        ++made;
    }
    // An unbounded plane gives four null slots and the answer 0.
    return made ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Transformation and equality

ZuImpEntity3d& ZuImpPlanarEnt::transformBy(const ZuMatrix3d& m) {
    // The axes take up any scaling, so the limits need no change: a unit square scaled by 2 has
    // axes of length 2 and still runs from 0 to 1.
    mOrigin.setToProduct(m, mOrigin);
    mUAxis.setToProduct(m, mUAxis);
    mVAxis.setToProduct(m, mVAxis);
    ZuImpSurface::transformBy(m);
    notifyTransformed(m);
    return *this;
}

ZuImpEntity3d& ZuImpPlanarEnt::translateBy(const ZuVector3d& v) {
    mOrigin += v;
    notifyTransformed(ZuMatrix3d::translation(v));
    return *this;
}

int ZuImpPlanarEnt::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    // The base test must come before the cast below, which is valid for planar entities only.
    if (!ZuImpSurface::isEqualTo(other, tol))
        return 0;
    if (&other == this)
        return 1;
    const ZuImpPlanarEnt& o = static_cast<const ZuImpPlanarEnt&>(other);
    // Frames are compared, not point sets: the same plane with another origin or turned axes is
    // unequal here, and isCoplanarTo is the test for that.
    return mOrigin.isEqualTo(o.mOrigin, tol) && mUAxis.isEqualTo(o.mUAxis, tol) &&
                   mVAxis.isEqualTo(o.mVAxis, tol)
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------------------------
// Point, line and plane queries

double ZuImpPlanarEnt::signedDistanceTo(const ZuPoint3d& p) const {
    // Positive on the side normal() points to, so reversing the entity changes the sign.
    return (p - mOrigin).dotProduct(normal());
}

int ZuImpPlanarEnt::isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const {
    if (!isBounded())
        return 1;
    const ZuPoint2d uv = paramOf(p, tol);
    const double u = uv.x, v = uv.y;
    // The slack is a distance in space, not in the parameter. With U = (10, 0, 0), upper limit 1
    // and a point on the plane at u = 1.00005, the gap is 0.0005, which a point tolerance of 0.001
    // accepts. A point within the limits passes even if it is off the plane, because paramOf
    // ignores the height.
    if ((mEnvelope & kUBoundedBelow) && mULower > u && !p.isEqualTo(evalPoint(mULower, v), tol))
        return 0;
    if ((mEnvelope & kUBoundedAbove) && mUUpper < u && !p.isEqualTo(evalPoint(mUUpper, v), tol))
        return 0;
    if ((mEnvelope & kVBoundedBelow) && mVLower > v && !p.isEqualTo(evalPoint(u, mVLower), tol))
        return 0;
    if ((mEnvelope & kVBoundedAbove) && mVUpper < v && !p.isEqualTo(evalPoint(u, mVUpper), tol))
        return 0;
    return 1;
}

ZuPoint3d ZuImpPlanarEnt::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    // p - ((p - O) . n) n, formed from O: the part of p - O along the plane is added to O, so
    // that a point far off the plane does not take the origin's offset along n with it.
    const ZuVector3d n = normal();
    const ZuVector3d w = p - mOrigin;
    // With origin (1, 0, 0), n = (0, 0, 1) and p = (4, 2, 9), w is (3, 2, 9), its part along n is
    // 9, and the foot is (4, 2, 0).
    const ZuPoint3d foot = mOrigin + (w - n * w.dotProduct(n));
    return isWithinBounds(foot, tol) ? foot : closestPointToBoundary(p, tol);
}

void ZuImpPlanarEnt::getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnSurface& pointOnThis,
                                       const ZuTol& tol) const {
    const ZuPoint3d nearest = closestPointTo(p, tol);
    // The parameters are taken from the point found, not from p, so that the two agree when the
    // bounds have moved the point.
    setPoint(pointOnThis, paramOf(nearest, tol), nearest);
}

int ZuImpPlanarEnt::isParallelTo(const ZuImpLinearEnt3d& line, const ZuTol& tol) const {
    // For a unit direction this is the sine of the angle between line and plane. A line lying in
    // the plane counts as parallel, so intersectWith reports no point for it.
    return std::fabs(line.direction().dotProduct(normal())) <= tol.equalVector() ? 1 : 0;
}

int ZuImpPlanarEnt::isParallelTo(const ZuImpPlanarEnt& other, const ZuTol& tol) const {
    const ZuVector3d n = normal();
    ZuVector3d m = other.normal();
    // Planes facing opposite ways are parallel too: (0, 0, 1) against (0, 0, -1) gives a
    // difference of 0 after the turn.
    if (n.dotProduct(m) < 0.0)
        m.negate();
    return (n - m).length() <= tol.equalVector() ? 1 : 0;
}

int ZuImpPlanarEnt::isCoplanarTo(const ZuImpPlanarEnt& other, const ZuTol& tol) const {
    // Unbounded copies keep the limits out of the test and let an origin be moved without touching
    // either operand.
    ZuImpPlanarEnt a(*this), b(other);
    a.unbound();
    b.unbound();
    // An origin far out (beyond 10000, and farther than the other) is replaced by the foot of
    // the other origin on its plane: huge coordinates would eat up the tolerance.
    const double ma = largestAbsCoordinate(a.mOrigin), mb = largestAbsCoordinate(b.mOrigin);
    // For origins (50000, 0, 0) and (3, 4, 0) on the plane z = 0, the first becomes (3, 4, 0). It
    // stays on its own plane, so the answer concerns the same planes.
    if (ma > 10000.0 && ma > mb) {
        const ZuPoint2d uv = a.paramOf(b.mOrigin, tol);
        a.mOrigin = a.evalPoint(uv.x, uv.y);
    } else if (mb > 10000.0 && mb > ma) {
        const ZuPoint2d uv = b.paramOf(a.mOrigin, tol);
        b.mOrigin = b.evalPoint(uv.x, uv.y);
    }
    ZuPoint2d uv;
    return a.isOn(b.mOrigin, uv, tol) && a.isParallelTo(b, tol) ? 1 : 0;
}

int ZuImpPlanarEnt::intersectWith(const ZuImpLinearEnt3d& line, ZuPoint3d& p,
                                  const ZuTol& tol) const {
    if (!zuiUsableTol(tol) || isParallelTo(line, tol))
        return 0;
    const ZuVector3d d = line.direction();
    // Left unscaled and unreversed: its length and sign cancel in the quotient below. For the
    // plane z = 3, base (1, 1, 0) and d = (0, 0, 1), t is 3 and p is (1, 1, 3).
    const ZuVector3d n = mUAxis.crossProduct(mVAxis);
    const ZuPoint3d base = line.pointOnLine();
    const double t = (mOrigin - base).dotProduct(n) / d.dotProduct(n);
    p = base + t * d;
    // A point that is no number (a NaN in the line) meets nothing, though every bound test
    // would let it through.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return 0;
    // The crossing must lie within the line's own range and the plane's limits. p has been written
    // by now, so callers must go by the result and not by p.
    return line.isOn(line.paramOf(p, tol), tol) && isWithinBounds(p, tol) ? 1 : 0;
}
