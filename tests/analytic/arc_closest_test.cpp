#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "support/CountingHooks.h"
#include "support/TestCurves.h"

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const ZuVector3d kU = ZuVector3d(2, 1, -2) / 3.0;
const ZuVector3d kV = ZuVector3d(1, 2, 2) / 3.0;
const ZuVector3d kN = kU.crossProduct(kV);

ZuTol pointTol(double equalPoint) {
    ZuTol t;
    t.setEqualPoint(equalPoint);
    return t;
}

// An arc over [start, end] whose parameters are shifted by offset (the points stay those of the
// angles start + offset ... ), as the arc's setters build it.
ZuImpEllipArc3d makeArc(const ZuPoint3d& o, const ZuVector3d& u, const ZuVector3d& v, double R,
                        double r, double start, double end, double offset) {
    ZuImpEllipArc3d a(o, u, v, R, r, start + offset, end + offset);
    a.setParamOffset(offset);
    return a;
}

double startParam(const ZuImpEllipArc3d& a) {
    return a.startAngle() - a.paramOffset();
}
double endParam(const ZuImpEllipArc3d& a) {
    return a.endAngle() - a.paramOffset();
}

// The least value of f over [s, e] by brute force: f sampled at n + 1 equal steps (the last at e),
// every sampled well (the ends included) refined by golden section on its two neighbouring steps.
template <class F> double bruteMinimum(F f, double s, double e, int n) {
    const double h = (e - s) / n;
    std::vector<double> v(n + 1);
    for (int i = 0; i <= n; ++i)
        v[i] = f(i == n ? e : s + i * h);
    double best = std::fmin(v[0], v[n]);
    for (int i = 0; i <= n; ++i) {
        if ((i > 0 && v[i] > v[i - 1]) || (i < n && v[i] > v[i + 1]))
            continue;
        double lo = s + std::max(0, i - 1) * h, hi = std::min(e, s + std::min(n, i + 1) * h);
        const double g = 0.6180339887498949;
        double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        double f1 = f(x1), f2 = f(x2);
        for (int k = 0; k < 90; ++k) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - g * (hi - lo);
                f1 = f(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + g * (hi - lo);
                f2 = f(x2);
            }
        }
        best = std::fmin(best, std::fmin(f1, f2));
    }
    return best;
}

// The least distance from p to the arc by brute force over the arc's own points.
double bruteDistance(const ZuImpEllipArc3d& a, const ZuPoint3d& p, int samples = 3000) {
    return bruteMinimum([&](double t) { return p.distanceTo(a.evalPoint(t)); }, startParam(a),
                        endParam(a), samples);
}

// A point given by its coordinates in the arc's frame (x along U, y along V, z along U x V).
ZuPoint3d framePoint(const ZuImpEllipArc3d& a, double x, double y, double z) {
    return a.center() + x * a.majorAxis() + y * a.minorAxis() + z * a.normal();
}

struct ArcCase {
    const char* name;
    ZuImpEllipArc3d arc;
};

std::vector<ArcCase> arcCases() {
    const ZuPoint3d o(1.5, -2.0, 0.75);
    return {
        {"full ellipse", makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0,
                                 1.0, 0.0, kTwoPi, 0.0)},
        {"tilted, minor radius larger, offset", makeArc(o, kU, kV, 1.0, 2.5, 0.0, kTwoPi, 0.7)},
        {"bounded arc", makeArc(o, kU, kV, 4.0, 1.5, 0.3, 2.2, 0.0)},
        {"arc across a whole turn", makeArc(o, kV, kU, 2.0, 0.6, 5.5, 7.5, -1.1)},
        {"lower half", makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0,
                               1.0, kPi, kTwoPi, 0.0)},
        {"circular arc", makeArc(o, kU, kV, 1.7, 1.7, 1.0, 4.0, 0.2)},
        {"nearly a circle", makeArc(o, kU, kV, 1.0, 1.0 - 1e-7, 0.0, kTwoPi, 0.0)},
        {"flat ellipse", makeArc(o, kU, kV, 5.0, 0.05, 0.0, kTwoPi, 0.3)},
        {"more than a turn", makeArc(o, kU, kV, 2.0, 1.0, 0.0, 9.0, 0.0)},
        {"short arc near a vertex", makeArc(o, kU, kV, 3.0, 2.0, -0.2, 0.25, 0.0)},
    };
}

// The query points of one arc: seeded random points about it (in and off its plane), the
// centre, points on both axes, points about the evolute's four cusps and on the evolute.
std::vector<ZuPoint3d> queryPoints(const ZuImpEllipArc3d& arc, unsigned seed) {
    const double R = arc.majorRadius(), r = arc.minorRadius();
    const double big = std::fmax(R, r);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> box(-2.0 * big, 2.0 * big);
    std::uniform_real_distribution<double> lift(-1.0, 1.0);
    std::vector<ZuPoint3d> pts;
    for (int i = 0; i < 300; ++i)
        pts.push_back(framePoint(arc, box(gen), box(gen), i % 3 == 0 ? lift(gen) : 0.0));
    pts.push_back(arc.center());
    pts.push_back(framePoint(arc, 0, 0, 0.8));
    for (int i = 0; i < 20; ++i) {
        const double w = box(gen);
        pts.push_back(framePoint(arc, w, 0, 0));
        pts.push_back(framePoint(arc, 0, w, 0));
        pts.push_back(framePoint(arc, w, 0, lift(gen)));
        pts.push_back(framePoint(arc, 0, w, lift(gen)));
    }
    // The cusps lie on the major axis at (R^2 - r^2) / R and on the minor axis at
    // (R^2 - r^2) / r (the axes exchanged when r > R).
    const double cuspU = (R * R - r * r) / R, cuspV = (r * r - R * R) / r;
    const double shifts[] = {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 1e-6, -1e-6, 1e-3, -1e-3};
    for (double f : shifts) {
        for (double side : {1.0, -1.0}) {
            pts.push_back(framePoint(arc, side * cuspU * (1 + f), 0, 0));
            pts.push_back(framePoint(arc, 0, side * cuspV * (1 + f), 0));
            pts.push_back(framePoint(arc, side * cuspU * (1 + f), 1e-7 * big, 0));
            pts.push_back(framePoint(arc, 1e-7 * big, side * cuspV * (1 + f), 0));
            pts.push_back(framePoint(arc, side * cuspU + f, f, 0));
        }
    }
    for (int i = 0; i < 40; ++i) {
        const double t = 0.05 + i * kTwoPi / 40;
        const double c = std::cos(t), s = std::sin(t);
        const double f = shifts[i % 9];
        pts.push_back(
            framePoint(arc, cuspU * c * c * c * (1 + f), cuspV * s * s * s * (1 - f), 0.0));
    }
    return pts;
}

} // namespace

TEST(ArcClosestPoint, MatchesTheBruteForceMinimumEverywhere) {
    const ZuTol tol = ZuContext::gTol;
    unsigned seed = 7;
    int checked = 0;
    for (const ArcCase& c : arcCases()) {
        SCOPED_TRACE(c.name);
        const double s = startParam(c.arc), e = endParam(c.arc);
        int missed = 0;
        int i = 0;
        for (const ZuPoint3d& p : queryPoints(c.arc, seed++)) {
            const double brute = bruteDistance(c.arc, p);
            // Every point under the default tolerance, every third also under a zero one, which
            // takes points on the axes through the general solution.
            const ZuTol tols[] = {tol, pointTol(0.0)};
            for (int k = 0; k < (i % 3 == 0 ? 2 : 1); ++k) {
                const ZuTol& use = tols[k];
                double t = kNaN;
                const ZuPoint3d q = c.arc.closestPointTo(p, t, use);
                ASSERT_GE(t, s);
                ASSERT_LE(t, e);
                EXPECT_LT(q.distanceTo(c.arc.evalPoint(t)), 1e-14);
                const double got = p.distanceTo(q);
                if (!(got - brute <= 1e-9)) {
                    ++missed;
                    ADD_FAILURE() << "point " << p.x << " " << p.y << " " << p.z << " (tol "
                                  << use.equalPoint() << "): " << got << " against " << brute;
                }
                ++checked;
            }
            ++i;
        }
        EXPECT_EQ(missed, 0);
    }
    EXPECT_GT(checked, 4000);
}

TEST(ArcClosestPoint, ClosedFormsOnTheAxesAndAtTheCentre) {
    const ZuImpEllipArc3d full = makeArc(ZuPoint3d(1, 2, 3), kU, kV, 3.0, 1.0, 0, kTwoPi, 0);
    const ZuTol tol = ZuContext::gTol;
    double t;
    // A point on the major axis between the cusps: the foot a^2 X / (a^2 - b^2), upper side.
    const double X = 1.0;
    const double m = 9.0 * X / 8.0;
    ZuPoint3d q = full.closestPointTo(framePoint(full, X, 0, 0), t, tol);
    EXPECT_LT(q.distanceTo(framePoint(full, m, std::sqrt(1.0 - m * m / 9.0), 0)), 1e-14);
    EXPECT_GT(t, 0.0);
    EXPECT_LT(t, kPi);
    // On the minor axis: the vertex on the point's side.
    q = full.closestPointTo(framePoint(full, 0, -0.3, 0.5), t, tol);
    EXPECT_LT(q.distanceTo(framePoint(full, 0, -1, 0)), 1e-14);
    q = full.closestPointTo(framePoint(full, 0, 0.3, 0), t, tol);
    EXPECT_LT(q.distanceTo(framePoint(full, 0, 1, 0)), 1e-14);
    // Beyond the cusp on the major axis: the vertex.
    q = full.closestPointTo(framePoint(full, -2.8, 0, 0), t, tol);
    EXPECT_LT(q.distanceTo(framePoint(full, -3, 0, 0)), 1e-14);

    // The centre of a circle: the start, or the end when it is strictly nearer (never here).
    const ZuImpEllipArc3d circle = makeArc(ZuPoint3d(1, 2, 3), kU, kV, 2.0, 2.0, 0.5, 2.0, 0.0);
    q = circle.closestPointTo(circle.center(), t, tol);
    EXPECT_EQ(t, 0.5);
    q = circle.closestPointTo(framePoint(circle, 0, 0, 4.0), t, tol);
    EXPECT_EQ(t, 0.5);
    // Off the arc of the circle: the nearer end.
    circle.closestPointTo(framePoint(circle, std::cos(2.3), std::sin(2.3), 0), t, tol);
    EXPECT_EQ(t, 2.0);
    circle.closestPointTo(framePoint(circle, std::cos(5.5), std::sin(5.5), 1), t, tol);
    EXPECT_EQ(t, 0.5);
}

TEST(ArcClosestPoint, TheSecondFootServesWhenTheNearestLiesOffTheArc) {
    // The lower half of a = 3, b = 1: a point just above the centre has its nearest foot on
    // the upper half and its second on the lower half, nearer than both ends.
    const ZuImpEllipArc3d lower = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                          ZuVector3d(0, 1, 0), 3.0, 1.0, kPi, kTwoPi, 0.0);
    const ZuPoint3d p(1.0, 0.05, 0);
    double t;
    const ZuPoint3d q = lower.closestPointTo(p, t, ZuContext::gTol);
    EXPECT_LT(q.y, 0.0);
    EXPECT_GT(t, kPi);
    EXPECT_LT(t, kTwoPi);
    EXPECT_LT(p.distanceTo(q), 1.1);
    EXPECT_LT(p.distanceTo(q) - bruteDistance(lower, p), 1e-12);
    // A point outside the evolute has no second foot: an end wins.
    const ZuPoint3d outside(2.5, 4.0, 0);
    lower.closestPointTo(outside, t, ZuContext::gTol);
    EXPECT_EQ(t, kTwoPi);
}

TEST(ArcClosestPoint, AllocatesNothingAndAgreesWithGetClosestPointTo) {
    const ZuImpEllipArc3d arc = makeArc(ZuPoint3d(1, 2, 3), kU, kV, 3.0, 1.2, 0.2, 5.0, 0.4);
    const ZuPoint3d pts[] = {ZuPoint3d(0, 0, 0), ZuPoint3d(4, 1, -2), arc.center(),
                             framePoint(arc, 0.5, 0.01, 0)};
    for (const ZuPoint3d& p : pts) {
        double t = kNaN;
        ZuPoint3d q;
        {
            zutest::CountingHooks hooks;
            q = arc.closestPointTo(p, t, ZuContext::gTol);
            EXPECT_EQ(hooks.allocations(), 0);
        }
        EXPECT_EQ(arc.closestPointTo(p, ZuContext::gTol).distanceTo(q), 0.0);
        ZuImpPointOnCurve3d onArc;
        arc.getClosestPointTo(p, onArc, ZuContext::gTol);
        EXPECT_EQ(onArc.curve(), &arc);
        EXPECT_EQ(onArc.parameter(), t);
        EXPECT_EQ(onArc.point().distanceTo(q), 0.0);
        // The tangent is the arc's own at the parameter, not a value of an earlier one.
        WyArray<ZuVector3d> d;
        arc.evalPoint(t, 1, d);
        EXPECT_LT((onArc.deriv(1) - d[0]).length(), 1e-14);
        EXPECT_NEAR(arc.distanceTo(p, ZuContext::gTol), p.distanceTo(q), 1e-15);
    }
}

TEST(ArcClosestPoint, BadInputEndsWithADefinedAnswer) {
    const ZuImpEllipArc3d arc = makeArc(ZuPoint3d(1, 2, 3), kU, kV, 3.0, 1.2, 0.2, 5.0, 0.4);
    const double s = 0.2, e = 5.0;
    double t = 0.0;
    // Not a number in, not a number out.
    ZuPoint3d q = arc.closestPointTo(ZuPoint3d(kNaN, 0, 0), t, ZuContext::gTol);
    EXPECT_TRUE(std::isnan(t));
    EXPECT_TRUE(std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z));

    // Far points: the arc's point farthest along their direction, also for infinities.
    struct Far {
        ZuPoint3d p;
        ZuVector3d dir;
    };
    const ZuVector3d w = (2.0 * kU + kV) / std::sqrt(5.0);
    const Far fars[] = {
        {arc.center() + 1e200 * w, w},
        {ZuPoint3d(kInf, 0, 0), ZuVector3d(1, 0, 0)},
        {ZuPoint3d(0, -kInf, 0), ZuVector3d(0, -1, 0)},
        {arc.center() + 1e30 * kV, kV},
    };
    for (const Far& f : fars) {
        q = arc.closestPointTo(f.p, t, ZuContext::gTol);
        ASSERT_GE(t, s);
        ASSERT_LE(t, e);
        double best = -kInf;
        for (int i = 0; i <= 200000; ++i)
            best = std::fmax(best, f.dir.dotProduct(arc.evalPoint(s + (e - s) * i / 200000.0) -
                                                    ZuPoint3d::kOrigin));
        EXPECT_GT(f.dir.dotProduct(q - ZuPoint3d::kOrigin), best - 1e-9);
    }

    // Tolerances that are zero, not a number or negative recognise no special position; the
    // answer is the nearest point all the same.
    const ZuPoint3d pts[] = {arc.center(), framePoint(arc, 1.0, 0, 0), framePoint(arc, 0, 0.5, 0),
                             framePoint(arc, 2.0, -0.7, 0.3)};
    for (double eq : {0.0, kNaN, -1.0, 1e-3}) {
        for (const ZuPoint3d& p : pts) {
            q = arc.closestPointTo(p, t, pointTol(eq));
            ASSERT_GE(t, s);
            ASSERT_LE(t, e);
            EXPECT_LT(p.distanceTo(q) - bruteDistance(arc, p), 1e-9) << eq;
        }
    }

    // Arcs that collapse: a zero radius gives a flat ellipse, two give a point.
    const ZuImpEllipArc3d flat = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                         ZuVector3d(0, 1, 0), 2.0, 0.0, 0.0, kTwoPi, 0.0);
    const ZuImpEllipArc3d point = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                          ZuVector3d(0, 1, 0), 0.0, 0.0, 1.0, 2.0, 0.0);
    for (const ZuPoint3d& p :
         {ZuPoint3d(0.5, 1, 0), ZuPoint3d(-3, 2, 1), ZuPoint3d(0, 0, 0), ZuPoint3d(1.5, 0, 0)}) {
        q = flat.closestPointTo(p, t, ZuContext::gTol);
        EXPECT_LT(p.distanceTo(q) - bruteDistance(flat, p), 1e-9);
        q = point.closestPointTo(p, t, ZuContext::gTol);
        EXPECT_EQ(t, 1.0);
        EXPECT_EQ(q.distanceTo(ZuPoint3d(0, 0, 0)), 0.0);
    }

    // Negative radii (a negative scale) leave every point where the evaluation puts it.
    ZuImpEllipArc3d scaled = arc;
    scaled.scaleBy(-1.5, ZuPoint3d(0, 1, 0));
    ASSERT_LT(scaled.majorRadius(), 0.0);
    for (const ZuPoint3d& p : pts) {
        q = scaled.closestPointTo(p, t, ZuContext::gTol);
        EXPECT_LT(p.distanceTo(q) - bruteDistance(scaled, p), 1e-9);
    }
}

TEST(ArcNormalPoint, CircleFeetAndTheGuess) {
    // In the XY plane about the origin, where the guess at parameter 0 is exactly equidistant
    // from both feet.
    const ZuImpEllipArc3d circle = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                           ZuVector3d(0, 1, 0), 2.0, 2.0, 0.0, kTwoPi, 0.0);
    const ZuTol tol = ZuContext::gTol;
    const ZuPoint3d p(0, 0.5, 0);
    const ZuPoint3d near(0, 2, 0), opposite(0, -2, 0);
    struct Row {
        double guess; // parameter of the guess
        ZuPoint3d want;
    };
    const Row rows[] = {
        {kPi / 2 - 0.1, near},
        {3 * kPi / 2, opposite},
        {0.0, opposite}, // equidistant: the foot opposite p
    };
    for (const Row& row : rows) {
        ZuImpPointOnCurve3d on(circle, row.guess);
        ASSERT_EQ(circle.getNormalPoint(p, on, tol), 1);
        EXPECT_EQ(on.curve(), &circle);
        EXPECT_LT(on.point().distanceTo(row.want), 1e-14);
        EXPECT_LT(circle.evalPoint(on.parameter()).distanceTo(row.want), 1e-14);
    }
    // Off the plane, at the centre: 0 and the point unchanged.
    for (const ZuPoint3d& bad : {ZuPoint3d(0.5, 0, 0.1), circle.center()}) {
        ZuImpPointOnCurve3d on(circle, 1.0);
        EXPECT_EQ(circle.getNormalPoint(bad, on, tol), 0);
        EXPECT_EQ(on.parameter(), 1.0);
    }
    // An arc that holds only one foot takes it whatever the guess; one with none answers 0.
    const ZuImpEllipArc3d upper = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                          ZuVector3d(0, 1, 0), 1.0, 1.0, 0.2, 2.0, 0.0);
    ZuImpPointOnCurve3d on(upper, 1.9);
    ASSERT_EQ(upper.getNormalPoint(ZuPoint3d(0.3, 0.3, 0), on, tol), 1);
    EXPECT_NEAR(on.parameter(), kPi / 4, 1e-15);
    ZuImpPointOnCurve3d none(upper, 1.0);
    EXPECT_EQ(upper.getNormalPoint(ZuPoint3d(1, 0, 0), none, tol), 0);
    EXPECT_EQ(none.parameter(), 1.0);
    // An end point counts as on the arc: the foot at angle 2 is the end.
    ZuImpPointOnCurve3d atEnd(upper, 1.0);
    EXPECT_EQ(upper.getNormalPoint(ZuPoint3d(std::cos(2.0) * 3, std::sin(2.0) * 3, 0), atEnd, tol),
              1);
    EXPECT_NEAR(atEnd.parameter(), 2.0, 1e-15);

    // An ellipse takes the generic search: the foot is a true foot.
    const ZuImpEllipArc3d ellipse = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                            ZuVector3d(0, 1, 0), 3.0, 1.0, 0.0, kTwoPi, 0.0);
    ZuImpPointOnCurve3d onE(ellipse, 0.3);
    ASSERT_EQ(ellipse.getNormalPoint(ZuPoint3d(4, 1, 0), onE, tol), 1);
    const ZuVector3d diff = onE.point() - ZuPoint3d(4, 1, 0);
    EXPECT_NEAR(diff.dotProduct(onE.deriv(1)), 0.0, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Arcs and straight curves, arcs and other curves

namespace {

// The least distance between the arc and the straight curve by brute force: for each arc
// parameter the straight curve's nearest point is the clamped foot, and that distance is
// minimised over the arc's range by dense samples and golden-section refinement.
double bruteLineDistance(const ZuImpEllipArc3d& a, const ZuImpLinearEnt3d& l) {
    ZuImpInterval iv;
    l.getInterval(iv, 0, 0);
    const ZuPoint3d p0 = l.evalPoint(0.0);
    const ZuVector3d d = l.evalPoint(1.0) - p0;
    const double dd = d.dotProduct(d);
    const auto toLine = [&](double t) {
        const ZuPoint3d k = a.evalPoint(t);
        double u = dd > 0.0 ? (k - p0).dotProduct(d) / dd : 0.0;
        if (iv.isBoundedBelow() && u < iv.lowerBound())
            u = iv.lowerBound();
        if (iv.isBoundedAbove() && u > iv.upperBound())
            u = iv.upperBound();
        return k.distanceTo(p0 + u * d);
    };
    return bruteMinimum(toLine, startParam(a), endParam(a), 2000);
}

// The pair's distance, with both points checked against their curves at their parameters and
// against the bounds.
double pairDistance(const ZuImpEllipArc3d& a, const ZuImpCurve3d& other,
                    const ZuImpPointOnCurve3d& onArc, const ZuImpPointOnCurve3d& onOther) {
    EXPECT_EQ(onArc.curve(), &a);
    EXPECT_EQ(onOther.curve(), &other);
    EXPECT_GE(onArc.parameter(), startParam(a));
    EXPECT_LE(onArc.parameter(), endParam(a));
    EXPECT_LT(onArc.point().distanceTo(a.evalPoint(onArc.parameter())), 1e-14);
    EXPECT_LT(onOther.point().distanceTo(other.evalPoint(onOther.parameter())), 1e-14);
    double param;
    EXPECT_TRUE(other.isOn(onOther.point(), param, pointTol(1e-9)));
    return onArc.point().distanceTo(onOther.point());
}

} // namespace

TEST(ArcLinePair, ClosedFormsAlongThePlaneAndAcrossIt) {
    const ZuImpEllipArc3d flat = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                         ZuVector3d(0, 1, 0), 3.0, 1.2, 0.0, kTwoPi, 0.0);
    struct Row {
        const char* name;
        ZuImpLinearEnt3d line;
        double want; // the distance, when a closed form gives it; negative: brute force only
    };
    const Row rows[] = {
        {"along the plane, crossing",
         ZuImpLinearEnt3d(ZuPoint3d(-4, 0.3, 0.5), ZuPoint3d(4, 0.5, 0.5), 1, 1), 0.5},
        {"in the plane, crossing",
         ZuImpLinearEnt3d(ZuPoint3d(-4, 0.3, 0), ZuVector3d(1, 0.1, 0), 0, 0), 0.0},
        {"along the plane, missing: the parallel point",
         ZuImpLinearEnt3d(ZuPoint3d(-4, 2, 0.5), ZuPoint3d(4, 2.2, 0.5), 1, 1), -1},
        {"along the plane, the parallel point beyond the segment",
         ZuImpLinearEnt3d(ZuPoint3d(3.5, 2, 0), ZuPoint3d(5, 2, 0), 1, 1), -1},
        {"a ray along the plane that ends short of the ellipse",
         ZuImpLinearEnt3d(ZuPoint3d(5, 0.2, 0.1), ZuVector3d(1, 0, 0), 1, 0), -1},
        {"across the plane, piercing inside",
         ZuImpLinearEnt3d(ZuPoint3d(0.5, 0.2, -2), ZuVector3d(0, 0, 1), 0, 0), -1},
        {"across the plane, skew",
         ZuImpLinearEnt3d(ZuPoint3d(1, 1, -2), ZuVector3d(0.3, -0.2, 1), 0, 0), -1},
        {"a segment above the plane",
         ZuImpLinearEnt3d(ZuPoint3d(2, 2, 1), ZuPoint3d(4, -1, 3), 1, 1), -1},
        {"a point", ZuImpLinearEnt3d(ZuPoint3d(1, 3, 1), ZuVector3d(0, 0, 0), 1, 1), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZuImpPointOnCurve3d onArc, onLine;
        flat.getClosestPointToLine(row.line, onArc, onLine, ZuContext::gTol);
        const double got = pairDistance(flat, row.line, onArc, onLine);
        const double brute = bruteLineDistance(flat, row.line);
        EXPECT_LT(got - brute, 1e-9);
        if (row.want >= 0.0) {
            EXPECT_NEAR(got, row.want, 1e-12);
        }
    }
    // A ninth of the range that holds a well of the distance to the carrier and the crest
    // beside it, and a segment whose nearest point to the arc's end lies inside it.
    {
        const ZuImpEllipArc3d steep =
            makeArc(ZuPoint3d(0, 0, 1), kV, kU, 1.0, 2.5, 0.0, kTwoPi, 0.7);
        const ZuImpLinearEnt3d crossing(
            ZuPoint3d(-1.6127418333844714, -0.27454233994735722, 2.4444608923885918),
            ZuVector3d(-1.3891222163709851, -2.2145489495023343, -1.4717718635178034), 1, 1);
        const ZuImpEllipArc3d bounded =
            makeArc(ZuPoint3d(-1, 1, 0), kU, kV, 1.7, 1.7, 1.0, 4.0, 0.2);
        const ZuImpLinearEnt3d past(
            ZuPoint3d(-2.0219721805325532, 1.2584956590758614, -0.43391391485938957),
            ZuVector3d(0.61019711660338982, -0.27777469542637473, -2.924123919650071), 1, 1);
        const struct {
            const ZuImpEllipArc3d* arc;
            const ZuImpLinearEnt3d* line;
        } hard[] = {{&steep, &crossing}, {&bounded, &past}};
        for (const auto& h : hard) {
            ZuImpPointOnCurve3d onArc, onLine;
            h.arc->getClosestPointToLine(*h.line, onArc, onLine, ZuContext::gTol);
            EXPECT_LT(pairDistance(*h.arc, *h.line, onArc, onLine) -
                          bruteLineDistance(*h.arc, *h.line),
                      1e-9);
        }
    }
    // The ray from (5, 0.2, 0.1) along +x: its start and the arc's nearest point to it.
    {
        const ZuImpLinearEnt3d ray(ZuPoint3d(5, 0.2, 0.1), ZuVector3d(1, 0, 0), 1, 0);
        ZuImpPointOnCurve3d onArc, onLine;
        flat.getClosestPointToLine(ray, onArc, onLine, ZuContext::gTol);
        EXPECT_EQ(onLine.parameter(), 0.0);
        EXPECT_NEAR(onArc.point().distanceTo(ZuPoint3d(5, 0.2, 0.1)),
                    flat.distanceTo(ZuPoint3d(5, 0.2, 0.1), ZuContext::gTol), 1e-15);
    }
}

TEST(ArcLinePair, MatchesTheBruteForceMinimumForSeededLines) {
    std::vector<ZuImpEllipArc3d> arcs;
    arcs.push_back(makeArc(ZuPoint3d(1.5, -2.0, 0.75), kU, kV, 4.0, 1.5, 0.3, 2.2, 0.0));
    arcs.push_back(makeArc(ZuPoint3d(0, 0, 1), kV, kU, 1.0, 2.5, 0.0, kTwoPi, 0.7));
    arcs.push_back(makeArc(ZuPoint3d(-1, 1, 0), kU, kV, 1.7, 1.7, 1.0, 4.0, 0.2));
    arcs.push_back(makeArc(ZuPoint3d(0.5, 0, -1), kU, kV, 5.0, 0.5, -1.0, 3.0, 0.0));
    std::mt19937 gen(2024);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int checked = 0;
    for (const ZuImpEllipArc3d& arc : arcs) {
        const ZuVector3d n = arc.normal();
        for (int i = 0; i < 250; ++i) {
            const ZuPoint3d p = arc.center() + 4.0 * ZuVector3d(u(gen), u(gen), u(gen));
            ZuVector3d d(u(gen), u(gen), u(gen));
            // Every third runs along the plane, up to a tilt well within the tolerance.
            if (i % 3 == 0)
                d = d - d.dotProduct(n) * n + 1e-13 * n;
            d = 3.0 * d / d.length();
            const int kind = i % 4;
            const ZuImpLinearEnt3d line(p, d, kind != 0, kind == 2 || kind == 3);
            ZuImpPointOnCurve3d onArc, onLine;
            arc.getClosestPointToLine(line, onArc, onLine, ZuContext::gTol);
            const double got = pairDistance(arc, line, onArc, onLine);
            EXPECT_LT(got - bruteLineDistance(arc, line), 1e-9)
                << i << " p " << p.x << " " << p.y << " " << p.z << " d " << d.x << " " << d.y
                << " " << d.z << " arc t " << onArc.parameter() << " line u " << onLine.parameter()
                << " R " << arc.majorRadius() << " r " << arc.minorRadius();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 1000);
}

TEST(ArcLinePair, DispatchByImplementationKindEndsWithoutRecursion) {
    const ZuTol tol = ZuContext::gTol;
    // A circular arc and a 2D circular arc, whose public kinds are no elliptical arc, and a 2D
    // line, whose public kind is no 3D straight curve.
    ZuImpEllipArc3d circle = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                                     2.0, 2.0, 0.5, 5.0, 0.0);
    circle.setEntity3d(nullptr, Zu::kCircArc3d);
    ZuImpEllipArc3d circle2d = circle;
    circle2d.setEntity2d(nullptr, Zu::kCircArc2d);
    ZuImpLinearEnt3d line2d(ZuPoint3d(-3, 3, 0), ZuVector3d(1, -0.2, 0), 0, 0);
    line2d.setEntity2d(nullptr, Zu::kLine2d);
    ASSERT_FALSE(circle.isKindOf(Zu::kEllipArc3d, 1));
    ASSERT_FALSE(line2d.isKindOf(Zu::kLinearEnt3d, 1));
    for (const ZuImpEllipArc3d* arc : {&circle, &circle2d}) {
        ZuImpPointOnCurve3d onArc, onLine;
        arc->getClosestPointTo(line2d, onArc, onLine, tol);
        EXPECT_LT(pairDistance(*arc, line2d, onArc, onLine) - bruteLineDistance(*arc, line2d),
                  1e-9);
        // The same pair as the closed form gives directly.
        ZuImpPointOnCurve3d a, b;
        arc->getClosestPointToLine(line2d, a, b, tol);
        EXPECT_EQ(a.parameter(), onArc.parameter());
        EXPECT_EQ(b.parameter(), onLine.parameter());
    }
    // Two arcs, one of them circular: the pair search, at the distance of the closed form of
    // two coplanar circles (|O1 O2| - R1 - R2 for disjoint ones).
    ZuImpEllipArc3d other = makeArc(ZuPoint3d(7, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0),
                                    1.5, 1.5, 0.0, kTwoPi, 0.0);
    other.setEntity2d(nullptr, Zu::kCircArc2d);
    const ZuImpEllipArc3d fullCircle = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                               ZuVector3d(0, 1, 0), 2.0, 2.0, 0.0, kTwoPi, 0.0);
    ZuImpPointOnCurve3d onA, onB;
    fullCircle.getClosestPointTo(other, onA, onB, tol);
    EXPECT_NEAR(onA.point().distanceTo(onB.point()), 7.0 - 2.0 - 1.5, 1e-9);
    EXPECT_EQ(onA.curve(), &fullCircle);
    EXPECT_EQ(onB.curve(), &other);
    // Any other curve answers with the roles exchanged, each point on its own curve.
    zutest::TestCurve wave(zutest::makeSinusoid(0.3, 2.0), ZuImpInterval(-4.0, 4.0));
    ZuImpPointOnCurve3d onArc, onWave;
    fullCircle.getClosestPointTo(wave, onArc, onWave, tol);
    EXPECT_EQ(onArc.curve(), &fullCircle);
    EXPECT_EQ(onWave.curve(), &wave);
    EXPECT_LT(onArc.point().distanceTo(onWave.point()), 1e-9); // the sinusoid crosses the circle
}

TEST(ArcLinePair, AcrossThePlaneTakesNoBlocksAndAlongItOnlyTheSystem) {
    const ZuTol tol = ZuContext::gTol;
    // The blocks of the 2 x 2 system the closed form along the plane solves, taken on their own.
    long systemBlocks = 0;
    {
        zutest::CountingHooks hooks;
        NmMatrix m(2, 2);
        m(0, 0) = 2.0;
        m(0, 1) = 1.0;
        m(1, 0) = -1.0;
        m(1, 1) = 3.0;
        NmVector b(2);
        b[0] = 1.0;
        b[1] = 2.0;
        m.solve(b, 1e-10);
        systemBlocks = hooks.allocations();
    }
    const ZuImpEllipArc3d ellipse =
        makeArc(ZuPoint3d(1.5, -2.0, 0.75), kU, kV, 3.0, 1.2, 0.3, 5.0, 0.4);
    const ZuImpEllipArc3d circle = makeArc(ZuPoint3d(-1, 1, 0), kU, kV, 1.7, 1.7, 0.0, kTwoPi, 0.0);
    const ZuPoint3d o = ellipse.center();
    struct Row {
        const char* name;
        const ZuImpEllipArc3d* arc;
        ZuImpLinearEnt3d line;
        bool along;
        double want; // the distance, when the geometry gives it; negative: brute force only
    };
    const Row rows[] = {
        {"a segment through the arc's plane", &ellipse,
         ZuImpLinearEnt3d(o + 0.5 * kU - 2.0 * kN, o + 1.0 * kV + 3.0 * kN, 1, 1), false, -1},
        {"a line skew to the plane", &ellipse,
         ZuImpLinearEnt3d(o + 4.0 * kU, 0.3 * kU - 0.2 * kV + kN, 0, 0), false, -1},
        {"a ray that starts beyond the plane", &ellipse,
         ZuImpLinearEnt3d(o + 2.0 * kU + 1.0 * kN, kV + 2.0 * kN, 1, 0), false, -1},
        {"a line through a point of the arc", &ellipse,
         ZuImpLinearEnt3d(ellipse.evalPoint(2.0), kU + kV + kN, 0, 0), false, 0.0},
        // Every point of the circle is its radius away from its axis.
        {"the axis of a full circle", &circle,
         ZuImpLinearEnt3d(circle.center() - kN, 2.0 * kN, 0, 0), false, 1.7},
        {"a segment along the plane", &ellipse,
         ZuImpLinearEnt3d(o - 4.0 * kU + 0.3 * kV + 0.5 * kN, o + 4.0 * kU + 0.6 * kV + 0.5 * kN, 1,
                          1),
         true, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The point-on-curve objects keep their evaluator records between queries; the first
        // query fills them.
        ZuImpPointOnCurve3d onArc, onLine;
        row.arc->getClosestPointToLine(row.line, onArc, onLine, tol);
        const double first = pairDistance(*row.arc, row.line, onArc, onLine);
        {
            zutest::CountingHooks hooks;
            row.arc->getClosestPointToLine(row.line, onArc, onLine, tol);
            if (row.along)
                EXPECT_LE(hooks.allocations(), systemBlocks);
            else
                EXPECT_EQ(hooks.allocations(), 0);
            EXPECT_EQ(hooks.live(), 0);
        }
        const double got = pairDistance(*row.arc, row.line, onArc, onLine);
        EXPECT_EQ(got, first);
        EXPECT_LT(got - bruteLineDistance(*row.arc, row.line), 1e-9);
        if (row.want >= 0.0) {
            EXPECT_NEAR(got, row.want, 1e-12);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Two arcs

namespace {

// The distance from a point of a circle's plane to the circular arc, from the circle's own
// geometry: the radial foot when its angle lies within the arc, else the nearer end.
double circleArcDistance(const ZuImpEllipArc3d& c, const ZuPoint3d& p) {
    const ZuVector3d w = p - c.center();
    const double x = w.dotProduct(c.majorAxis()), y = w.dotProduct(c.minorAxis());
    const double rho = std::sqrt(x * x + y * y);
    double phi = std::atan2(y, x);
    while (phi < c.startAngle())
        phi += kTwoPi;
    if (phi <= c.endAngle())
        return std::fabs(rho - std::fabs(c.majorRadius()));
    return std::fmin(p.distanceTo(c.startPoint()), p.distanceTo(c.endPoint()));
}

// The least distance between two arcs by brute force: the distance from each point of the first
// to the second, measured by `toOther`, minimised over the first's range by dense samples and
// golden-section refinement of every sampled well.
template <class ToOther> double bruteArcDistance(const ZuImpEllipArc3d& a, ToOther toOther) {
    return bruteMinimum([&](double t) { return toOther(a.evalPoint(t)); }, startParam(a),
                        endParam(a), 3000);
}

// The pair of two arcs: each point on its own arc at its own parameter, within the range.
double arcPairDistance(const ZuImpEllipArc3d& a, const ZuImpEllipArc3d& b,
                       const ZuImpPointOnCurve3d& onA, const ZuImpPointOnCurve3d& onB) {
    EXPECT_EQ(onA.curve(), &a);
    EXPECT_EQ(onB.curve(), &b);
    const struct {
        const ZuImpEllipArc3d* arc;
        const ZuImpPointOnCurve3d* on;
    } sides[] = {{&a, &onA}, {&b, &onB}};
    for (const auto& side : sides) {
        EXPECT_GE(side.on->parameter(), startParam(*side.arc));
        EXPECT_LE(side.on->parameter(), endParam(*side.arc));
        EXPECT_LT(side.on->point().distanceTo(side.arc->evalPoint(side.on->parameter())), 1e-10);
    }
    return onA.point().distanceTo(onB.point());
}

// A circular arc of the plane through o spanned by kU and kV, centred at (x, y) of that plane.
ZuImpEllipArc3d planeCircle(double x, double y, double radius, double start, double end) {
    const ZuPoint3d o(1.5, -2.0, 0.75);
    return makeArc(o + x * kU + y * kV, kU, kV, radius, radius, start, end, 0.0);
}

} // namespace

TEST(ArcArcPair, CoplanarCirclesInClosedForm) {
    const ZuTol tol = ZuContext::gTol;
    struct Row {
        const char* name;
        ZuImpEllipArc3d a, b;
        double want; // the distance of the closed form
        // The expected points in the plane's coordinates, when the closed form names them.
        bool named;
        double ax, ay, bx, by;
    };
    const double s2 = std::sqrt(2.0);
    const Row rows[] = {
        {"disjoint full circles", planeCircle(0, 0, 2, 0, kTwoPi),
         planeCircle(7, 0, 1.5, 0, kTwoPi), 7.0 - 2.0 - 1.5, true, 2, 0, 5.5, 0},
        {"disjoint, the other first", planeCircle(7, 0, 1.5, 0, kTwoPi),
         planeCircle(0, 0, 2, 0, kTwoPi), 7.0 - 2.0 - 1.5, true, 5.5, 0, 2, 0},
        {"nested, the small one first", planeCircle(1, 1, 1, 0, kTwoPi),
         planeCircle(0, 0, 5, 0, kTwoPi), 5.0 - 1.0 - s2, true, 1 + 1 / s2, 1 + 1 / s2, 5 / s2,
         5 / s2},
        {"nested, the large one first", planeCircle(0, 0, 5, 0, kTwoPi),
         planeCircle(1, 1, 1, 0, kTwoPi), 5.0 - 1.0 - s2, true, 5 / s2, 5 / s2, 1 + 1 / s2,
         1 + 1 / s2},
        {"crossing within both arcs", planeCircle(0, 0, 2, 0, kTwoPi),
         planeCircle(3, 0, 2, kPi / 2, 3 * kPi / 2), 0.0, true, 1.5, std::sqrt(1.75), 1.5,
         std::sqrt(1.75)},
        {"touching from outside", planeCircle(0, 0, 1, 0, kTwoPi), planeCircle(3, 0, 2, 0, kTwoPi),
         0.0, true, 1, 0, 1, 0},
        {"concentric, overlapping ranges", planeCircle(0, 0, 1, 0, 2), planeCircle(0, 0, 3, 1, 4),
         2.0, false, 0, 0, 0, 0},
        // The line-of-centres points lie off the arcs: an end of one and its nearest point on
        // the other. The upper half of the circle about (7, 0) and the right quarter about the
        // origin: the end (2, 0) against the other's end (5.5, 0).
        {"the near points off the arcs", planeCircle(0, 0, 2, -kPi / 4, kPi / 4),
         planeCircle(7, 0, 1.5, 0, kPi), 7.0 - 2.0 - 1.5, true, 2, 0, 5.5, 0},
        {"crossings off the arcs", planeCircle(0, 0, 2, kPi / 2, kPi),
         planeCircle(3, 0, 2, -kPi / 2, kPi / 2), -1, false, 0, 0, 0, 0},
        {"concentric, apart", planeCircle(0, 0, 1, 0, 1), planeCircle(0, 0, 3, 3, 4), -1, false, 0,
         0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZuImpPointOnCurve3d onA, onB;
        row.a.getClosestPointToArc(row.b, onA, onB, tol);
        const double got = arcPairDistance(row.a, row.b, onA, onB);
        const double brute = bruteArcDistance(
            row.a, [&](const ZuPoint3d& p) { return circleArcDistance(row.b, p); });
        EXPECT_LT(got - brute, 1e-9);
        if (row.want >= 0.0) {
            EXPECT_NEAR(got, row.want, 1e-12);
        }
        if (row.named) {
            const ZuPoint3d o(1.5, -2.0, 0.75);
            EXPECT_LT(onA.point().distanceTo(o + row.ax * kU + row.ay * kV), 1e-12);
            EXPECT_LT(onB.point().distanceTo(o + row.bx * kU + row.by * kV), 1e-12);
        }
        // The general dispatch gives the same pair.
        ZuImpPointOnCurve3d viaA, viaB;
        row.a.getClosestPointTo(row.b, viaA, viaB, tol);
        EXPECT_EQ(viaA.parameter(), onA.parameter());
        EXPECT_EQ(viaB.parameter(), onB.parameter());
    }
}

TEST(ArcArcPair, MatchesTheBruteForceMinimumForSeededArcs) {
    const ZuTol tol = ZuContext::gTol;
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> u(-1.0, 1.0), radius(0.2, 3.0), span(0.1, kTwoPi);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        const double s1 = 3.0 * u(gen), s2 = 3.0 * u(gen);
        const double r1 = radius(gen), r2 = radius(gen);
        const ZuImpEllipArc3d a = planeCircle(3 * u(gen), 3 * u(gen), r1, s1, s1 + span(gen));
        // Every fourth pair shares its centre.
        const ZuImpEllipArc3d b = i % 4 == 0
                                      ? planeCircle(0, 0, r2, s2, s2 + span(gen))
                                      : planeCircle(3 * u(gen), 3 * u(gen), r2, s2, s2 + span(gen));
        const ZuImpEllipArc3d& first = i % 4 == 0 ? planeCircle(0, 0, r1, s1, s1 + 2.0) : a;
        ZuImpPointOnCurve3d onA, onB;
        first.getClosestPointToArc(b, onA, onB, tol);
        const double got = arcPairDistance(first, b, onA, onB);
        const double brute =
            bruteArcDistance(first, [&](const ZuPoint3d& p) { return circleArcDistance(b, p); });
        EXPECT_LT(got - brute, 1e-9) << i;
        ++checked;
    }
    EXPECT_EQ(checked, 200);
}

TEST(ArcArcPair, EllipsesAndArcsInTwoPlanesTakeThePairSearch) {
    const ZuTol tol = ZuContext::gTol;
    const ZuImpEllipArc3d ellipse = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                            ZuVector3d(0, 1, 0), 3.0, 1.0, 0.0, kTwoPi, 0.0);
    // A circle standing upright over the ellipse's major axis, and one in a parallel plane.
    const ZuImpEllipArc3d upright = makeArc(ZuPoint3d(6, 0, 0.5), ZuVector3d(1, 0, 0),
                                            ZuVector3d(0, 0, 1), 1.0, 1.0, 0.0, kTwoPi, 0.0);
    const ZuImpEllipArc3d lifted = makeArc(ZuPoint3d(0.5, 0, 2), ZuVector3d(1, 0, 0),
                                           ZuVector3d(0, 1, 0), 1.0, 1.0, 0.0, kTwoPi, 0.0);
    // The circle over the ellipse's vertex (3, 0, 0): its lowest point at (5 - ..., 0, ...).
    // Nearest distance by brute force over the second arc, the first's distance taken by its
    // own closest point (checked against brute force above).
    const struct {
        const ZuImpEllipArc3d* a;
        const ZuImpEllipArc3d* b;
    } pairs[] = {{&ellipse, &upright}, {&upright, &ellipse}, {&lifted, &ellipse}};
    for (const auto& pr : pairs) {
        ZuImpPointOnCurve3d onA, onB;
        pr.a->getClosestPointTo(*pr.b, onA, onB, tol);
        const double got = arcPairDistance(*pr.a, *pr.b, onA, onB);
        const double brute = bruteArcDistance(
            *pr.b, [&](const ZuPoint3d& p) { return bruteDistance(*pr.a, p, 400); });
        EXPECT_LT(got - brute, 1e-9);
    }
    // Upright circle about (6, 0, 0.5) radius 1 in the xz plane against the ellipse in z = 0:
    // the ellipse's vertex (3, 0, 0) and the circle's point nearest it.
    ZuImpPointOnCurve3d onE, onC;
    ellipse.getClosestPointTo(upright, onE, onC, tol);
    const double toCentre = std::sqrt(9.0 + 0.25);
    EXPECT_NEAR(onE.point().distanceTo(onC.point()), toCentre - 1.0, 1e-9);
}

TEST(ArcArcPair, BadArcsEndWithPointsOnTheirArcs) {
    const ZuTol tol = ZuContext::gTol;
    const ZuImpEllipArc3d good = planeCircle(0, 0, 2, 0.5, 4.0);
    // A circle of radius zero is its centre; at the other's centre, or at a point on it.
    const ZuImpEllipArc3d dots[] = {planeCircle(0, 0, 0, 0, kTwoPi), planeCircle(1, 1, 0, 0, 1),
                                    planeCircle(5, 0, 0, 0, 1)};
    for (const ZuImpEllipArc3d& dot : dots) {
        for (int order = 0; order < 2; ++order) {
            const ZuImpEllipArc3d& a = order ? dot : good;
            const ZuImpEllipArc3d& b = order ? good : dot;
            ZuImpPointOnCurve3d onA, onB;
            a.getClosestPointTo(b, onA, onB, tol);
            const double got = arcPairDistance(a, b, onA, onB);
            EXPECT_LT(got - dot.center().distanceTo(good.closestPointTo(dot.center(), tol)), 1e-9);
        }
    }
    // A centre that is not a number, a tolerance that is none: an answer, no hang.
    ZuImpEllipArc3d lost = planeCircle(0, 0, 1, 0, 1);
    lost.setCenter(ZuPoint3d(kNaN, 0, 0));
    ZuTol noTol;
    noTol.setEqualPoint(kNaN);
    for (const ZuTol& t : {tol, noTol}) {
        ZuImpPointOnCurve3d onA, onB;
        good.getClosestPointTo(lost, onA, onB, t);
        EXPECT_EQ(onA.curve(), &good);
        EXPECT_EQ(onB.curve(), &lost);
        ZuImpPointOnCurve3d onC, onD;
        good.getClosestPointTo(planeCircle(5, 0, 1, 0, 2), onC, onD, t);
        EXPECT_EQ(onC.curve(), &good);
    }
}

TEST(ArcLinePair, BadLinesAndArcsEndWithADefinedPair) {
    const ZuImpEllipArc3d arc = makeArc(ZuPoint3d(1, 2, 3), kU, kV, 3.0, 1.2, 0.2, 5.0, 0.4);
    const double s = 0.2, e = 5.0;
    ZuTol noTol;
    noTol.setEqualPoint(kNaN);
    ZuTol negative;
    negative.setEqualPoint(-1.0);
    const ZuVector3d along = (kU + 0.5 * kV) / std::sqrt(1.25);
    const ZuImpLinearEnt3d lines[] = {
        ZuImpLinearEnt3d(ZuPoint3d(kNaN, 0, 0), ZuVector3d(1, 0, 0), 1, 1),
        ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(kNaN, 1, 0), 0, 0),
        ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(kInf, 1, 0), 1, 0),
        ZuImpLinearEnt3d(ZuPoint3d(1e300, -1e300, 1e300), ZuVector3d(1, 1, 1), 0, 0),
        ZuImpLinearEnt3d(ZuPoint3d(1, 2, 3), 1e-300 * along, 1, 1),
    };
    for (const ZuTol& tol : {ZuContext::gTol, noTol, negative}) {
        for (const ZuImpLinearEnt3d& line : lines) {
            ZuImpPointOnCurve3d onArc, onLine;
            arc.getClosestPointToLine(line, onArc, onLine, tol);
            EXPECT_EQ(onArc.curve(), &arc);
            EXPECT_EQ(onLine.curve(), &line);
            // A parameter of the arc, or no number where the line is none.
            const double t = onArc.parameter();
            EXPECT_TRUE(std::isnan(t) || (t >= s && t <= e)) << t;
        }
    }
    // A segment along the plane through the centre, shorter than the tolerance: the arc's
    // nearest point to it.
    {
        const ZuImpLinearEnt3d tiny(arc.center() + 0.5 * kU, 1e-12 * along, 1, 1);
        ZuImpPointOnCurve3d onArc, onLine;
        arc.getClosestPointToLine(tiny, onArc, onLine, ZuContext::gTol);
        EXPECT_LT(onArc.point().distanceTo(onLine.point()) - bruteLineDistance(arc, tiny), 1e-9);
    }
    // Arcs that collapse: one zero radius gives a flat ellipse, two a point.
    const ZuImpEllipArc3d flat = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                         ZuVector3d(0, 1, 0), 2.0, 0.0, 0.0, kTwoPi, 0.0);
    const ZuImpEllipArc3d dot = makeArc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                        ZuVector3d(0, 1, 0), 0.0, 0.0, 1.0, 2.0, 0.0);
    const ZuImpLinearEnt3d probes[] = {
        ZuImpLinearEnt3d(ZuPoint3d(-3, 1, 0), ZuVector3d(1, 0.1, 0), 0, 0),
        ZuImpLinearEnt3d(ZuPoint3d(0.5, 0.5, -1), ZuVector3d(0, 0, 1), 1, 1),
        ZuImpLinearEnt3d(ZuPoint3d(1, 1, 1), ZuVector3d(1, -2, 0.5), 1, 0),
    };
    for (const ZuImpEllipArc3d* a : {&flat, &dot}) {
        for (const ZuImpLinearEnt3d& line : probes) {
            ZuImpPointOnCurve3d onArc, onLine;
            a->getClosestPointToLine(line, onArc, onLine, ZuContext::gTol);
            EXPECT_LT(pairDistance(*a, line, onArc, onLine) - bruteLineDistance(*a, line), 1e-9);
        }
    }
}
