// The pair search of two curves tested against brute force (random pairs) and against exact
// answers (parallel, concentric, crossing and end-point pairs); Newton's refinement of one pair;
// composites; surfaces; bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuLine2d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "support/CurvePairs.h"
#include "support/TestCurves.h"

using zutest::bruteClosestPair;
using zutest::BrutePair;
using zutest::ClosedForm;
using zutest::RandomCurve;
using zutest::TestCurve;
using zutest::TestShape;

namespace {

const double kPi = 3.14159265358979323846;

// The pair that the library finds, its distance, and whether each point is the curve's point
// at the parameter it reports (within 1e-9) and that parameter lies in the interval.
struct Found {
    double distance;
    double u, v;
    ZuPoint3d p, q;
};

Found findPair(const ZuImpCurve3d& a, const ZuImpCurve3d& b, const ZuTol& tol = ZuContext::gTol) {
    ZuImpPointOnCurve3d onA(a), onB(b);
    a.getClosestPointTo(b, onA, onB, tol);
    Found f{0.0, onA.parameter(), onB.parameter(), onA.point(), onB.point()};
    f.distance = f.p.distanceTo(f.q);
    return f;
}

void expectOnCurve(const ClosedForm& k, double lo, double hi, double t, const ZuPoint3d& p) {
    EXPECT_GE(t, lo - 1e-12);
    EXPECT_LE(t, hi + 1e-12);
    EXPECT_LT(k(t).distanceTo(p), 1e-9) << "t " << t;
}

// A curve with closed form and no library kind of its own.
TestShape shapeOf(const std::string& name, const ClosedForm& point,
                  const std::function<ZuVector3d(double, int)>& deriv) {
    TestShape s;
    s.name = name;
    s.point = point;
    s.deriv = deriv;
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Random pairs against brute force

TEST(ClosestPair, RandomPairsMatchBruteForce) {
    // Segments, arcs, quadratics, waves and helix pieces in the plane and in space, both orders
    // of each pair: none is missed by more than 1e-9, and the points lie on their curves.
    std::mt19937 gen(20261229);
    int pairs = 0, worstIndex = -1;
    double worst = 0.0;
    for (int n = 0; n < 1200; ++n) {
        const bool planar = n % 2 == 0;
        const RandomCurve a = zutest::randomCurve(gen, planar);
        const RandomCurve b = zutest::randomCurve(gen, planar);
        const BrutePair brute = bruteClosestPair(a.point, a.lo, a.hi, b.point, b.lo, b.hi);
        for (int order = 0; order < 2; ++order) {
            const RandomCurve& first = order ? b : a;
            const RandomCurve& second = order ? a : b;
            SCOPED_TRACE("pair " + std::to_string(n) + ": " + first.name + " and " + second.name +
                         (planar ? " in the plane" : " in space"));
            const Found f = findPair(*first.imp, *second.imp);
            ++pairs;
            EXPECT_LE(f.distance, brute.distance + 1e-9) << "brute " << brute.distance;
            if (f.distance - brute.distance > worst) {
                worst = f.distance - brute.distance;
                worstIndex = n;
            }
            expectOnCurve(first.point, first.lo, first.hi, f.u, f.p);
            expectOnCurve(second.point, second.lo, second.hi, f.v, f.q);
        }
    }
    EXPECT_EQ(pairs, 2400);
    EXPECT_LE(worst, 1e-9) << "worst pair " << worstIndex;
}

TEST(ClosestPair, ClosedFormPairs) {
    // Pairs whose nearest distance is known exactly.
    struct Case {
        std::string name;
        std::function<ZuImpCurve3d*()> a, b;
        double distance;
    };
    const ZuVector3d z(0, 0, 1);
    const Case cases[] = {
        // Parallel segments one unit apart, overlapping along x.
        {"parallel segments",
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuPoint3d(3, 0, 0), 1, 1); },
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(1, 1, 0), ZuPoint3d(5, 1, 0), 1, 1); }, 1.0},
        // Parallel unbounded lines in space, sqrt(2) apart.
        {"parallel lines",
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 2, 0), 0, 0); },
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(0, 0, 1), ZuVector3d(-2, -4, 0), 0, 0); }, 1.0},
        // Skew lines: x axis and the line x = 0, z = 3 along y.
        {"skew lines",
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(5, 0, 0), ZuVector3d(1, 0, 0), 0, 0); },
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(0, -7, 3), ZuVector3d(0, 2, 0), 0, 0); }, 3.0},
        // Concentric arcs of radii 1 and 2.5 whose ranges overlap: every common angle is nearest.
        {"concentric arcs",
         [z] {
             return new ZuImpEllipArc3d(ZuPoint3d(1, 1, 0), ZuVector3d(1, 0, 0),
                                        ZuVector3d(0, 1, 0), 1.0, 1.0, 0.2, 2.0);
         },
         [z] {
             return new ZuImpEllipArc3d(ZuPoint3d(1, 1, 0), ZuVector3d(1, 0, 0),
                                        ZuVector3d(0, 1, 0), 2.5, 2.5, 1.0, 4.0);
         },
         1.5},
        // Concentric arcs that do not share an angle: the nearest pair joins ends, the end at
        // angle 1 of the inner (radius 1) and the start at angle 2 of the outer (radius 2).
        {"concentric arcs apart",
         [z] {
             return new ZuImpEllipArc3d(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 1.0,
                                        1.0, 0.0, 1.0);
         },
         [z] {
             return new ZuImpEllipArc3d(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2.0,
                                        2.0, 2.0, 3.0);
         },
         std::sqrt(5.0 - 4.0 * std::cos(1.0))},
        // Two segments whose nearest points are both end points: (1, 0) and (2, 1).
        {"end to end",
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1); },
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(2, 1, 0), ZuPoint3d(3, 3, 0), 1, 1); },
         std::sqrt(2.0)},
        // A segment end against the inside of a circle: (0, 3) to the unit circle.
        {"end to circle",
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(0, 3, 0), ZuPoint3d(0, 6, 0), 1, 1); },
         [z] { return new ZuImpEllipArc3d(ZuPoint3d(), z, 1.0); }, 2.0},
        // Crossing curves: a diagonal segment through the unit circle.
        {"crossing",
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(-2, -1, 0), ZuPoint3d(2, 1.5, 0), 1, 1); },
         [z] { return new ZuImpEllipArc3d(ZuPoint3d(), z, 1.0); }, 0.0},
        // Crossing in space: a helix-like arc and a segment through one of its points.
        {"crossing in space",
         [] { return new ZuImpLinearEnt3d(ZuPoint3d(0.6, 0.8, -1), ZuPoint3d(0.6, 0.8, 2), 1, 1); },
         [z] { return new ZuImpEllipArc3d(ZuPoint3d(), z, 1.0); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZuImpCurve3d> a(c.a()), b(c.b());
        for (int order = 0; order < 2; ++order) {
            const Found f = order ? findPair(*b, *a) : findPair(*a, *b);
            EXPECT_NEAR(f.distance, c.distance, 1e-9) << "order " << order;
            EXPECT_LT((order ? b : a)->evalPoint(f.u).distanceTo(f.p), 1e-9);
            EXPECT_LT((order ? a : b)->evalPoint(f.v).distanceTo(f.q), 1e-9);
            EXPECT_NEAR((order ? a : b)->distanceTo(*(order ? b : a), ZuContext::gTol), c.distance,
                        1e-9);
        }
    }
}

TEST(ClosestPair, EndPointPairsGiveTheEndsThemselves) {
    // Where the nearest points are end points, the parameters are the bounds exactly.
    ZuImpLinearEnt3d a(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    ZuImpLinearEnt3d b(ZuPoint3d(2, 1, 0), ZuPoint3d(3, 3, 0), 1, 1);
    const Found f = findPair(a, b);
    EXPECT_EQ(f.u, 1.0);
    EXPECT_EQ(f.v, 0.0);
    // A parabola arc beyond the end of a segment: the segment's end and the parabola's point
    // nearest to it, which brute force gives.
    const TestShape parabola = zutest::makeParabola();
    TestCurve p(parabola, ZuImpInterval(-1.0, 1.0));
    ZuImpLinearEnt3d s(ZuPoint3d(-3, 2, 0), ZuPoint3d(-1.5, 2, 0), 1, 1);
    for (int order = 0; order < 2; ++order) {
        const Found g = order ? findPair(p, s) : findPair(s, p);
        const BrutePair brute = bruteClosestPair([&](double t) { return s.evalPoint(t); }, 0.0, 1.0,
                                                 parabola.point, -1.0, 1.0);
        EXPECT_LE(g.distance, brute.distance + 1e-10);
        EXPECT_EQ(order ? g.v : g.u, 1.0);
    }
}

TEST(ClosestPair, AWellTheGridSamplesHighIsNotMissed) {
    // The segment [0, 1] along x and the curve (t, y(t)) above it, y with a broad dip to 0.30
    // at t = 0.25 and a narrow one to about 0.23 at t = 0.738, between two grid samples, where
    // the grid sees no lower than 0.36: the nearest pair is the narrow dip's bottom and the
    // point of the segment below it.
    const auto y = [](double t, int k) {
        const double a = (t - 0.25) / 0.3, b = (t - 0.738) / 0.05;
        const double ea = 0.70 * std::exp(-a * a), eb = 0.72 * std::exp(-b * b);
        switch (k) {
        case 0:
            return 1.0 - ea - eb;
        case 1:
            return ea * 2 * a / 0.3 + eb * 2 * b / 0.05;
        case 2:
            return ea * (2 - 4 * a * a) / 0.09 + eb * (2 - 4 * b * b) / 0.0025;
        default:
            return ea * (-12 * a + 8 * a * a * a) / 0.027 +
                   eb * (-12 * b + 8 * b * b * b) / 0.000125;
        }
    };
    TestCurve dips(shapeOf(
                       "dips", [y](double t) { return ZuPoint3d(t, y(t, 0), 0); },
                       [y](double t, int k) { return ZuVector3d(k == 1 ? 1 : 0, y(t, k), 0); }),
                   ZuImpInterval(0.0, 1.0));
    ZuImpLinearEnt3d segment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0), 1, 1);
    double bottom = 1.0, at = 0.0;
    for (int i = 0; i <= 200000; ++i) {
        const double t = 0.6 + 0.3 * i / 200000;
        if (y(t, 0) < bottom) {
            bottom = y(t, 0);
            at = t;
        }
    }
    ASSERT_LT(bottom, 0.25);
    for (int order = 0; order < 2; ++order) {
        const Found f = order ? findPair(dips, segment) : findPair(segment, dips);
        EXPECT_NEAR(f.distance, bottom, 1e-9);
        EXPECT_NEAR(order ? f.u : f.v, at, 1e-4);
    }
}

TEST(ClosestPair, AStraightCurveBeyondThePartnerAnswersAtItsEnd) {
    // The circle's block projects wholly past the segment's upper end: the answer is that end
    // and the circle's point nearest to it, without a grid search.
    TestCurve circle(zutest::makeCircle(1.0, ZuPoint3d(10, 0, 0)), ZuImpInterval(0.0, 2 * kPi));
    ZuImpLinearEnt3d segment(ZuPoint3d(0, 3, 0), ZuPoint3d(5, 3, 0), 1, 1);
    circle.resetCounts();
    const Found f = findPair(segment, circle);
    EXPECT_EQ(f.u, 1.0);
    EXPECT_NEAR(f.distance, std::sqrt(25.0 + 9.0) - 1.0, 1e-9);
    const Found g = findPair(circle, segment);
    EXPECT_EQ(g.v, 1.0);
    EXPECT_NEAR(g.distance, std::sqrt(25.0 + 9.0) - 1.0, 1e-9);
    // The segment is left as it was: its interval is not opened and put back.
    ZuImpInterval iv;
    segment.getInterval(iv, 0, 0);
    EXPECT_EQ(iv.lowerBound(), 0.0);
    EXPECT_EQ(iv.upperBound(), 1.0);
}

TEST(ClosestPair, TheConstantAxesAreNotChangedByTheSearch) {
    // The library's x axis takes part in a search as a line; it stays exactly as it was and
    // gains no link.
    TestCurve circle(zutest::makeCircle(1.0, ZuPoint3d(2, 3, 0)), ZuImpInterval(0.0, 2 * kPi));
    const ZuImpLinearEnt3d& axis = ZuImpLinearEnt3d::kXAxis;
    Found f = findPair(axis, circle);
    EXPECT_NEAR(f.distance, 2.0, 1e-9);
    f = findPair(circle, axis);
    EXPECT_NEAR(f.distance, 2.0, 1e-9);
    ZuImpInterval iv;
    axis.getInterval(iv, 0, 0);
    EXPECT_EQ(iv.isUnBounded(), 1);
    EXPECT_EQ(axis.firstLink(kLinkPointOnCurve), nullptr);
}

TEST(ClosestPair, AFastLineAgainstASlowArc) {
    // A line running at 1e7 per unit of parameter against a unit circle, and a 2D curve
    // against an unbounded 2D line: both as brute force and closed form say.
    ZuImpLinearEnt3d fast(ZuPoint3d(-5, 2, 0), ZuVector3d(1e7, 1e6, 0), 1, 1);
    fast.setInterval(ZuImpInterval(0.0, 1e-6), 0);
    TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    // The line y = 2 + (x + 5) / 10 and the circle: distance of the centre minus the radius.
    const double lineDistance = std::fabs(2.0 + 0.5) / std::sqrt(1.0 + 0.01) - 1.0;
    for (int order = 0; order < 2; ++order) {
        const Found f = order ? findPair(circle, fast) : findPair(fast, circle);
        EXPECT_NEAR(f.distance, lineDistance, 1e-9);
    }

    TestCurve parabola(zutest::makeParabola(), ZuImpInterval(-2.0, 2.0));
    parabola.as2d();
    const ZuLine2d line2d(ZuPoint2d(0, -1), ZuPoint2d(1, 0));
    const ZuImpCurve3d& line =
        *static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(line2d));
    ASSERT_EQ(line.isKindOf(Zu::kLinearEnt3d, 1), 0);
    // y = x - 1 against y = x^2: nearest at x = 1/2, distance |1/4 - 1/2 + 1| / sqrt 2.
    for (int order = 0; order < 2; ++order) {
        const Found f = order ? findPair(line, parabola) : findPair(parabola, line);
        EXPECT_NEAR(f.distance, 0.75 / std::sqrt(2.0), 1e-9);
    }
}

TEST(ClosestPair, TheLocalRefinementHoldsABoundAndMovesTheOtherEnd) {
    // The arc of the unit circle over [0, 1] against the line y = 2: the arc's highest point is
    // its end at angle 1, the partner straight above it. Started inside, the walk stops at that
    // bound and brings the line's point under it.
    TestCurve arc(zutest::makeCircle(1.0), ZuImpInterval(0.0, 1.0));
    ZuImpLinearEnt3d line(ZuPoint3d(0, 2, 0), ZuVector3d(1, 0, 0), 0, 0);
    ZuImpPointOnCurve3d onArc(arc, 0.3), onLine(line, 0.3);
    arc.getLocalClosestPoints(line, onArc, onLine, nullptr, nullptr, ZuContext::gTol);
    EXPECT_EQ(onArc.parameter(), 1.0);
    EXPECT_NEAR(onLine.parameter(), std::cos(1.0), 1e-10);
    EXPECT_NEAR(onArc.point().distanceTo(onLine.point()), 2.0 - std::sin(1.0), 1e-10);

    // With ranges: the line's range [-3, -2] holds its point at -2.
    const ZuImpInterval r1(0.0, 1.0), r2(-3.0, -2.0);
    ZuImpPointOnCurve3d a(arc, 0.5), b(line, -2.5);
    arc.getLocalClosestPoints(line, a, b, &r1, &r2, ZuContext::gTol);
    EXPECT_EQ(b.parameter(), -2.0);
    // The arc's point nearest to (-2, 2) within [0, 1] is its end at 1.
    EXPECT_EQ(a.parameter(), 1.0);

    // From a start near the inside minimum of two circles: it converges there.
    TestCurve c1(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    TestCurve c2(zutest::makeCircle(1.0, ZuPoint3d(3, 0, 0)), ZuImpInterval(0.0, 2 * kPi));
    ZuImpPointOnCurve3d p(c1, 0.2), q(c2, kPi - 0.3);
    c1.getLocalClosestPoints(c2, p, q, nullptr, nullptr, ZuContext::gTol);
    EXPECT_NEAR(p.parameter(), 0.0, 1e-9);
    EXPECT_NEAR(q.parameter(), kPi, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Composites

TEST(ClosestPair, CompositesAnswerMemberByMember) {
    // An L of two segments and an arc, composite against a circle and against another
    // composite, in either role: the distance of the nearest member pair, with the composite's
    // point at the parameter it reports.
    ZuImpLinearEnt3d s1(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    ZuImpLinearEnt3d s2(ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0), 1, 1);
    WyArray<void*> members;
    members.append(&s1);
    members.append(&s2);
    ZuImpCompositeCurve3d l(members, 0);
    TestCurve circle(zutest::makeCircle(0.5, ZuPoint3d(3.2, 1.5, 0)), ZuImpInterval(0.0, 2 * kPi));
    for (int order = 0; order < 2; ++order) {
        const Found f = order ? findPair(circle, l) : findPair(l, circle);
        EXPECT_NEAR(f.distance, 0.7, 1e-9);
        const ZuImpCurve3d& comp = l;
        EXPECT_LT(comp.evalPoint(order ? f.v : f.u).distanceTo(order ? f.q : f.p), 1e-9);
    }
    ZuImpEllipArc3d arc(ZuPoint3d(-1, 3, 0), ZuVector3d(0, 0, 1), 1.0);
    ZuImpLinearEnt3d s3(ZuPoint3d(5, 5, 0), ZuPoint3d(6, 6, 0), 1, 1);
    WyArray<void*> others;
    others.append(&s3);
    others.append(&arc);
    ZuImpCompositeCurve3d o(others, 0);
    // Brute force over the pairs of members.
    double brute = 1e300;
    const ZuImpCurve3d* as[2] = {&s1, &s2};
    const ZuImpCurve3d* bs[2] = {&s3, &arc};
    for (const ZuImpCurve3d* x : as) {
        for (const ZuImpCurve3d* w : bs) {
            ZuImpInterval ix, iw;
            x->getInterval(ix, 0, 0);
            w->getInterval(iw, 0, 0);
            brute = std::fmin(brute, bruteClosestPair([x](double t) { return x->evalPoint(t); },
                                                      ix.lowerBound(), ix.upperBound(),
                                                      [w](double t) { return w->evalPoint(t); },
                                                      iw.lowerBound(), iw.upperBound())
                                         .distance);
        }
    }
    for (int order = 0; order < 2; ++order) {
        const Found f = order ? findPair(o, l) : findPair(l, o);
        EXPECT_NEAR(f.distance, brute, 1e-9);
        EXPECT_LT(l.evalPoint(order ? f.v : f.u).distanceTo(order ? f.q : f.p), 1e-9);
        EXPECT_LT(o.evalPoint(order ? f.u : f.v).distanceTo(order ? f.p : f.q), 1e-9);
    }
}

TEST(ClosestPair, TheCompositeClosestPointToAPoint) {
    // The member nearest to the point answers, in the composite's parameter; on a tie (the
    // joint) the first member.
    ZuImpLinearEnt3d s1(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0), 1, 1);
    ZuImpLinearEnt3d s2(ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0), 1, 1);
    WyArray<void*> members;
    members.append(&s1);
    members.append(&s2);
    ZuImpCompositeCurve3d l(members, 0);
    struct Case {
        ZuPoint3d p, nearest;
        double param;
    };
    const Case cases[] = {
        {ZuPoint3d(1, -1, 0), ZuPoint3d(1, 0, 0), 1.0},
        {ZuPoint3d(3, 1.5, 0), ZuPoint3d(2, 1.5, 0), 3.5},
        {ZuPoint3d(3, -1, 0), ZuPoint3d(2, 0, 0), 2.0},
        {ZuPoint3d(5, 5, 0), ZuPoint3d(2, 2, 0), 4.0},
    };
    for (const Case& c : cases) {
        double param = -1;
        const ZuPoint3d q = l.closestPointTo(c.p, param, ZuContext::gTol);
        EXPECT_LT(q.distanceTo(c.nearest), 1e-12);
        EXPECT_NEAR(param, c.param, 1e-12);
        ZuImpPointOnCurve3d on;
        l.getClosestPointTo(c.p, on, ZuContext::gTol);
        EXPECT_EQ(on.curve(), &l);
        EXPECT_NEAR(on.parameter(), c.param, 1e-12);
        EXPECT_LT(on.point().distanceTo(c.nearest), 1e-12);
    }
    // Without members: the origin at 0.
    WyArray<void*> none;
    ZuImpCompositeCurve3d empty(none, 0);
    double param = 5;
    EXPECT_LT(
        empty.closestPointTo(ZuPoint3d(3, 4, 5), param, ZuContext::gTol).distanceTo(ZuPoint3d()),
        1e-15);
    EXPECT_EQ(param, 0.0);
    const Found f = findPair(empty, s2);
    EXPECT_NEAR(f.distance, 2.0, 1e-12);
}

// ---------------------------------------------------------------------------------------------
// Surfaces

TEST(ClosestPair, TheSurfaceFindsThePairWithACurve) {
    // The curve's query hands the work to the surface's own: here one that places both points
    // from closed forms.
    zutest::TestSurface plane(
        zutest::makePlaneSurface(ZuPoint3d(0, 0, -2), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)),
        ZuImpInterval(-5.0, 5.0), ZuImpInterval(-5.0, 5.0));
    plane.closestToCurve = [](const ZuImpCurve3d&, double& t, ZuPoint2d& uv) {
        t = 0.25;
        uv = ZuPoint2d(1.0, 2.0);
    };
    TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpPointOnCurve3d onCurve;
    ZuImpPointOnSurface onSurface;
    circle.getClosestPointTo(plane, onCurve, onSurface, ZuContext::gTol);
    EXPECT_EQ(onCurve.curve(), &circle);
    EXPECT_EQ(onCurve.parameter(), 0.25);
    EXPECT_EQ(onSurface.parameter().x, 1.0);
    EXPECT_EQ(onSurface.parameter().y, 2.0);
}

TEST(ClosestPair, TheCurveNearestToASurfacesBoundary) {
    // A square [0, 4] x [0, 4] in z = 1 with its first side (v = 0) switched off, and a circle
    // of radius 0.5 about (2, -1.5, 1): without that side the nearest boundary curve is one of
    // the two sides x = 0 and x = 4, at distance sqrt(2^2 + 1.5^2) - 0.5 from their low ends.
    zutest::TestSurface square(
        zutest::makePlaneSurface(ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)),
        ZuImpInterval(0.0, 4.0), ZuImpInterval(0.0, 4.0));
    TestCurve circle(zutest::makeCircle(0.5, ZuPoint3d(2, -1.5, 1)), ZuImpInterval(0.0, 2 * kPi));
    ZuPoint3d onCurve;
    ZuPoint3d q = square.closestCurveToBoundary(circle, onCurve, ZuContext::gTol);
    EXPECT_NEAR(q.distanceTo(ZuPoint3d(2, 0, 1)), 0.0, 1e-9);
    EXPECT_NEAR(onCurve.distanceTo(ZuPoint3d(2, -1, 1)), 0.0, 1e-9);
    square.skipBoundarySide(0);
    q = square.closestCurveToBoundary(circle, onCurve, ZuContext::gTol);
    EXPECT_NEAR(onCurve.distanceTo(q), 2.5 - 0.5, 1e-9);
    EXPECT_TRUE(q.distanceTo(ZuPoint3d(0, 0, 1)) < 1e-9 || q.distanceTo(ZuPoint3d(4, 0, 1)) < 1e-9);
    // A circle that touches the last side, x = 0, at (0, 2, 1).
    TestCurve touching(zutest::makeCircle(0.5, ZuPoint3d(-0.5, 2, 1)), ZuImpInterval(0.0, 2 * kPi));
    q = square.closestCurveToBoundary(touching, onCurve, ZuContext::gTol);
    EXPECT_LT(q.distanceTo(ZuPoint3d(0, 2, 1)), 1e-6);
    EXPECT_LT(onCurve.distanceTo(q), 1e-9);
    // Without any side: the origin, and the curve's point untouched.
    zutest::TestSurface open(
        zutest::makePlaneSurface(ZuPoint3d(), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0)),
        ZuImpInterval(), ZuImpInterval());
    ZuPoint3d untouched(7, 7, 7);
    q = open.closestCurveToBoundary(circle, untouched, ZuContext::gTol);
    EXPECT_EQ(q.distanceTo(ZuPoint3d()), 0.0);
    EXPECT_EQ(untouched.distanceTo(ZuPoint3d(7, 7, 7)), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST(ClosestPair, BadInputGivesADefinedAnswer) {
    // Curves that give no numbers, zero-length segments, unbounded curves and NaN tolerances:
    // no crash, both points bound to their curves.
    TestCurve nan(zutest::makeNaNCurve(), ZuImpInterval(0.0, 1.0));
    TestCurve circle(zutest::makeCircle(1.0), ZuImpInterval(0.0, 2 * kPi));
    ZuImpLinearEnt3d dot(ZuPoint3d(3, 0, 0), ZuPoint3d(3, 0, 0), 1, 1);
    ZuImpLinearEnt3d line(ZuPoint3d(0, 5, 0), ZuVector3d(1, 0, 0), 0, 0);
    TestCurve openParabola(zutest::makeParabola(), ZuImpInterval());
    const ZuImpCurve3d* curves[] = {&nan, &circle, &dot, &line, &openParabola};
    ZuTol nanTol;
    nanTol.setEqualPoint(std::numeric_limits<double>::quiet_NaN());
    for (const ZuImpCurve3d* a : curves) {
        for (const ZuImpCurve3d* b : curves) {
            for (const ZuTol* tol : {static_cast<const ZuTol*>(&ZuContext::gTol),
                                     static_cast<const ZuTol*>(&nanTol)}) {
                ZuImpPointOnCurve3d onA, onB;
                a->getClosestPointTo(*b, onA, onB, *tol);
                EXPECT_EQ(onA.curve(), a);
                EXPECT_EQ(onB.curve(), b);
            }
        }
    }
    // A zero-length segment is its point: its distance to the circle is 2.
    EXPECT_NEAR(dot.distanceTo(circle, ZuContext::gTol), 2.0, 1e-9);
    EXPECT_NEAR(circle.distanceTo(dot, ZuContext::gTol), 2.0, 1e-9);
    // The unbounded line y = 5 and the circle.
    EXPECT_NEAR(line.distanceTo(circle, ZuContext::gTol), 4.0, 1e-9);
}
