// Crossings at small angles through the generic engine: circles nearly tangent inside and
// outside one another, ellipses, and arcs against polylines, with the crossings in closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ZuCurveIntData.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPolyline3d.h"
#include "kernel/ZuCurveIntersect.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const ZuTol kTol;

ZuImpInterval rangeOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

struct Circle {
    long double x, y, r;
};

// The crossings of two circles, from the triangle of the centres and a crossing: its height
// over the line of the centres is r1 r2 sin(phi) / d, which keeps its precision for small
// angles phi.
std::vector<ZuPoint3d> circleCrossings(const Circle& a, const Circle& b) {
    const long double dx = b.x - a.x, dy = b.y - a.y;
    const long double d = std::sqrt(dx * dx + dy * dy);
    const long double along = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
    const long double h2 = a.r * a.r - along * along;
    std::vector<ZuPoint3d> out;
    if (!(h2 > 0))
        return out;
    const long double h = std::sqrt(h2);
    const long double ux = dx / d, uy = dy / d;
    for (int s : {-1, 1})
        out.push_back(ZuPoint3d(static_cast<double>(a.x + along * ux - s * h * uy),
                                static_cast<double>(a.y + along * uy + s * h * ux), 0));
    return out;
}

struct Outcome {
    int found = 0;
    int missed = 0;
    int extra = 0;
    double worst = 0.0;
};

Outcome compare(const ZuImpCurve3d& a, const ZuImpCurve3d& b, const std::vector<ZuPoint3d>& want,
                double within) {
    ZuCurveIntData r;
    zuiIntersectCurves(rangeOf(a), rangeOf(b), a, b, ZuVector3d::kZAxis, r, kTol);
    Outcome o;
    o.found = r.numIntPoints();
    std::vector<int> used(r.numIntPoints(), 0);
    for (const ZuPoint3d& p : want) {
        int best = -1;
        double bestD = 1e300;
        for (int i = 0; i < r.numIntPoints(); ++i) {
            const double dd = r.intPnt(i).distanceTo(p);
            if (dd < bestD) {
                bestD = dd;
                best = i;
            }
        }
        if (best < 0 || !(bestD < within)) {
            ++o.missed;
            continue;
        }
        ++used[best];
        o.worst = std::fmax(o.worst, bestD);
    }
    for (int i = 0; i < r.numIntPoints(); ++i)
        o.extra += used[i] == 1 ? 0 : 1;
    return o;
}

// The engine's points against the crossings wanted: each crossing once, within 1e-10, and each
// point on both curves at its parameters.
void expectCrossings(const ZuImpCurve3d& a, const ZuImpCurve3d& b,
                     const std::vector<ZuPoint3d>& want, const std::string& what) {
    ZuCurveIntData r;
    zuiIntersectCurves(rangeOf(a), rangeOf(b), a, b, ZuVector3d::kZAxis, r, kTol);
    const Outcome o = compare(a, b, want, 1e-10);
    EXPECT_EQ(o.found, static_cast<int>(want.size())) << what;
    EXPECT_EQ(o.missed, 0) << what;
    EXPECT_EQ(o.extra, 0) << what;
    for (int i = 0; i < r.numIntPoints(); ++i) {
        double t1 = 0, t2 = 0;
        r.getIntParams(i, t1, t2);
        EXPECT_LT(a.evalPoint(t1).distanceTo(r.intPnt(i)), 1e-10) << what;
        EXPECT_LT(b.evalPoint(t2).distanceTo(r.intPnt(i)), 1e-10) << what;
    }
}

ZuImpEllipArc3d turnedEllipse(double cx, double cy, double a, double b, double turn) {
    return ZuImpEllipArc3d(ZuPoint3d(cx, cy, 0), ZuVector3d(std::cos(turn), std::sin(turn), 0),
                           ZuVector3d(-std::sin(turn), std::cos(turn), 0), a, b, 0, 2 * kPi);
}

} // namespace

// Circles nearly tangent inside and outside one another, crossing at angles from 0.1 down to
// 1e-5, placed and turned at random (so that the crossings fall anywhere on the pieces of the
// sample trees). Only arrangements whose curves part by more than ten tolerances between the
// crossings are taken: closer ones are a touch to the tolerance.
TEST(IntersectionShallow, NearlyTangentCircles) {
    std::mt19937 rng(12345u);
    std::uniform_real_distribution<double> u(0, 1);
    int cases = 0;
    for (int outside = 0; outside < 2; ++outside)
        for (double rho : {0.5, 0.9, 0.99, 0.9999, 1.0})
            for (double theta = 1e-1; theta > 9e-6; theta /= std::sqrt(10.0)) {
                const double r1 = 1.0 + u(rng), r2 = r1 * rho;
                if (!outside && rho == 1.0)
                    continue;
                // The curves part by theta^2 / (8 dk) between the crossings.
                const double dk = outside ? 1 / r1 + 1 / r2 : 1 / r2 - 1 / r1;
                if (theta * theta / (8 * dk) < 10 * kTol.equalPoint())
                    continue;
                for (int k = 0; k < 2; ++k) {
                    // The law of cosines in the triangle of the centres and a crossing, where
                    // the radii meet at theta (inside) or pi - theta (outside).
                    const long double c = std::cos(static_cast<long double>(theta));
                    const long double lr1 = r1, lr2 = r2;
                    const double d = static_cast<double>(
                        std::sqrt(lr1 * lr1 + lr2 * lr2 + (outside ? 2 : -2) * lr1 * lr2 * c));
                    const double beta = u(rng) * 2 * kPi;
                    const double ox = u(rng) - 0.5, oy = u(rng) - 0.5;
                    const double bx = ox + d * std::cos(beta), by = oy + d * std::sin(beta);
                    const ZuImpEllipArc3d a = turnedEllipse(ox, oy, r1, r1, u(rng) * 2 * kPi);
                    const ZuImpEllipArc3d b = turnedEllipse(bx, by, r2, r2, u(rng) * 2 * kPi);
                    const std::vector<ZuPoint3d> want = circleCrossings({ox, oy, r1}, {bx, by, r2});
                    ASSERT_EQ(want.size(), 2u);
                    std::ostringstream what;
                    what << (outside ? "outside" : "inside") << " ratio " << rho << " angle "
                         << theta << " case " << k;
                    expectCrossings(a, b, want, what.str());
                    if (k == 0)
                        expectCrossings(b, a, want, what.str() + ", swapped");
                    ++cases;
                }
            }
    EXPECT_GT(cases, 100);
}

// An ellipse and the same ellipse turned about its centre by a small angle: four crossings at
// angles of the order of the turn. They are the roots along the second ellipse of the first
// one's implicit equation, bracketed on a fine grid and bisected in long double.
TEST(IntersectionShallow, TurnedEllipses) {
    for (double turn : {1e-1, 1e-2, 1e-3, 1e-4}) {
        for (double shift : {0.0, 1e-3}) {
            const double a = 2.0, b = 1.0, t0 = 0.3;
            const ZuImpEllipArc3d e1 = turnedEllipse(0, 0, a, b, t0);
            const ZuImpEllipArc3d e2 = turnedEllipse(shift, 0, a, b, t0 + turn);
            const long double c1 = std::cos(static_cast<long double>(t0)),
                              s1 = std::sin(static_cast<long double>(t0));
            const long double c2 = std::cos(static_cast<long double>(t0 + turn)),
                              s2 = std::sin(static_cast<long double>(t0 + turn));
            auto on2 = [&](long double t, long double& x, long double& y) {
                const long double p = a * std::cos(t), q = b * std::sin(t);
                x = shift + p * c2 - q * s2;
                y = p * s2 + q * c2;
            };
            auto f = [&](long double t) {
                long double x, y;
                on2(t, x, y);
                const long double p = x * c1 + y * s1, q = -x * s1 + y * c1;
                return p * p / (a * a) + q * q / (b * b) - 1;
            };
            std::vector<ZuPoint3d> want;
            const int n = 4096;
            for (int i = 0; i < n; ++i) {
                long double lo = 2 * kPi * i / n, hi = 2 * kPi * (i + 1) / n;
                if ((f(lo) < 0) == (f(hi) < 0))
                    continue;
                for (int j = 0; j < 200; ++j) {
                    const long double m = (lo + hi) / 2;
                    ((f(m) < 0) == (f(lo) < 0) ? lo : hi) = m;
                }
                long double x, y;
                on2((lo + hi) / 2, x, y);
                want.push_back(ZuPoint3d(static_cast<double>(x), static_cast<double>(y), 0));
            }
            std::ostringstream what;
            what << "turn " << turn << " shift " << shift;
            ASSERT_EQ(want.size(), shift == 0.0 ? 4u : want.size()) << what.str();
            ASSERT_GE(want.size(), 2u) << what.str();
            expectCrossings(e1, e2, want, what.str());
            expectCrossings(e2, e1, want, what.str() + ", swapped");
        }
    }
}

// A circle cut by a straight stretch of a polyline (and by a segment) at the distance r cos(a)
// from its centre: two crossings at (+-r sin a, r cos a), at the angle a to the circle. Between
// them the curves part by r a^2 / 8, ten tolerances and more.
TEST(IntersectionShallow, ArcAgainstPolylineAndSegment) {
    for (double angle : {1e-1, 1e-2, 1e-3, 3e-4, 1e-4}) {
        const double r = 1.5;
        const long double h = r * std::cos(static_cast<long double>(angle));
        const long double w = r * std::sin(static_cast<long double>(angle));
        const double y = static_cast<double>(h);
        const std::vector<ZuPoint3d> want = {
            ZuPoint3d(static_cast<double>(-std::sqrt(r * r - (long double)y * y)), y, 0),
            ZuPoint3d(static_cast<double>(std::sqrt(r * r - (long double)y * y)), y, 0)};
        ASSERT_NEAR(want[1].x, static_cast<double>(w), 1e-9);
        const ZuImpEllipArc3d circle = turnedEllipse(0, 0, r, r, 0.7);
        WyArray<ZuPoint3d> v;
        v.append(ZuPoint3d(-3, y, 0));
        v.append(ZuPoint3d(3, y, 0));
        v.append(ZuPoint3d(3, y + 4, 0));
        v.append(ZuPoint3d(-2, y + 5, 0));
        const ZuImpPolyline3d poly(v, 0);
        const ZuImpLinearEnt3d segment(ZuPoint3d(-3, y, 0), ZuPoint3d(3, y, 0), 1, 1);
        std::ostringstream what;
        what << "angle " << angle;
        expectCrossings(circle, poly, want, what.str() + ", polyline");
        expectCrossings(poly, circle, want, what.str() + ", polyline first");
        expectCrossings(circle, segment, want, what.str() + ", segment");
    }
}
