// Arcs projected onto planes along directions: every point of the image arc against the
// projection of the source's point at the same parameter, circles and ellipses against
// their radii, edge-on images, degenerate arcs, and the way back from an image point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "ZuTol.h"
#include "analytic/EllipArcTestAccess.h"
#include "foundation/value_test_util.h"
#include "support/TestConstants.h"
#include "support/TestObjects.h"

using zutest::kPi;
using zutest::near;

namespace {

const ZuTol kTol;

// x moved along w onto the plane, by the closed form.
ZuPoint3d projectPoint(const ZuPoint3d& x, const ZuImpPlanarEnt& plane, const ZuVector3d& w) {
    const ZuVector3d n = plane.normal();
    return x - ((x - plane.pointOnPlane()).dotProduct(n) / w.dotProduct(n)) * w;
}

std::unique_ptr<ZuImpEntity3d> projected(const ZuImpEllipArc3d& arc, const ZuImpPlanarEnt& plane,
                                         const ZuVector3d& w) {
    return std::unique_ptr<ZuImpEntity3d>(arc.project(plane, w, kTol));
}

ZuVector3d randomUnit(std::mt19937& rng) {
    std::normal_distribution<double> g;
    ZuVector3d v(g(rng), g(rng), g(rng));
    return v / v.length();
}

} // namespace

TEST(ArcProjectTest, ImagesAgreePointByPointWithTheProjectedArc) {
    // Random arcs, planes and directions, and the case where the image runs against the arc's
    // normal: the unit circle in XY onto the plane with normal (1, 0, 1) along (-1, 0, 0.1).
    std::mt19937 rng(114);
    std::uniform_real_distribution<double> u(-2.0, 2.0), r(0.3, 3.0), ang(-3.0, 3.0);
    struct Case {
        ZuImpEllipArc3d arc;
        ZuImpPlanarEnt plane;
        ZuVector3d w;
    };
    std::vector<Case> cases;
    {
        ZuImpPlanarEnt plane;
        plane.set(ZuPoint3d(0.5, 0, 0), ZuVector3d(1, 0, 1));
        cases.push_back({ZuImpEllipArc3d(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0),
                                         ZuVector3d(0, 1, 0), 1, 1, 0, kPi / 2),
                         plane, ZuVector3d(-1, 0, 0.1)});
    }
    for (int i = 0; i < 60; ++i) {
        const ZuVector3d uAxis = randomUnit(rng);
        const ZuVector3d vAxis = uAxis.crossProduct(randomUnit(rng)).normal(kTol);
        const double s = ang(rng);
        ZuImpEllipArc3d arc(ZuPoint3d(u(rng), u(rng), u(rng)), uAxis, vAxis, r(rng), r(rng), s,
                            s + 0.5 + 2.0 * std::fabs(ang(rng)));
        arc.setParamOffset(ang(rng));
        ZuImpPlanarEnt plane;
        plane.set(ZuPoint3d(u(rng), u(rng), u(rng)), randomUnit(rng));
        if (i % 4 == 0)
            plane.reverseNormal();
        ZuVector3d w = randomUnit(rng);
        if (std::fabs(w.dotProduct(plane.normal())) < 0.2 ||
            std::fabs(w.dotProduct(arc.normal())) < 0.2)
            continue;
        cases.push_back({arc, plane, w});
    }
    ASSERT_GT(cases.size(), 20u);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const auto image = projected(c.arc, c.plane, c.w);
        ASSERT_TRUE(image) << k;
        ASSERT_EQ(image->type(0), Zu::kEllipArc3d) << k;
        const ZuImpEllipArc3d& e = static_cast<const ZuImpEllipArc3d&>(*image);
        ZuImpInterval a, b;
        c.arc.getInterval(a, 0, 0);
        e.getInterval(b, 0, 0);
        EXPECT_NEAR(b.lowerBound(), a.lowerBound(), 1e-12) << k;
        EXPECT_NEAR(b.upperBound(), a.upperBound(), 1e-12) << k;
        EXPECT_GE(e.paramOffset(), -kPi);
        EXPECT_LE(e.paramOffset(), kPi);
        EXPECT_GE(e.majorRadius(), e.minorRadius() - 1e-12) << k;
        for (int i = 0; i <= 50; ++i) {
            const double t = a.lowerBound() + (a.upperBound() - a.lowerBound()) * i / 50.0;
            const ZuPoint3d expected = projectPoint(c.arc.evalPoint(t), c.plane, c.w);
            EXPECT_TRUE(near(e.evalPoint(t), expected, 1e-9)) << k << " t " << t;
        }
        EXPECT_NEAR(c.plane.signedDistanceTo(e.center()), 0.0, 1e-12) << k;
    }
}

TEST(ArcProjectTest, CirclesAndTheirEllipses) {
    // Along its normal onto a parallel plane: the same circle, lifted.
    auto* circleImp = new ZuImpEllipArc3d(ZuPoint3d(1, 2, 0), ZuVector3d(0, 0, 1), 2.0);
    zutest::TestWrapper3d owner(circleImp);
    ASSERT_TRUE(circleImp->entity3d(0));
    ZuImpPlanarEnt high;
    high.set(ZuPoint3d(0, 0, 5), ZuVector3d(0, 0, 1));
    auto image = projected(*circleImp, high, ZuVector3d(0, 0, -3));
    ASSERT_TRUE(image);
    const ZuImpEllipArc3d& same = static_cast<const ZuImpEllipArc3d&>(*image);
    EXPECT_NEAR(same.majorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(same.minorRadius(), 2.0, 1e-12);
    EXPECT_TRUE(near(same.center(), ZuPoint3d(1, 2, 5)));
    EXPECT_EQ(same.type(1), Zu::kCircArc3d); // the source has a public object
    // Without a public object the image keeps the elliptical code.
    const ZuImpEllipArc3d bare(*circleImp);
    image = projected(bare, high, ZuVector3d(0, 0, 1));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type(1), Zu::kEllipArc3d);

    // Orthogonally onto planes at angle theta: radii R and R |cos theta|.
    for (double theta : {0.3, 1.0, 2.0}) {
        ZuImpPlanarEnt slope;
        const ZuVector3d n(std::sin(theta), 0, std::cos(theta));
        slope.set(ZuPoint3d(0, 0, -1), n);
        image = projected(bare, slope, n);
        ASSERT_TRUE(image) << theta;
        const ZuImpEllipArc3d& e = static_cast<const ZuImpEllipArc3d&>(*image);
        EXPECT_NEAR(e.majorRadius(), 2.0, 1e-12) << theta;
        EXPECT_NEAR(e.minorRadius(), 2.0 * std::fabs(std::cos(theta)), 1e-12) << theta;
    }
}

TEST(ArcProjectTest, EdgeOnTheImageIsTheSegmentOfTheExtremes) {
    ZuImpPlanarEnt yz;
    yz.set(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0));
    const struct {
        const char* name;
        double s, e;
        ZuPoint3d a, b;
    } cases[] = {
        // The whole ellipse x^2/4 + y^2 = 1 seen along x: from (0, 1) to (0, -1).
        {"full", 0, 2 * kPi, {0, 1, 0}, {0, -1, 0}},
        // The quarter from the +x axis to the +y axis: the extreme at +y, and the start
        // standing in for the other extreme, which the arc does not pass.
        {"quarter", 0, kPi / 2, {0, 1, 0}, {0, 0, 0}},
        {"short", 0.2, 0.7, {0, std::sin(0.7), 0}, {0, std::sin(0.2), 0}},
    };
    for (const auto& c : cases) {
        const ZuImpEllipArc3d arc(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2,
                                  1, c.s, c.e);
        const auto image = projected(arc, yz, ZuVector3d(1, 0, 0));
        ASSERT_TRUE(image) << c.name;
        ASSERT_EQ(image->type(1), Zu::kLineSeg3d) << c.name;
        const ZuImpLinearEnt3d& seg = static_cast<const ZuImpLinearEnt3d&>(*image);
        const ZuPoint3d p = seg.startPoint(), q = seg.endPoint();
        const bool same = near(p, c.a, 1e-12) && near(q, c.b, 1e-12);
        const bool swapped = near(p, c.b, 1e-12) && near(q, c.a, 1e-12);
        EXPECT_TRUE(same || swapped) << c.name << " " << p.y << " " << q.y;
    }
}

TEST(ArcProjectTest, DegenerateArcsAndDirectionsAlongThePlane) {
    const ZuImpPlanarEnt xy;
    // A zero-radius arc is a point.
    const ZuImpEllipArc3d dot(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), 0.0);
    auto image = projected(dot, xy, ZuVector3d(0, 1, 1));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->type(1), Zu::kPosition3d);
    EXPECT_TRUE(near(static_cast<const ZuImpPosition3d&>(*image).point(), ZuPoint3d(1, -1, 0)));
    // A big circle's tiny piece collapses to a point where it stands, not at its centre.
    const ZuImpEllipArc3d sliver(ZuPoint3d(0, 0, 3), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 5, 5,
                                 0, 1e-13);
    image = projected(sliver, xy, ZuVector3d(0, 0, 1));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->type(1), Zu::kPosition3d);
    EXPECT_TRUE(
        near(static_cast<const ZuImpPosition3d&>(*image).point(), ZuPoint3d(5, 0, 0), 1e-9));
    // A direction along the target plane reaches it nowhere: no entity, never one of NaNs.
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 1), 1.0);
    EXPECT_EQ(circle.project(xy, ZuVector3d(1, 1, 0), kTol), nullptr);
    EXPECT_EQ(dot.project(xy, ZuVector3d(1, 0, 0), kTol), nullptr);
}

TEST(ArcProjectTest, TheConstantPlanesProjectAndMapBackWithoutLinks) {
    ZuImpEllipArc3d arc(ZuPoint3d(1, 2, 3), ZuVector3d(1, 0, 0), ZuVector3d(0, 0.6, 0.8), 2, 1, 0.5,
                        2.5);
    const ZuVector3d w(0.1, 0.2, 1);
    const auto image = projected(arc, ZuImpPlanarEnt::kXYPlane, w);
    ASSERT_TRUE(image);
    const ZuImpCurve3d& curve = static_cast<const ZuImpCurve3d&>(*image);
    for (double t : {0.5, 1.2, 2.5}) {
        EXPECT_TRUE(near(curve.evalPoint(t),
                         projectPoint(arc.evalPoint(t), ZuImpPlanarEnt::kXYPlane, w), 1e-12));
        const ZuImpPointOnCurve3d onImage(curve, t);
        ZuImpPointOnCurve3d back;
        arc.reverseProject(onImage, ZuImpPlanarEnt::kXYPlane, w, back, kTol);
        EXPECT_EQ(back.curve(), &arc);
        EXPECT_NEAR(back.parameter(), t, 1e-10);
    }
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.firstLink(), nullptr);
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.entity3d(0), nullptr); // no face was recorded
}

TEST(ArcProjectTest, ImagePointsMapBackToTheirParameters) {
    ZuImpEllipArc3d arc(ZuPoint3d(1, -1, 2), ZuVector3d(1, 2, 2) / 3.0, ZuVector3d(2, 1, -2) / 3.0,
                        3, 1.25, -1, 4);
    arc.setParamOffset(0.6);
    ZuImpPlanarEnt plane;
    plane.set(ZuPoint3d(0, 0, -2), ZuVector3d(0.2, -0.3, 1));
    const ZuVector3d w(0.3, 0.1, 1);
    const auto image = projected(arc, plane, w);
    ASSERT_TRUE(image);
    const ZuImpCurve3d& curve = static_cast<const ZuImpCurve3d&>(*image);
    // Parameters at the edges of acos's domain (angles 0 and pi) included.
    for (double t : {-0.6, kPi - 0.6, -1.0, 0.0, 1.3, 2.9, 4.0}) {
        const ZuImpPointOnCurve3d onImage(curve, t);
        ZuImpPointOnCurve3d back;
        arc.reverseProject(onImage, plane, w, back, kTol);
        EXPECT_EQ(back.curve(), &arc);
        const double d = std::remainder(back.parameter() - t, 2 * kPi);
        EXPECT_NEAR(d, 0.0, 1e-10) << t;
        // Asked through the abstract curve's slot, the arc answers the same.
        const ZuImpCurve3d& base = arc;
        ZuImpPointOnCurve3d viaSlot;
        base.reverseProject(onImage, plane, w, viaSlot, kTol);
        EXPECT_EQ(viaSlot.curve(), &arc);
        EXPECT_EQ(viaSlot.parameter(), back.parameter()) << t;
    }
    // A point that is no image of the arc: no match; the point on the arc is still on it.
    ZuMatrix3d m;
    m.setToProjection(ZuPlane(plane.pointOnPlane(), plane.normal()), w);
    ZuImpPointOnCurve3d onThis;
    EXPECT_EQ(ZuEllipArcTestAccess::reverseMap(arc, ZuPoint3d(40, 40, 40), m, onThis, kTol), 0);
    EXPECT_TRUE(std::isfinite(onThis.parameter()));
    // Seen edge-on the image has no angle to find: 0, and the point stays where it was.
    ZuMatrix3d flat;
    flat.setToProjection(ZuPlane(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0)), ZuVector3d(1, 0, 0));
    const ZuImpEllipArc3d upright(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 2,
                                  1);
    ZuImpPointOnCurve3d stays(upright, 0.25);
    EXPECT_EQ(ZuEllipArcTestAccess::reverseMap(upright, ZuPoint3d(0, 0.5, 0), flat, stays, kTol),
              0);
    EXPECT_EQ(stays.parameter(), 0.25);
}
