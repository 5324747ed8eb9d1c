// NURBS curves made from other curves (arcs, lines, polylines, composites, any curve), and the
// standard shapes: unit arcs, the two-tangent and Hermite cubics, derivative curves.

#include <cmath>
#include <initializer_list>
#include <limits>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpFitData3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "foundation/ZuReserve.h"
#include "numeric/NmFinite.h"
#include "splines/ZuNurbCurveUtil.h"

namespace {

const double kPi = 3.141592653589793;
const double kHalfPi = 1.5707963267948966;
const double kThreeHalvesPi = 4.71238898038469;

// The linear entity with each open side closed one parameter unit from the other side, both
// open giving [0, 1]; the copy announces its new interval.
void boundLine(ZuImpLinearEnt3d& line) {
    // A line bounded below only at 5 becomes [5, 6] and one bounded above only at 5 becomes [4,
    // 5]. The range is written into the entity passed in, which is why the constructor below hands
    // over a copy and not its source.
    ZuImpInterval range;
    line.getInterval(range, 0, 0);
    const bool below = range.isBoundedBelow();
    const bool above = range.isBoundedAbove();
    if (below && above)
        return;
    double lo = 0.0;
    double hi = 1.0;
    if (below) {
        lo = range.lowerBound();
        hi = lo + 1.0;
    } else if (above) {
        hi = range.upperBound();
        lo = hi - 1.0;
    }
    line.setInterval(ZuImpInterval(lo, hi, range.tolerance()), 1);
}

} // namespace

// Solves s t0 + u t1 = p1 - p0, which places the crossing of the end tangents at p0 + s t0 = p1 -
// u t1, and reduces the pair to one handle factor. The smaller value in [0, 1) wins, then the
// smallest above 1. Failing both, two negative values give -1 and anything else gives 1. So (0.5,
// 0.8) gives 0.5, (-0.2, 2) gives 2 and (-1, -3) gives -1.
double zuiTangentLinesParam(const ZuPoint3d& p1, const ZuVector3d& t0, const ZuPoint3d& p0,
                            const ZuVector3d& t1) {
    NmMatrix m(3, 2);
    NmVector b(3);
    if (m.rowDim() != 3 || m.colDim() != 2 || b.dim() != 3)
        return 1.0;
    const ZuVector3d d = p1 - p0;
    const double cols[2][3] = {{t0.x, t0.y, t0.z}, {t1.x, t1.y, t1.z}};
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = cols[0][r];
        m(r, 1) = cols[1][r];
    }
    b[0] = d.x;
    b[1] = d.y;
    b[2] = d.z;
    m.force(b, 1e-12);
    // A solve that could not be made leaves the right-hand side of three entries.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With NaN in both places every range test below is false, so an unsolved system ends in the
    // neutral answer 1.
    const double s = b.dim() == 2 ? b[0] : nan;
    const double u = b.dim() == 2 ? b[1] : nan;
    double inside = nan;
    // The negated comparison lets the first value that qualifies replace the NaN start, since NaN
    // <= v is false; after that only a smaller value replaces it.
    for (double v : {s, u})
        if (v >= 0.0 && v <= 1.0 && !(inside <= v))
            inside = v;
    // A value of exactly 1 does not return here: a partner above 1 is preferred, and without one
    // the last line returns 1 anyway.
    if (inside < 1.0)
        return inside;
    double beyond = nan;
    for (double v : {s, u})
        if (v > 1.0 && !(beyond <= v))
            beyond = v;
    if (beyond > 1.0)
        return beyond;
    return s < 0.0 && u < 0.0 ? -1.0 : 1.0;
}

// ---------------------------------------------------------------------------------------------
// Unit arcs and arcs

// Pieces of equal angle 2h: control points 0, 2, 4, ... on the circle with weight 1, each one
// between them where the end tangents of its piece cross, with weight cos h.
ZuImpNurbCurve3d& ZuImpNurbCurve3d::setToUnitArc(double start, double end) {
    // The negated tests also turn away NaN. A span below 4 pi split into four pieces keeps h below
    // pi / 2, so cos h, and with it each middle weight, stays positive.
    const double span = end - start;
    if (!std::isfinite(start) || !std::isfinite(end) || !(span >= 0.0) || !(span < 4.0 * kPi))
        return *this;
    // No piece of an arc up to a full turn exceeds a quarter circle. A half circle from 0 gives s
    // = 2, five control points and the eight knots 0, 0, 0, pi/2, pi/2, pi, pi, pi.
    const int s = span <= kHalfPi ? 1 : span <= kPi ? 2 : span <= kThreeHalvesPi ? 3 : 4;
    const int count = 2 * s + 1;
    // Room is obtained before the old definition is cleared, so a refusal leaves the curve's knots
    // and points in place.
    if (!zuiReserve(mKnots, 2 * s + 4) || !zuiReserve(mControlPoints, count) ||
        !zuiReserve(mWeights, count))
        return *this;
    clearDefinition();
    for (int i = 0; i < 3; ++i)
        mKnots.append(start);
    for (int j = 1; j < s; ++j) {
        // The doubled inner knot makes the degree 2 curve pass through the control point shared by
        // two neighbouring pieces.
        const double k = start + j * span / s;
        mKnots.append(k);
        mKnots.append(k);
    }
    for (int i = 0; i < 3; ++i)
        mKnots.append(end);
    const double h = span / (2 * s);
    const double w = std::cos(h);
    const double t = std::tan(h);
    const double c0 = std::cos(start);
    const double s0 = std::sin(start);
    mControlPoints.append(ZuPoint3d(c0, s0, 0.0));
    mWeights.append(1.0);
    // Rational points are stored multiplied by their weight. For a quarter piece from angle 0, w
    // is about 0.7071 and t is 1, so the tangent crossing (1, 1) is stored as about (0.7071,
    // 0.7071).
    mControlPoints.append(ZuPoint3d(w * (c0 - s0 * t), w * (s0 + c0 * t), 0.0));
    mWeights.append(w);
    const double cr = std::cos(span / s);
    const double sr = std::sin(span / s);
    // Each point is the one two places back turned by the angle of one piece, so circle points
    // follow circle points and crossings follow crossings. The weights repeat with the same step,
    // and the stored products stay consistent because a rotation is linear.
    for (int j = 2; j < count; ++j) {
        const ZuPoint3d q = mControlPoints[j - 2];
        mControlPoints.append(ZuPoint3d(q.x * cr - q.y * sr, q.x * sr + q.y * cr, 0.0));
        mWeights.append(mWeights[j - 2]);
    }
    mDegree = 2;
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve2d);
    mFlags = kSplineRational;
    mEvalMode = 0;
    freeCurrentStorage();
    // Fit data left from an earlier shape would not describe the arc.
    delete mFitData;
    mFitData = nullptr;
    return *this;
}

ZuImpNurbCurve3d::ZuImpNurbCurve3d(const ZuImpEllipArc3d& arc)
    : mDegree(2), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    ZuImpInterval range;
    arc.getInterval(range, 0, 0);
    // The offset turns the arc's parameters into angles from its major axis. The knots hold these
    // angles, not the arc's own bounds: a range of [0, 1] with an offset of 2 gives knots from 2
    // to 3.
    const double offset = arc.paramOffset();
    setToUnitArc(range.lowerBound() + offset, range.upperBound() + offset);
    // A refused arc has appended no knots, so there is nothing to place and the curve stays empty.
    if (mKnots.length() == 0)
        return;
    // The unit circle's (cos a, sin a) goes to centre + R cos a U + r sin a V.
    ZuMatrix3d m;
    // Scaling the two axes by their radii turns the circle into the ellipse. The map is affine, so
    // moving the control points gives the exact curve without refitting.
    m.setCoordSystem(arc.center(), arc.majorAxis() * arc.majorRadius(),
                     arc.minorAxis() * arc.minorRadius(),
                     arc.majorAxis().crossProduct(arc.minorAxis()));
    transformBy(m);
    setNaturalInterval();
}

// ---------------------------------------------------------------------------------------------
// Lines and polylines

ZuImpNurbCurve3d::ZuImpNurbCurve3d(const ZuImpLinearEnt3d& line)
    : mDegree(1), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    ZuImpLinearEnt3d bounded(line);
    boundLine(bounded);
    const ZuPoint3d a = bounded.startPoint();
    const ZuPoint3d b = bounded.endPoint();
    // The end knot is the distance between the end points, so the parameter measures length
    // whatever the line's own range was: from (0, 0, 0) to (3, 4, 0) the knots are 0, 0, 5, 5.
    const double length = a.distanceTo(b);
    if (!zuiReserve(mKnots, 4) || !zuiReserve(mControlPoints, 2))
        return;
    for (double k : {0.0, 0.0, length, length})
        mKnots.append(k);
    mControlPoints.append(a);
    mControlPoints.append(b);
    setNaturalInterval();
}

ZuImpNurbCurve3d::ZuImpNurbCurve3d(const ZuImpPolyline3d& polyline)
    : mDegree(1), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    const ZuKnotVector& k = polyline.knots();
    // Only the vertices that have a knot take part, as in the polyline's own evaluation.
    const int n =
        polyline.numControlPoints() < k.length() ? polyline.numControlPoints() : k.length();
    if (n < 2)
        return;
    // Equal neighbours are allowed; a falling or non-finite knot leaves the curve empty.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(k[i]) || (i > 0 && k[i] < k[i - 1]))
            return;
    if (!zuiReserve(mKnots, n + 2) || !zuiReserve(mControlPoints, n))
        return;
    mKnots.setTolerance(k.tolerance());
    // Degree 1 needs n + 2 knots for n points, so the first and last are doubled: 0, 1, 3 becomes
    // 0, 0, 1, 3, 3 and each vertex keeps its parameter.
    mKnots.append(k[0]);
    for (int i = 0; i < n; ++i) {
        mKnots.append(k[i]);
        mControlPoints.append(polyline.controlPointAt(i));
    }
    mKnots.append(k[n - 1]);
    setNaturalInterval();
}

// ---------------------------------------------------------------------------------------------
// Any curve

ZuImpNurbCurve3d::ZuImpNurbCurve3d(const ZuImpCurve3d& curve, double tol)
    : mDegree(3), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    convertFrom(curve, tol, false);
    // The copies and conversions may carry the served code of their source.
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
}

// Chooses the exact construction where the kind of curve has one and otherwise fits a cubic within
// tol. With keepInterval set, a copied NURBS curve keeps the interval of its source; the other
// branches end on the natural interval.
void ZuImpNurbCurve3d::convertFrom(const ZuImpCurve3d& curve, double tol, bool keepInterval) {
    if (curve.isKindOf(Zu::kCompositeCurve3d, 0)) {
        // Member by member, each appended to the curve so far; where two members do not meet
        // the curve keeps a knot of full multiplicity there.
        WyArray<void*> members;
        static_cast<const ZuImpCompositeCurve3d&>(curve).getCurveList(members);
        for (int i = 0; i < members.length(); ++i) {
            const ZuImpCurve3d& member = *static_cast<const ZuImpCurve3d*>(members[i]);
            if (i == 0) {
                // The first member is converted straight into this curve, and later ones are built
                // apart and appended. Intervals are kept so that a trimmed NURBS member still
                // carries its trim when it is appended.
                convertFrom(member, tol, true);
                continue;
            }
            ZuImpNurbCurve3d* piece = new ZuImpNurbCurve3d(1, 0);
            if (piece)
                piece->convertFrom(member, tol, true);
            // One member that fails empties the whole result, so a caller gets no curve with a
            // part silently left out. The test on this curve also covers a failed first member.
            if (!piece || !piece->hasUsableDefinition() || !hasUsableDefinition() ||
                !appendCurve(*piece, nullptr)) {
                delete piece;
                clearDefinition();
                break;
            }
            delete piece;
        }
        // Fit data copied from the first member would describe that member alone, not the joined
        // curve.
        delete mFitData;
        mFitData = nullptr;
        freeCurrentStorage();
        setNaturalInterval();
        return;
    }
    if (curve.isKindOf(Zu::kPolyline3d, 0)) {
        *this = ZuImpNurbCurve3d(static_cast<const ZuImpPolyline3d&>(curve));
    } else if (curve.isKindOf(Zu::kLinearEnt3d, 0)) {
        *this = ZuImpNurbCurve3d(static_cast<const ZuImpLinearEnt3d&>(curve));
    } else if (curve.isKindOf(Zu::kEllipArc3d, 0)) {
        *this = ZuImpNurbCurve3d(static_cast<const ZuImpEllipArc3d&>(curve));
    } else if (curve.isKindOf(Zu::kNurbCurve3d, 0) &&
               static_cast<const ZuImpNurbCurve3d&>(curve).mDegree <= 3) {
        *this = static_cast<const ZuImpNurbCurve3d&>(curve);
        if (keepInterval)
            return;
    } else {
        // Reached also by NURBS curves above degree 3, which are approximated by a cubic. Clearing
        // comes before the tolerance test, so an unusable tol leaves an empty curve.
        clearDefinition();
        delete mFitData;
        mFitData = nullptr;
        mDegree = 3;
        mFlags = 0;
        mEvalMode = 0;
        if (!nmi::usableTol(tol))
            return;
        // The fit data exists only while regenerate runs. It is removed afterwards, so the result
        // stands on its knots and points alone.
        mFitData = new ZuImpFitData3d(curve, tol);
        regenerate();
        delete mFitData;
        mFitData = nullptr;
        freeCurrentStorage();
    }
    setNaturalInterval();
}

// ---------------------------------------------------------------------------------------------
// Cubics

ZuImpNurbCurve3d::ZuImpNurbCurve3d(ZuPoint3d p0, ZuVector3d t0, ZuPoint3d p1, ZuVector3d t1,
                                   double a, double b)
    : mDegree(3), mWeights(), mFitData(nullptr), mEvalMode(0), mEvalData(nullptr) {
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve3d);
    if (!(a < b) || !std::isfinite(a) || !std::isfinite(b) || !zuiReserve(mKnots, 8) ||
        !zuiReserve(mControlPoints, 4))
        return;
    const double s = zuiTangentLinesParam(p1, t0, p0, t1);
    // The handles are 0.64 of the way to the tangent crossing for s = 1. From (0, 0) along (1, 0)
    // to (1, 1) along (0, 1), s is 1 and the inner points are (0.64, 0) and (1, 0.36). Tangents
    // whose parameters are both negative get the fixed factor 4.
    const double f = s < 0.0 ? 4.0 : 0.64 * s;
    for (double k : {a, a, a, a, b, b, b, b})
        mKnots.append(k);
    mControlPoints.append(p0);
    mControlPoints.append(p0 + t0 * f);
    mControlPoints.append(p1 - t1 * f);
    mControlPoints.append(p1);
    setNaturalInterval();
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::setToHermiteCubic(const ZuPoint3d& p0, const ZuPoint3d& p1,
                                                      const ZuVector3d& d0, const ZuVector3d& d1,
                                                      double a, double b) {
    if (!(a < b) || !std::isfinite(a) || !std::isfinite(b))
        return *this;
    // Everything is built in locals first, so a refusal changes nothing and p0 or p1 may refer to
    // this curve's own points.
    ZuKnotVector knots(mKnots.tolerance());
    WyArray<ZuPoint3d> points;
    if (!zuiReserve(knots, 8) || !zuiReserve(points, 4))
        return *this;
    for (double k : {a, a, a, a, b, b, b, b})
        knots.append(k);
    // A cubic on [a, b] starts with derivative 3 (P1 - P0) / (b - a), so each handle is the end
    // derivative times a third of the range. On [0, 6] a derivative of (1, 0, 0) gives a handle of
    // length 2.
    const double third = (b - a) / 3.0;
    points.append(p0);
    points.append(p0 + d0 * third);
    points.append(p1 - d1 * third);
    points.append(p1);
    if (!takeDefinition(3, knots, points, 0))
        return *this;
    delete mFitData;
    mFitData = nullptr;
    notifyModified();
    return *this;
}

// Takes over a non-rational definition: the weights are emptied, so flags must not carry
// kSplineRational. The change is not announced here; callers call notifyModified when their own
// updates are done.
bool ZuImpNurbCurve3d::takeDefinition(int degree, const ZuKnotVector& knots,
                                      const WyArray<ZuPoint3d>& points, std::uint16_t flags) {
    // Both reservations come before the first change, so false means the old definition still
    // stands.
    if (!zuiReserve(mKnots, knots.length()) || !zuiReserve(mControlPoints, points.length()))
        return false;
    freeCurrentStorage();
    mDegree = degree;
    mKnots = knots;
    mControlPoints = points;
    mWeights.setLogicalLength(0);
    mFlags = flags;
    mEvalMode = 0;
    setEntityType(*this, Zu::kNurbCurve3d, Zu::kNurbCurve2d);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Derivative curves

// Control points are differenced as stored: on a polynomial curve these are the Cartesian
// points, and the difference quotients are the derivative's control points on the inner knots.
void ZuImpNurbCurve3d::getDerivativeCurve(int n, ZuImpNurbCurve3d& out) const {
    if (n < 0)
        return;
    if (n == 0) {
        out = *this;
        return;
    }
    // Rational points are stored multiplied by their weights, and their plain differences would
    // not give the derivative. In this case, as for an unusable curve, out is left as it was.
    if ((mFlags & kSplineRational) || !hasUsableDefinition())
        return;
    if (n > mDegree) {
        const ZuImpNurbCurve3d unit;
        if (out.takeDefinition(1, unit.mKnots, unit.mControlPoints, 0)) {
            out.mInterval = unit.mInterval;
            out.notifyModified();
        }
        return;
    }
    // Higher orders are taken one at a time: the third derivative of a cubic passes through
    // degrees 2 and 1 to degree 0. The second step runs only if the first curve has the degree one
    // lower.
    if (n > 1) {
        ZuImpNurbCurve3d first(1, 0);
        getDerivativeCurve(1, first);
        if (first.mDegree == mDegree - 1)
            first.getDerivativeCurve(n - 1, out);
        return;
    }
    const int p = mDegree;
    const int m = mControlPoints.length();
    const ZuPoint3d* P = mControlPoints.asArrayPtr();
    const double* k = mKnots.asArrayPtr();
    const bool periodic = (mFlags & kSplinePeriodic) != 0;
    ZuKnotVector knots(mKnots.tolerance());
    WyArray<ZuPoint3d> Q;
    if (!zuiReserve(knots, mKnots.length()) || !zuiReserve(Q, m))
        return;
    // A knot gap of zero (a break of full multiplicity) carries no derivative: zero.
    auto quotient = [p](const ZuVector3d& d, double gap) {
        return gap != 0.0 ? d * (p / gap) : ZuVector3d();
    };
    if (periodic) {
        knots = mKnots;
        // The point list is a closed loop, so the first difference reaches back to the last point
        // and the count stays m.
        Q.append(ZuPoint3d::kOrigin + quotient(P[0] - P[m - 1], k[p] - k[0]));
        for (int i = 1; i < m; ++i) {
            // Past the last knot the gap wraps round by adding the period k[m] - k[0]. For p = 3,
            // m = 5 and knots 0 to 5, i = 4 gives k[2] - k[0] + k[5] - k[4] = 3, the same gap as
            // elsewhere on these even knots.
            const double g = i + p <= m ? k[i + p] - k[i] : k[i + p - m] - k[0] + k[m] - k[i];
            Q.append(ZuPoint3d::kOrigin + quotient(P[i] - P[i - 1], g));
        }
    } else {
        // Dropping one knot at each end matches one degree and one point fewer. On knots 0, 0, 0,
        // 0, 6, 6, 6, 6 the first quotient is (P[1] - P[0]) * 3 / 6, so a first handle of length 2
        // gives back a derivative of length 1.
        for (int i = 1; i + 1 < mKnots.length(); ++i)
            knots.append(k[i]);
        for (int i = 0; i + 1 < m; ++i)
            Q.append(ZuPoint3d::kOrigin + quotient(P[i + 1] - P[i], k[i + p + 1] - k[i + 1]));
    }
    // The lists are counted before out is touched, so one that came out short leaves out
    // unchanged.
    if (knots.length() != (periodic ? mKnots.length() : mKnots.length() - 2) ||
        Q.length() != (periodic ? m : m - 1))
        return;
    if (!out.takeDefinition(p - 1, knots, Q, periodic ? kSplinePeriodic : 0))
        return;
    // The derivative runs over the same parameters as the curve, so a trimmed interval carries
    // over as it is.
    out.mInterval = mInterval;
    out.notifyModified();
}
