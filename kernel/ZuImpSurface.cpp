// The generic bodies of the abstract surface: kind test, equality, the orientation rule of
// transformations, point and parameter queries, the closest point of the boundary curves,
// closest points through the kind's getClosestPointTo, distances, the normal flag, closedness
// and the envelope test.

#include "ZuImpSurface.h"

#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "kernel/ZuCurvePointDistance.h"

ZuImpSurface::ZuImpSurface(int normalReversed) noexcept
    : mSurfaceFlags(normalReversed ? kSurfaceNormalReversed : 0) {
    setEntityType(*this, Zu::kSurface, Zu::kSurface);
}

ZuImpSurface::ZuImpSurface(const ZuImpSurface& src) noexcept
    : ZuImpEntity3d(src),
      mSurfaceFlags(static_cast<std::uint16_t>(src.mSurfaceFlags & kSurfaceNormalReversed)) {}

ZuImpSurface& ZuImpSurface::operator=(const ZuImpSurface& src) noexcept {
    ZuImpEntity3d::operator=(src);
    // Only the normal flag is this class's; the other bits stay the derived class's.
    mSurfaceFlags = static_cast<std::uint16_t>((mSurfaceFlags & ~kSurfaceNormalReversed) |
                                               (src.mSurfaceFlags & kSurfaceNormalReversed));
    return *this;
}

ZuImpSurface::~ZuImpSurface() {}

int ZuImpSurface::isKindOf(Zu::EntityId id, int flag) const {
    if (id == Zu::kSurface)
        return 1;
    return ZuImpEntity3d::isKindOf(id, flag);
}

int ZuImpSurface::isEqualTo(const ZuImpEntity3d& other, const ZuTol&) const {
    if (&other == this)
        return 1;
    if (other.type(1) != type(1) || !other.isKindOf(Zu::kSurface, 0))
        return 0;
    const ZuImpSurface& o = static_cast<const ZuImpSurface&>(other);
    if (o.isNormalReversed() != isNormalReversed())
        return 0;
    ZuImpInterval u, v, ou, ov;
    getEnvelope(u, v);
    o.getEnvelope(ou, ov);
    return u == ou && v == ov ? 1 : 0;
}

ZuImpEntity3d& ZuImpSurface::transformBy(const ZuMatrix3d& m) {
    // An orientation-reversing map turns the normal over.
    if (m.det() < 0.0)
        mSurfaceFlags ^= kSurfaceNormalReversed;
    return *this;
}

int ZuImpSurface::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    ZuPoint2d uv;
    return isOn(p, uv, tol);
}

ZuPoint2d ZuImpSurface::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    // A default point on a surface, at (0, 0) on the constant XY plane without a link: a kind
    // that places it on that plane binds nothing new. The kind's getClosestPointTo places it.
    ZuImpPointOnSurface scratch;
    getClosestPointTo(p, scratch, tol);
    return scratch.parameter();
}

int ZuImpSurface::isOn(const ZuPoint3d& p, ZuPoint2d& uv, const ZuTol& tol) const {
    uv = paramOf(p, tol);
    return p.isEqualTo(evalPoint(uv.x, uv.y), tol) && isWithinEnvelope(uv.x, uv.y, tol) ? 1 : 0;
}

ZuPoint3d ZuImpSurface::closestPointToBoundary(const ZuPoint3d& p, const ZuTol& tol) const {
    ZuImpCurve3d* curves[4] = {nullptr, nullptr, nullptr, nullptr};
    boundary(curves);
    const ZuPoint3d nearest = closestPointToBoundary(p, curves, tol);
    // The kind made these curves for this call; their links, if a query left any, go with them.
    for (ZuImpCurve3d* curve : curves)
        delete curve;
    return nearest;
}

ZuPoint3d ZuImpSurface::closestPointToBoundary(const ZuPoint3d& p, ZuImpCurve3d* const curves[4],
                                               const ZuTol& tol) const {
    ZuPoint3d nearest;
    double best = 0.0;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        if (!curves[i])
            continue;
        const ZuPoint3d q = curves[i]->closestPointTo(p, tol);
        const double d = (q - p).lengthSqrd();
        // Only a strictly nearer point replaces the one kept: ties stay with the earlier side.
        // Squares that overflow (a far point) are compared exactly.
        if (!found || zuiIsNearer(q, d, nearest, best, p)) {
            nearest = q;
            best = d;
            found = true;
        }
    }
    return nearest;
}

ZuPoint3d ZuImpSurface::closestCurveToBoundary(const ZuImpCurve3d& curve, ZuPoint3d& pntOnCurve,
                                               const ZuTol& tol) const {
    ZuImpCurve3d* curves[4] = {nullptr, nullptr, nullptr, nullptr};
    boundary(curves);
    const ZuPoint3d nearest = closestCurveToBoundary(curve, pntOnCurve, curves, tol);
    for (ZuImpCurve3d* c : curves)
        delete c;
    return nearest;
}

ZuPoint3d ZuImpSurface::closestCurveToBoundary(const ZuImpCurve3d& curve, ZuPoint3d& pntOnCurve,
                                               ZuImpCurve3d* const curves[4],
                                               const ZuTol& tol) const {
    ZuPoint3d nearest;
    double best = 0.0;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        if (!curves[i])
            continue;
        ZuPoint3d q;
        const ZuPoint3d c = curve.closestPointTo(*curves[i], q, tol);
        const double d = c.distanceTo(q);
        if (found && !(d < best))
            continue;
        nearest = q;
        pntOnCurve = c;
        best = d;
        found = true;
        // The curve touches the boundary: no other side comes nearer.
        if (c.isEqualTo(q, tol))
            break;
    }
    return nearest;
}

ZuPoint3d ZuImpSurface::closestPointTo(const ZuImpSurface& other, ZuPoint3d& pntOnOther,
                                       const ZuTol& tol) const {
    ZuImpPointOnSurface onThis;
    ZuImpPointOnSurface onOther;
    getClosestPointTo(other, onThis, onOther, tol);
    pntOnOther = onOther.point();
    return onThis.point();
}

ZuPoint3d ZuImpSurface::closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& pntOnCurve,
                                       const ZuTol& tol) const {
    ZuImpPointOnCurve3d onCurve;
    ZuImpPointOnSurface onSurface;
    getClosestPointTo(curve, onCurve, onSurface, tol);
    pntOnCurve = onCurve.point();
    return onSurface.point();
}

ZuPoint3d ZuImpSurface::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    ZuImpPointOnSurface scratch;
    getClosestPointTo(p, scratch, tol);
    return scratch.point();
}

void ZuImpSurface::getClosestPointTo(const ZuImpSurface&, ZuImpPointOnSurface&,
                                     ZuImpPointOnSurface&, const ZuTol&) const {}

void ZuImpSurface::getClosestPointTo(const ZuImpCurve3d&, ZuImpPointOnCurve3d&,
                                     ZuImpPointOnSurface&, const ZuTol&) const {}

void ZuImpSurface::getClosestPointTo(const ZuPoint3d&, ZuImpPointOnSurface&, const ZuTol&) const {}

double ZuImpSurface::distanceTo(const ZuImpSurface& other, const ZuTol& tol) const {
    ZuPoint3d onOther;
    const ZuPoint3d onThis = closestPointTo(other, onOther, tol);
    return (onThis - onOther).length();
}

double ZuImpSurface::distanceTo(const ZuImpCurve3d& curve, const ZuTol& tol) const {
    ZuPoint3d onCurve;
    const ZuPoint3d onThis = closestPointTo(curve, onCurve, tol);
    return (onThis - onCurve).length();
}

double ZuImpSurface::distanceTo(const ZuPoint3d& p, const ZuTol& tol) const {
    return (p - closestPointTo(p, tol)).length();
}

int ZuImpSurface::isNormalReversed() const {
    return (mSurfaceFlags & kSurfaceNormalReversed) ? 1 : 0;
}

ZuImpSurface& ZuImpSurface::reverseNormal() {
    mSurfaceFlags ^= kSurfaceNormalReversed;
    notifyModified();
    return *this;
}

namespace {

// The window of the other direction in which closedness is sampled: the interval itself when
// it is bounded, else 100 units from its bounded end, else [-100, 100].
void sampleWindow(const ZuImpInterval& iv, double& a, double& b) {
    if (iv.isBounded()) {
        a = iv.lowerBound();
        b = iv.upperBound();
    } else if (iv.isBoundedBelow()) {
        a = iv.lowerBound();
        b = a + 100.0;
    } else if (iv.isBoundedAbove()) {
        b = iv.upperBound();
        a = b - 100.0;
    } else {
        a = -100.0;
        b = 100.0;
    }
}

// Two fixed, unremarkable positions inside the window, so that a seam is not met by chance.
const double kSampleNear = 0.6251637485769099;
const double kSampleFar = 0.37483625142309;

// Whether the surface closes in u (inU) or in v: that direction's interval is bounded and, at
// both sample positions of the other direction's window, the points at its two ends agree
// within tol.
int isClosedIn(const ZuImpSurface& s, bool inU, const ZuTol& tol) {
    ZuImpInterval u, v;
    s.getEnvelope(u, v);
    const ZuImpInterval& closing = inU ? u : v;
    if (!closing.isBounded())
        return 0;
    double a, b;
    sampleWindow(inU ? v : u, a, b);
    // The ends of the closing direction meet at position w of the other direction.
    const auto endsMeet = [&](double w) {
        const double lo = closing.lowerBound(), hi = closing.upperBound();
        const ZuPoint3d first = inU ? s.evalPoint(lo, w) : s.evalPoint(w, lo);
        const ZuPoint3d last = inU ? s.evalPoint(hi, w) : s.evalPoint(w, hi);
        return first.isEqualTo(last, tol);
    };
    if (!endsMeet(kSampleNear * b + kSampleFar * a))
        return 0;
    return endsMeet(kSampleNear * a + kSampleFar * b) ? 1 : 0;
}

} // namespace

int ZuImpSurface::isClosedInU(const ZuTol& tol) const {
    return isClosedIn(*this, true, tol);
}

int ZuImpSurface::isClosedInV(const ZuTol& tol) const {
    return isClosedIn(*this, false, tol);
}

int ZuImpSurface::isWithinEnvelope(double u, double v, const ZuTol& tol) const {
    ZuImpInterval ui, vi;
    getEnvelope(ui, vi);
    double cu = u, cv = v;
    bool clamped = true;
    if (ui.isBoundedBelow() && u < ui.lowerBound())
        cu = ui.lowerBound();
    else if (ui.isBoundedAbove() && u > ui.upperBound())
        cu = ui.upperBound();
    else
        clamped = false;
    if (vi.isBoundedBelow() && v < vi.lowerBound())
        cv = vi.lowerBound();
    else if (vi.isBoundedAbove() && v > vi.upperBound())
        cv = vi.upperBound();
    else if (!clamped)
        return 1;
    // Outside, but still within when the clamped twin gives the same point.
    return evalPoint(cu, cv).isEqualTo(evalPoint(u, v), tol) ? 1 : 0;
}

ZuImpPointOnSurface& ZuImpSurface::setPoint(ZuImpPointOnSurface& pnt, const ZuPoint2d& uv,
                                            const ZuPoint3d& p) const {
    pnt.setSurface(*this);
    pnt.setPoint(uv, p);
    return pnt;
}
