#include "ZuImpEllipArc3d.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "NmFunc.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuUsableTol.h"
#include "numeric/NmFinite.h"

namespace {

// Three quarters of a turn: a shorter range never closes, whatever its end points.
const double kClosedSpan = 4.71238898038469;

// What the speed of an elliptical arc reads: the offset and the axes multiplied by the radii,
// as a point on the arc without a pending matrix holds them in its evaluator data.
struct ArcSpeed {
    double offset;
    ZuVector3d major; // U R
    ZuVector3d minor; // V r
};

} // namespace

int ZuImpEllipArc3d::isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const {
    // The plane of the arc: origin O, u axis U, v axis V.
    const ZuImpPlanarEnt plane(mCenter + mMajorAxis, mCenter, mCenter + mMinorAxis, 0);
    ZuPoint2d uv;
    if (!plane.isOn(p, uv, tol))
        return 0;
    param = angleParam(p, tol);
    if (!p.isEqualTo(evalPoint(param), tol))
        return 0;
    if (zuiWrapAngleToRange(mStartParam, 0.0, mEndParam, param))
        return 1;
    return p.isEqualTo(evalPoint(mStartParam), tol) || p.isEqualTo(evalPoint(mEndParam), tol) ? 1
                                                                                              : 0;
}

int ZuImpEllipArc3d::isOn(double param, const ZuTol& tol) const {
    double t = param;
    zuiTurnsUp(t, mStartParam);
    zuiTurnsDown(t, mEndParam);
    if (t >= mStartParam)
        return 1;
    const ZuPoint3d q = evalPoint(t);
    return evalPoint(mStartParam).isEqualTo(q, tol) || evalPoint(mEndParam).isEqualTo(q, tol) ? 1
                                                                                              : 0;
}

int ZuImpEllipArc3d::isClosed(const ZuTol& tol) const {
    return mEndParam - mStartParam > kClosedSpan &&
                   evalPoint(mEndParam).isEqualTo(evalPoint(mStartParam), tol)
               ? 1
               : 0;
}

int ZuImpEllipArc3d::isPeriodic(double& period, int flag) const {
    period = kZuTwoPi;
    if (flag)
        return 1;
    return isClosed(ZuContext::gTol);
}

int ZuImpEllipArc3d::isCircular(const ZuTol& tol) const {
    if (entityType() == Zu::kCircArc3d)
        return 1;
    return (mCenter + mMajorRadius * mMajorAxis).isEqualTo(mCenter + mMinorRadius * mMajorAxis, tol)
               ? 1
               : 0;
}

double ZuImpEllipArc3d::length(double from, double to, double tol) const {
    if (!isCircular(ZuContext::gTol)) {
        // No length is known within a tolerance that is negative or not a number.
        if (!nmi::usableTol(tol))
            return std::numeric_limits<double>::quiet_NaN();
        ArcSpeed h{mParamOffset, mMajorAxis, mMinorAxis};
        h.major *= mMajorRadius;
        h.minor *= mMinorRadius;
        const NmFunc speed(&h, [](void* handle, double t) {
            const ArcSpeed& arc = *static_cast<const ArcSpeed*>(handle);
            const double a = adjustParam(arc.offset + t);
            const ZuVector3d d1 = std::cos(a) * arc.minor - std::sin(a) * arc.major;
            return d1.length();
        });
        double result, error, failX;
        speed.quadra(from, to, result, tol, error, failX);
        return result;
    }
    // The closed form needs no tolerance. Bounds that are not numbers answer what the
    // quadrature answers for them.
    if (!std::isfinite(from) || !std::isfinite(to))
        return 0.0;
    if (evalPoint(from).isEqualTo(evalPoint(to), ZuContext::gTol))
        return std::fabs(from - to) > kZuPi ? kZuTwoPi * mMajorRadius : 0.0;
    // Each brought into [0, 2 pi) by whole turns, as at most one subtraction or addition per
    // turn would, without counting them one by one.
    const auto reduce = [](double x) {
        x = std::fmod(x, kZuTwoPi);
        if (x < 0.0)
            x += kZuTwoPi;
        return x >= kZuTwoPi ? 0.0 : x;
    };
    const double a = reduce(from), b = reduce(to);
    return (b >= a ? b - a : kZuTwoPi - a + b) * mMajorRadius;
}

bool ZuImpEllipArc3d::offsetCollapses(double distance, const ZuVector3d& normal,
                                      const ZuTol& tol) const {
    ZuVector3d n = normal;
    if (!n.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
        n.normalize(ZuContext::gTol);
    ZuTol wide = tol;
    wide.setEqualPoint(10.0 * tol.equalPoint());
    const ZuVector3d radial = mMajorRadius * mMajorAxis;
    const ZuVector3d shift = -distance * n.crossProduct(mMinorAxis);
    return ZuPoint3d(radial.x, radial.y, radial.z)
        .isEqualTo(ZuPoint3d(shift.x, shift.y, shift.z), wide);
}

int ZuImpEllipArc3d::isPlanar(ZuImpPlanarEnt& plane, const ZuTol&) const {
    getPlane(plane);
    return 1;
}

int ZuImpEllipArc3d::isPlanar(const ZuTol&) const {
    return 1;
}

double ZuImpEllipArc3d::paramAtLength(double datum, double length, int positiveDirection,
                                      double tol) const {
    if (!isCircular(ZuContext::gTol))
        return ZuImpCurve3d::paramAtLength(datum, length, positiveDirection, tol);
    // The closed form needs no tolerance, but one that cannot serve gets the failure result.
    if (!nmi::usableTol(tol))
        return datum;
    double t = datum;
    // A circle of radius 0 has every parameter at distance 0: the datum, in range.
    if (mMajorRadius != 0.0)
        t = positiveDirection ? datum + length / mMajorRadius : datum - length / mMajorRadius;
    normalizeParam(t);
    return t;
}

int ZuImpEllipArc3d::isInside(const ZuPoint3d& p, const ZuTol& tol) const {
    ZuImpPlanarEnt plane;
    getPlane(plane);
    const ZuPoint2d xy = plane.paramOf(p, tol);
    const double x = xy.x / mMajorRadius, y = xy.y / mMinorRadius;
    // On or outside the full ellipse, with no tolerance; a value that is no number (a radius
    // of 0) has no inside either.
    if (!(x * x + y * y < 1.0))
        return 0;
    ZuImpEllipArc3d whole(*this);
    whole.setAngles(0.0, kZuTwoPi);
    ZuPoint2d uv;
    double t = 0.0;
    return plane.isOn(p, uv, tol) && !whole.isOn(p, t, tol) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Bound block

namespace {

const double kBlockSwell = 1e-8;

// The offset from the centre to the point of the full ellipse O + cos f A + sin f B where the
// coordinate along m is least: (cos f, sin f) = -(m . A, m . B) / h. Zero when m is at right
// angles to the ellipse's plane.
ZuVector3d leastAlong(const ZuVector3d& m, const ZuVector3d& a, const ZuVector3d& b) {
    const double x = m.dotProduct(b), y = -m.dotProduct(a);
    const double h = std::sqrt(x * x + y * y);
    if (!(h > 0.0))
        return ZuVector3d::kIdentity;
    return (y / h) * a - (x / h) * b;
}

} // namespace

ZuImpBoundBlock3d ZuImpEllipArc3d::boundBlock(int, const ZuImpInterval& range, int oriented) const {
    const ZuVector3d a = mMajorRadius * mMajorAxis, b = mMinorRadius * mMinorAxis;
    const ZuVector3d n = mMajorAxis.crossProduct(mMinorAxis);
    // The block is taken with the requested range on the arc, which hears it; the range is
    // put back exactly as it was.
    ZuImpEllipArc3d& self = const_cast<ZuImpEllipArc3d&>(*this);
    const double savedStart = mStartParam, savedEnd = mEndParam;
    self.setInterval(range, 1);
    const ZuPoint3d s = startPoint(), e = endPoint();
    const ZuTol& gTol = ZuContext::gTol;
    ZuImpBoundBlock3d block;
    Zu::EntityId kind = Zu::kEntity3d;
    // A range of a whole turn or more holds the full ellipse, closed or not.
    const bool whole = isClosed(gTol) || mEndParam - mStartParam >= kZuTwoPi;
    if (isDegenerate(kind, gTol)) {
        if (oriented)
            block.set(mCenter - a - b, 2.0 * a, 2.0 * b, ZuVector3d::kIdentity);
        else
            block.set(s, e);
    } else if (!oriented) {
        ZuPoint3d lo = s, hi = s;
        for (unsigned int i = 0; i < 3; ++i) {
            lo[i] = std::fmin(lo[i], e[i]);
            hi[i] = std::fmax(hi[i], e[i]);
        }
        const ZuVector3d axes[3] = {ZuVector3d::kXAxis, ZuVector3d::kYAxis, ZuVector3d::kZAxis};
        for (unsigned int i = 0; i < 3; ++i) {
            // An arc at right angles to the axis keeps its coordinate there.
            if (n.isParallelTo(axes[i], gTol))
                continue;
            const ZuVector3d w = leastAlong(axes[i], a, b);
            for (const ZuPoint3d& x : {mCenter + w, mCenter - w}) {
                if (!isWithinBounds(x, gTol))
                    continue;
                lo[i] = std::fmin(lo[i], x[i]);
                hi[i] = std::fmax(hi[i], x[i]);
            }
        }
        block.set(lo, hi);
    } else if (whole) {
        block.set(mCenter - a - b, 2.0 * a, 2.0 * b, ZuVector3d::kIdentity);
    } else {
        const ZuVector3d chord = e - s;
        const ZuVector3d across = chord.crossProduct(n);
        if (across.lengthSqrd() <= gTol.equalVector() * gTol.equalVector()) {
            // Too short a chord to lay the block along.
            block.set(s, e);
        } else {
            // The arc lies on the side of the chord that `across` points to: its farthest
            // point there has the greatest coordinate along it. A point on the other side
            // counts only within tolerance of an end, where it adds no width.
            const ZuVector3d w = leastAlong(across.normal(gTol), a, b);
            ZuPoint3d q = evalPoint(0.5 * (mStartParam + mEndParam));
            if (isWithinBounds(mCenter - w, gTol))
                q = mCenter - w;
            else if (isWithinBounds(mCenter + w, gTol))
                q = mCenter + w;
            const ZuImpLinearEnt3d atChord(s, chord, 0, 0), atFarthest(q, chord, 0, 0);
            // The extremes along the chord, least first.
            const ZuVector3d w2 = leastAlong(chord, a, b);
            const ZuPoint3d p1 = mCenter + w2, p2 = mCenter - w2;
            const ZuPoint3d f1 = isWithinBounds(p1, gTol) ? atChord.closestPointTo(p1, gTol) : s;
            const ZuPoint3d f2 = isWithinBounds(p2, gTol) ? atChord.closestPointTo(p2, gTol) : e;
            const ZuPoint3d g = atFarthest.closestPointTo(f1, gTol);
            block.set(f1, f2 - f1, g - f1, ZuVector3d::kIdentity);
        }
    }
    self.mStartParam = savedStart;
    self.mEndParam = savedEnd;
    self.notifySetInterval();
    block.swell(kBlockSwell);
    return block;
}
