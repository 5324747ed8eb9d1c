// Exact offsets of circles and ellipses: every point of the offset stands at the distance
// along n x T from the base point of the same parameter; circles collapse onto their centre
// and pass through it; the reversal lists; bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuTol.h"
#include "support/CountingHooks.h"

namespace {

const double kPi = 3.14159265358979323846;
const ZuVector3d kZ(0, 0, 1);

struct Deleter {
    void operator()(ZuImpEntity3d* e) const { delete e; }
};
typedef std::unique_ptr<ZuImpEntity3d, Deleter> Result;

// The arc's point and tangent at t from its defining numbers.
struct Ellipse {
    ZuPoint3d o;
    ZuVector3d u, v;
    double R, r;
    ZuPoint3d at(double t) const { return o + u * (R * std::cos(t)) + v * (r * std::sin(t)); }
    ZuVector3d tangent(double t) const { return u * (-R * std::sin(t)) + v * (r * std::cos(t)); }
};

// The point at distance d along unit(n x T) from the base point at t.
ZuPoint3d offsetPoint(const Ellipse& e, const ZuVector3d& n, double d, double t) {
    ZuVector3d w = n.crossProduct(e.tangent(t));
    w = w / w.length();
    return e.at(t) + w * d;
}

} // namespace

TEST(ArcOffsetTest, CirclesOffsetToConcentricCircles) {
    // A circle of radius 2 in a tilted plane over [0.5, 4], offset with the normal agreeing and
    // opposing, inwards, outwards and past the centre: the offset is a circle whose point at t
    // is the base point at t moved by d along unit(n x T), linked to the circle as its base;
    // only past the centre does the whole range run against the base.
    const ZuPoint3d o(1, -2, 3);
    const ZuVector3d u = ZuVector3d(1, 1, 0) / std::sqrt(2.0);
    const ZuVector3d v = ZuVector3d(-1, 1, 1) / std::sqrt(3.0);
    const ZuVector3d normal = u.crossProduct(v);
    const Ellipse e{o, u, v, 2.0, 2.0};
    ZuImpEllipArc3d circle(o, u, v, 2.0, 2.0, 0.5, 4.0);
    const struct {
        double d;
        double sense; // along the normal, or against it
        double radius;
        int reversed;
    } rows[] = {{1.0, 1, 1.0, 0},   {-1.5, 1, 3.5, 0}, {3.0, 1, 1.0, 1}, {1.0, -1, 3.0, 0},
                {-3.0, -1, 1.0, 1}, {0.0, 1, 2.0, 0},  {7.5, 1, 5.5, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.d * row.sense);
        const ZuVector3d n = normal * (row.sense * 2.5); // not unit: made so
        WyArray<double> starts, ends;
        starts.append(9.0);
        ends.append(9.5);
        Result r(circle.exactOffset(row.d, n, &starts, &ends, Zu::kExtendByArc, ZuContext::gTol));
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->isKindOf(Zu::kEllipArc3d, 0));
        const ZuImpEllipArc3d& arc = static_cast<const ZuImpEllipArc3d&>(*r);
        EXPECT_NEAR(arc.majorRadius(), row.radius, 1e-14);
        EXPECT_EQ(arc.minorRadius(), arc.majorRadius());
        EXPECT_EQ(arc.offsetBaseCurve(), &circle);
        for (double t = 0.5; t <= 4.0; t += 0.25)
            EXPECT_LT(arc.evalPoint(t).distanceTo(offsetPoint(e, n / n.length(), row.d, t)), 1e-13)
                << t;
        ASSERT_EQ(starts.length(), row.reversed);
        ASSERT_EQ(ends.length(), row.reversed);
        if (row.reversed) {
            EXPECT_EQ(starts[0], 0.5);
            EXPECT_EQ(ends[0], 4.0);
        }
    }
}

TEST(ArcOffsetTest, ACircleShrinksOntoItsCentre) {
    // By its radius, towards the centre: a position there, of the base's dimension; within ten
    // times the point tolerance of the radius still the centre.
    ZuImpEllipArc3d circle(ZuPoint3d(2, 1, 0), kZ, 2.0);
    for (double d : {2.0, 2.0 + 5e-10, 2.0 - 5e-10}) {
        Result r(circle.exactOffset(d, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type(1), Zu::kPosition3d);
        EXPECT_EQ(static_cast<ZuImpPosition3d&>(*r).point().distanceTo(ZuPoint3d(2, 1, 0)), 0.0);
    }
    Result other(
        circle.exactOffset(-2.0, -kZ, nullptr, nullptr, Zu::kExtendPieces, ZuContext::gTol));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->type(1), Zu::kPosition3d);
    // Outwards by the radius it is a circle of twice the radius.
    Result out(circle.exactOffset(-2.0, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(out);
    EXPECT_EQ(static_cast<ZuImpEllipArc3d&>(*out).majorRadius(), 4.0);
    // A 2D-backed circle gives the 2D position.
    ZuImpEllipArc3d flat(ZuPoint3d(2, 1, 0), kZ, 2.0);
    flat.setEntity2d(nullptr, Zu::kCircArc2d);
    Result p(flat.exactOffset(2.0, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->entityType(), -Zu::kPosition2d);
}

TEST(ArcOffsetTest, EllipsesTakeTheOffsetCurve) {
    // An ellipse's offset is an offset curve over it whose points stand at the distance along
    // unit(n x T); a closed ellipse offset inwards between its least and greatest radius of
    // curvature runs backwards in stretches that the lists report.
    const Ellipse e{ZuPoint3d(0, 0, 1), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0, 1.0};
    ZuImpEllipArc3d ellipse(e.o, e.u, e.v, 3.0, 1.0, 0.0, 2 * kPi);
    for (double d : {0.2, -0.7, 1.5}) {
        SCOPED_TRACE(d);
        WyArray<double> starts, ends;
        Result r(ellipse.exactOffset(d, kZ, &starts, &ends, Zu::kExtendByArc, ZuContext::gTol));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->type(1), Zu::kOffsetCurve3d);
        const ZuImpCurve3d& o = static_cast<const ZuImpCurve3d&>(*r);
        for (double t = 0.0; t < 2 * kPi; t += 0.3)
            EXPECT_LT(o.evalPoint(t).distanceTo(offsetPoint(e, kZ, d, t)), 1e-12) << t;
        // The radius of curvature runs from r^2 / R = 1/3 to R^2 / r = 9.
        EXPECT_EQ(starts.length() > 0, d > 1.0 / 3.0);
        EXPECT_EQ(starts.length(), ends.length());
    }
}

TEST(ArcOffsetTest, BadInputGivesDefinedAnswers) {
    // A distance that is no number and an unusable tolerance give no offset; a zero normal and
    // a circle of radius 0 give circles by the radius rule; nothing is left behind, also when a
    // block or the link is refused.
    zutest::CountingHooks hooks;
    ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), kZ, 2.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double d : {nan, HUGE_VAL, -HUGE_VAL})
        EXPECT_EQ(circle.exactOffset(d, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol),
                  nullptr);
    ZuTol bad;
    bad.setEqualPoint(nan);
    EXPECT_EQ(circle.exactOffset(1.0, kZ, nullptr, nullptr, Zu::kExtendByArc, bad), nullptr);
    Result flat(
        circle.exactOffset(0.5, ZuVector3d(), nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(flat);
    EXPECT_EQ(static_cast<ZuImpEllipArc3d&>(*flat).majorRadius(), 1.5);
    flat.reset();
    ZuImpEllipArc3d dot(ZuPoint3d(1, 1, 1), kZ, 0.0);
    Result ring(dot.exactOffset(-0.5, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(ring);
    EXPECT_EQ(static_cast<ZuImpEllipArc3d&>(*ring).majorRadius(), 0.5);
    ring.reset();
    Result centre(dot.exactOffset(0.0, kZ, nullptr, nullptr, Zu::kExtendByArc, ZuContext::gTol));
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->type(1), Zu::kPosition3d);
    centre.reset();
    const long refused = zutest::forEachAllocationFailure([&] {
        WyArray<double> starts, ends;
        ZuImpEntity3d* r =
            circle.exactOffset(3.0, kZ, &starts, &ends, Zu::kExtendByArc, ZuContext::gTol);
        if (r) {
            EXPECT_EQ(starts.length(), 1);
            EXPECT_EQ(static_cast<ZuImpCurve3d*>(r)->offsetBaseCurve(), &circle);
            delete r;
        } else {
            EXPECT_EQ(starts.length(), 0);
            EXPECT_EQ(ends.length(), 0);
        }
    });
    EXPECT_GT(refused, 0);
    EXPECT_EQ(hooks.live(), 0);
}
