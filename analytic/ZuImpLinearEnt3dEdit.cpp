// Straight curves made from others or changed in place: splitting, projection, moving an end,
// merging a collinear piece, joining, and the tangent segments to curves.

#include "ZuImpLinearEnt3d.h"

#include <cmath>
#include <cstdlib>

#include "NmMatrix.h"
#include "NmVector.h"
#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuLinkName.h"
#include "ZuTol.h"
#include "analytic/ZuUsableTol.h"
#include "kernel/ZuCurveChordWalker.h"
#include "kernel/ZuStatics.h"

namespace {

// The 2D twin of a 3D linear code.
Zu::EntityId code2d(Zu::EntityId code3d) {
    return static_cast<Zu::EntityId>(code3d - 1);
}

// The cross product of the x and y parts: the tangent constructions work in the XY plane.
double cross2d(const ZuVector3d& a, const ZuVector3d& b) {
    return a.x * b.y - a.y * b.x;
}

const int kTangentSteps = 44;
// The inset from a tangent break at which a span's end is tested.
const double kBreakInset = 1e-10;

} // namespace

// ---------------------------------------------------------------------------------------------
// Splitting and projection

void ZuImpLinearEnt3d::getSplitCurves(double t, ZuImpCurve3d*& piece1,
                                      ZuImpCurve3d*& piece2) const {
    piece1 = nullptr;
    piece2 = nullptr;
    // A parameter that is no number names no point to split at.
    if (std::isnan(t))
        return;
    const int below = mInterval.isBoundedBelow(), above = mInterval.isBoundedAbove();
    const ZuPoint3d q = evalPoint(t);
    ZuPoint3d s, e;
    ZuImpInterval iv;
    getInterval(iv, s, e);
    if (below && (t < mInterval.lowerBound() || s.isEqualTo(q, ZuContext::gTol)))
        return;
    if (above && (t > mInterval.upperBound() || e.isEqualTo(q, ZuContext::gTol)))
        return;
    // Both pieces are made before either is handed out, so a failed allocation gives none.
    ZuImpLinearEnt3d* first =
        below ? new ZuImpLinearEnt3d(s, q, 1, 1) : new ZuImpLinearEnt3d(q, -mDirection, 1, 0);
    ZuImpLinearEnt3d* second =
        above ? new ZuImpLinearEnt3d(q, e, 1, 1) : new ZuImpLinearEnt3d(q, mDirection, 1, 0);
    if (!first || !second) {
        delete first;
        delete second;
        return;
    }
    if (!below)
        first->reverseParam();
    setEntityType(*first, first->type(1), code2d(first->type(1)));
    setEntityType(*second, second->type(1), code2d(second->type(1)));
    piece1 = first;
    piece2 = second;
}

ZuImpEntity3d* ZuImpLinearEnt3d::project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                         const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return nullptr;
    const ZuVector3d n = plane.normal();
    const double vn = dir.dotProduct(n);
    // A direction along the plane (or none) carries no point onto it.
    if (!(std::fabs(vn) > tol.equalVector() * dir.length()))
        return nullptr;
    const ZuPoint3d p = mPoint + ((plane.pointOnPlane() - mPoint).dotProduct(n) / vn) * dir;
    // Seen along its own direction the entity is one point.
    const ZuImpLinearEnt3d along(p, dir, 0, 0);
    if (isParallelTo(along, tol))
        return new ZuImpPosition3d(p);
    const ZuVector3d d = mDirection - (mDirection.dotProduct(n) / vn) * dir;
    ZuImpLinearEnt3d* image =
        new ZuImpLinearEnt3d(p, d, mInterval.isBoundedBelow(), mInterval.isBoundedAbove());
    // The image keeps the parameter of every point, which the way back relies on.
    if (image)
        image->setInterval(mInterval, 0);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Offsets

ZuImpEntity3d* ZuImpLinearEnt3d::exactOffset(double distance, const ZuVector3d& planeNormal,
                                             WyArray<double>* reversalStarts,
                                             WyArray<double>* reversalEnds, Zu::OffsetCrvExtType,
                                             const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return nullptr;
    const bool moves = std::fabs(distance) > tol.equalPoint();
    ZuVector3d w = planeNormal.crossProduct(mDirection);
    // A normal along the direction (or either of them zero) gives no side to move to: a copy
    // left where it is would pass for the offset.
    if (moves && !(w.length() > tol.equalVector() * planeNormal.length() * mDirection.length()))
        return nullptr;
    ZuImpLinearEnt3d* offset = static_cast<ZuImpLinearEnt3d*>(copy());
    if (!offset)
        return nullptr;
    if (moves) {
        const double len = w.length();
        if (len > ZuContext::gTol.equalVector())
            w /= len;
        offset->translateBy(distance * w);
    }
    // The offset hears its base; a library constant, which never changes, is not linked.
    if (!zuiIsLibraryConstant(*this) && !offset->createLink(*this, kLinkOffsetBase)) {
        delete offset;
        return nullptr;
    }
    // A straight curve's offset never runs against it.
    if (reversalStarts && reversalEnds) {
        reversalStarts->setLogicalLength(0);
        reversalEnds->setLogicalLength(0);
    }
    return offset;
}

// ---------------------------------------------------------------------------------------------
// Editing

int ZuImpLinearEnt3d::tweak(int moveStart, const ZuPoint3d& p) {
    const ZuPoint3d s = startPoint(), e = endPoint();
    if (moveStart) {
        mPoint = p;
        mDirection = e - p;
    } else {
        mPoint = s;
        mDirection = p - s;
    }
    becomeSegment();
    notifyModified();
    return 1;
}

void ZuImpLinearEnt3d::becomeSegment() {
    mInterval.set(0.0, 1.0);
    const int current = std::abs(static_cast<int>(entityType()));
    if (current != Zu::kLineSeg3d && current != Zu::kLineSeg2d)
        storeCode(Zu::kLineSeg3d);
}

bool ZuImpLinearEnt3d::joinWith(const ZuImpCurve3d& curve, const ZuTol& tol) {
    if (!curve.isKindOf(Zu::kLinearEnt3d, 1))
        return false;
    const ZuImpLinearEnt3d& other = static_cast<const ZuImpLinearEnt3d&>(curve);
    ZuPoint3d s1, e1, s2, e2;
    if (!hasStartPoint(s1) || !hasEndPoint(e1) || !other.hasStartPoint(s2) ||
        !other.hasEndPoint(e2))
        return false;
    if (!isColinearTo(other, tol) || !(mDirection.dotProduct(other.mDirection) > 0.0) ||
        e2.isEqualTo(s1, tol))
        return false;
    // The other piece must start on this one: a piece beyond this end, or one lying wholly
    // before it, would make a segment that loses or invents a stretch.
    if (!isOn(s2, tol))
        return false;
    const ZuPoint3d end =
        (e2 - s1).dotProduct(mDirection) > (e1 - s1).dotProduct(mDirection) ? e2 : e1;
    mPoint = s1;
    mDirection = end - s1;
    becomeSegment();
    notifyModified();
    return true;
}

ZuImpCurve3d* ZuImpLinearEnt3d::join(ZuImpCurve3d* other, const ZuTol& tol) const {
    ZuPoint3d s, e;
    if (!other || !mInterval.isBounded() || !other->hasStartPoint(s) || !other->hasEndPoint(e))
        return nullptr;
    // The working copy lives on the stack: nobody is linked to it.
    ZuImpLinearEnt3d merged(*this);
    if (merged.joinWith(*other, tol))
        return static_cast<ZuImpCurve3d*>(merged.copy());
    if (other->isKindOf(Zu::kCompositeCurve3d, 1)) {
        WyArray<void*> members;
        static_cast<const ZuImpCompositeCurve3d*>(other)->getCurveList(members);
        if (members.length() > 0 &&
            merged.joinWith(*static_cast<const ZuImpCurve3d*>(members[0]), tol)) {
            WyArray<void*> pieces(members.length());
            bool ok = pieces.physicalLength() >= members.length();
            for (int i = 0; ok && i < members.length(); ++i) {
                ZuImpObject* piece =
                    i == 0 ? merged.copy() : static_cast<const ZuImpCurve3d*>(members[i])->copy();
                ok = piece != nullptr;
                if (ok)
                    pieces.append(piece);
            }
            ZuImpCompositeCurve3d* joined = ok ? new ZuImpCompositeCurve3d(pieces, 0) : nullptr;
            // The composite's links keep its members; without it the pieces go.
            for (int i = 0; i < pieces.length(); ++i)
                static_cast<ZuImpCurve3d*>(pieces[i])->deleteIfNotUsed();
            return joined;
        }
    }
    return ZuImpCurve3d::join(other, tol);
}

// ---------------------------------------------------------------------------------------------
// Tangent segments

ZuImpLinearEnt3d::ZuImpLinearEnt3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                   double& param1, double& param2)
    : mPoint(), mDirection(0.0, 0.0, 0.0), mInterval() {
    mInterval.setTolerance(1e-12);
    storeCode(Zu::kLine3d);
    int success;
    set(curve1, curve2, param1, param2, success);
}

ZuImpLinearEnt3d::ZuImpLinearEnt3d(const ZuImpCurve3d& curve, const ZuPoint3d& point, double& param,
                                   int& success)
    : mPoint(), mDirection(0.0, 0.0, 0.0), mInterval() {
    mInterval.setTolerance(1e-12);
    storeCode(Zu::kLine3d);
    set(curve, point, param, success);
}

ZuImpLinearEnt3d& ZuImpLinearEnt3d::set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                        double& param1, double& param2, int& success) {
    becomeSegment();
    notifyModified();
    success = 0;
    ZuImpPointOnCurve3d on1(curve1), on2(curve2);
    NmMatrix jacobian(2, 2);
    NmVector step(2);
    if (jacobian.rowDim() != 2)
        return *this;
    double last = 0.0;
    for (int i = 0; i < kTangentSteps; ++i) {
        const ZuPoint3d c1 = on1.point(param1), c2 = on2.point(param2);
        const ZuVector3d d1 = on1.deriv(1), d2 = on2.deriv(1);
        const ZuVector3d a1 = on1.deriv(2), a2 = on2.deriv(2);
        const ZuVector3d w = c2 - c1;
        mPoint = c1;
        mDirection = w;
        // Both tangents along the chord: D1 x w = D2 x w = 0.
        step[0] = cross2d(d1, w);
        step[1] = cross2d(d2, w);
        // Curves or parameters that give no numbers have no tangent.
        if (!std::isfinite(step[0]) || !std::isfinite(step[1]))
            return *this;
        if (std::fmax(std::fabs(step[0]), std::fabs(step[1])) < 1e-14) {
            success = 1;
            return *this;
        }
        jacobian(0, 0) = cross2d(a1, w);
        jacobian(0, 1) = cross2d(d1, d2);
        jacobian(1, 0) = cross2d(d1, d2);
        jacobian(1, 1) = cross2d(a2, w);
        jacobian.force(step, 1e-14);
        param1 -= step[0];
        param2 -= step[1];
        last = std::fmax(std::fabs(step[0]), std::fabs(step[1]));
    }
    success = last < ZuContext::gTol.equalPoint() ? 1 : 0;
    return *this;
}

namespace {

// The tangency residual of the line from q to the curve's point at s, seen along n: zero where
// that line touches the curve there. onCurve is left at s.
double tangencyResidual(ZuImpPointOnCurve3d& onCurve, double s, const ZuPoint3d& q,
                        const ZuVector3d& n) {
    const ZuPoint3d k = onCurve.point(s);
    return n.dotProduct((q - k).crossProduct(onCurve.deriv(1)));
}

} // namespace

ZuImpLinearEnt3d& ZuImpLinearEnt3d::set(const ZuImpCurve3d& curve, const ZuPoint3d& q,
                                        double& param, int& success) {
    becomeSegment();
    notifyModified();
    const ZuTol& gTol = ZuContext::gTol;
    ZuImpPlanarEnt plane;
    success = curve.isPlanar(plane, gTol);
    if (!success)
        return *this;
    if (!(std::fabs(plane.signedDistanceTo(q)) <= gTol.equalPoint())) {
        success = 0;
        return *this;
    }
    ZuImpInterval interval;
    curve.getInterval(interval, 0, 0);
    const double lo = interval.lowerBound(), hi = interval.upperBound();
    const ZuVector3d n = plane.normal();

    ZuPoint3d min, max;
    curve.boundBlock(3, 1).getMinMaxPoints(min, max);
    const double chordTol = std::fmax(0.001 * (max - min).length(), 1e6 * gTol.equalPoint());
    WyArray<double> breaks;
    curve.getParamsOfC1Discontinuity(breaks, gTol);
    ZuImpPointOnCurve3d onCurve(curve);
    const bool closed = onCurve.point(lo).isEqualTo(onCurve.point(hi), gTol);

    // The start is brought into the interval (by whole periods on a periodic curve): measured
    // from outside, every tangent could seem farther than the first distance to beat.
    double t0 = param;
    double period;
    if (curve.isPeriodic(period, 0) && period > 0.0 && std::isfinite(t0)) {
        t0 = lo + std::fmod(t0 - lo, period);
        if (t0 < lo)
            t0 += period;
    }
    if (!(t0 >= lo))
        t0 = lo;
    if (t0 > hi)
        t0 = hi;

    // The scan: a sign change of the residual over a flat span brackets a tangent point; the
    // candidate nearest to the start wins (round the ends on a closed curve).
    bool found = false, bracketed = false;
    double best = t0, bestDist = hi - lo + 1.0;
    double left = 0.0, right = 0.0, leftSign = 0.0;
    {
        ZuCurveChordWalker walker(onCurve, breaks, lo, hi, chordTol);
        double s0, s1;
        int flag0, flag1;
        if (walker.nextFlatSpan(s0, flag0)) {
            while (walker.nextFlatSpan(s1, flag1)) {
                const double a = flag0 ? s0 + kBreakInset : s0;
                const double b = flag1 ? s1 - kBreakInset : s1;
                if (a < b) {
                    const double r0 = tangencyResidual(onCurve, a, q, n);
                    const double r1 = tangencyResidual(onCurve, b, q, n);
                    // An exact root counts where the curve does not stand still.
                    const auto turns = [&](double at) {
                        return !onCurve.deriv(1, at).isZeroLength(gTol);
                    };
                    bool candidate = true, exact = true;
                    double c = 0.0;
                    if (r0 == 0.0 && turns(s0)) {
                        c = s0;
                    } else if (r1 == 0.0 && turns(s1)) {
                        c = s1;
                    } else if ((r0 < 0.0 && r1 > 0.0) || (r0 > 0.0 && r1 < 0.0)) {
                        c = (r1 * a - r0 * b) / (r1 - r0);
                        exact = false;
                    } else {
                        candidate = false;
                    }
                    if (candidate) {
                        double dist = std::fabs(c - t0);
                        if (closed)
                            dist = std::fmin(dist,
                                             c < t0 ? (c - lo) + (hi - t0) : (hi - c) + (t0 - lo));
                        if (dist < bestDist) {
                            bestDist = dist;
                            best = c;
                            found = true;
                            bracketed = !exact;
                            left = a;
                            right = b;
                            leftSign = r0;
                        }
                    }
                }
                s0 = s1;
                flag0 = flag1;
            }
        }
    }

    if (found && bracketed) {
        NmMatrix normal(2, 2);
        NmVector rhs(2);
        success = 0;
        if (normal.rowDim() != 2)
            return *this;
        double t = best;
        for (int i = 0; i < kTangentSteps; ++i) {
            const ZuPoint3d k = onCurve.point(t);
            const ZuVector3d k1 = onCurve.deriv(1), k2 = onCurve.deriv(2);
            const ZuVector3d toQ = q - k;
            const double r = n.dotProduct(toQ.crossProduct(k1));
            mPoint = k;
            mDirection = toQ;
            param = t;
            if (toQ.length() < gTol.equalPoint()) {
                // The point lies on the curve.
                mDirection = ZuVector3d(0.0, 0.0, 0.0);
                success = 1;
                return *this;
            }
            normal(0, 0) = k1.dotProduct(k1);
            normal(0, 1) = k1.dotProduct(k2);
            normal(1, 0) = k1.dotProduct(k2);
            normal(1, 1) = k2.dotProduct(k2);
            rhs[0] = k1.dotProduct(toQ);
            rhs[1] = k2.dotProduct(toQ);
            normal.force(rhs, 1e-12);
            if (!(std::fabs(rhs[0]) >= 1e-12))
                return *this;
            if (toQ.isParallelTo(k1, gTol)) {
                success = 1;
                mPoint = q;
                mDirection = k - q;
                return *this;
            }
            if (r < 0.0) {
                if (leftSign < 0.0) {
                    left = t;
                    leftSign = r;
                } else {
                    right = t;
                }
            } else {
                if (leftSign > 0.0) {
                    left = t;
                    leftSign = r;
                } else {
                    right = t;
                }
            }
            t += rhs[1] / rhs[0];
            if (!(t >= left && t <= right))
                t = 0.5 * (left + right);
        }
        return *this;
    }

    // An exact root, or no candidate at all: the start itself is examined.
    const double s = best;
    const ZuPoint3d k = onCurve.point(s);
    const ZuVector3d k1 = onCurve.deriv(1);
    mPoint = k;
    mDirection = q - k;
    if (mDirection.length() < gTol.equalPoint()) {
        mDirection = ZuVector3d(0.0, 0.0, 0.0);
        success = 1;
    } else if (k1.isZeroLength(gTol)) {
        success = 0;
    } else if ((q - k).isParallelTo(k1, gTol)) {
        success = 1;
        param = s;
        mPoint = q;
        mDirection = k - q;
    } else {
        success = 0;
    }
    return *this;
}
