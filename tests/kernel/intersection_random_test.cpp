// Thousands of random pairs of curves in the XY plane (test curves, arcs, lines, segments,
// polylines and composites), intersected through the curves' own intersectWith and compared
// with a brute-force search: the same meetings, none missed and none extra, each point on both
// curves to 1e-10 and each parameter pair in the order of the curve asked. Pairs that touch or
// come within the tolerance of a degenerate arrangement (a shallow crossing, an end on the
// other curve, two crossings almost at one point) have no count that a tolerance can settle and
// are left out; the tests check that they stay few.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "WyArray.h"
#include "ZuCurveIntData.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuMatrix3d.h"
#include "support/BruteIntersect.h"
#include "support/RegionFixtures.h"
#include "support/TestConstants.h"
#include "support/TestCurves.h"

using namespace zutest;

namespace {

const ZuTol kTol;

// A curve of one of the families, with what the brute force needs to know of it.
struct Made {
    ZuImpCurve3d* curve = nullptr;
    BruteRange range;
    std::string what;

    Made() = default;
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    ~Made() {
        if (curve)
            curve->deleteIfNotUsed();
    }
};

enum Family { kWave, kEllipse, kWobbly, kParabola, kArc, kSegment, kLine, kPolyline, kComposite };

class Maker {
public:
    explicit Maker(unsigned seed) : mRng(seed) {}

    double uniform(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(mRng);
    }
    int integer(int a, int b) { return std::uniform_int_distribution<int>(a, b)(mRng); }
    ZuPoint3d point(double r = 2.0) { return ZuPoint3d(uniform(-r, r), uniform(-r, r), 0); }

    void make(Family f, Made& m) {
        std::ostringstream what;
        switch (f) {
        case kWave: {
            const double a = uniform(0.2, 1.0), k = uniform(0.5, 3.0), x0 = uniform(-3, 0);
            TestCurve* c = new TestCurve(makeSinusoid(a, k), ZuImpInterval(x0, x0 + uniform(2, 5)));
            c->transformBy(ZuMatrix3d::translation(point(1.0).asVector()) *
                           ZuMatrix3d::rotation(uniform(0, kPi), ZuVector3d::kZAxis, ZuPoint3d()));
            what << "wave a " << a << " k " << k;
            set(m, c, what.str());
            break;
        }
        case kEllipse: {
            const double a = uniform(0.3, 2.0), b = uniform(0.3, 2.0);
            const bool whole = integer(0, 1) == 0;
            const double lo = whole ? 0.0 : uniform(0, 3),
                         hi = whole ? 2 * kPi : lo + uniform(1, 5);
            TestCurve* c = new TestCurve(makeEllipse(a, b), ZuImpInterval(lo, hi));
            if (whole && integer(0, 1))
                c->setPeriod(2 * kPi);
            c->transformBy(ZuMatrix3d::translation(point(1.0).asVector()) *
                           ZuMatrix3d::rotation(uniform(0, kPi), ZuVector3d::kZAxis, ZuPoint3d()));
            what << "ellipse " << a << " x " << b << " [" << lo << ", " << hi << "]";
            set(m, c, what.str());
            break;
        }
        case kWobbly: {
            const double r = uniform(0.3, 2.0);
            TestCurve* c =
                new TestCurve(makeWobblyCircle(r, point(1.0)), ZuImpInterval(0.0, 2 * kPi));
            c->setPeriod(2 * kPi);
            what << "wobbly circle " << r;
            set(m, c, what.str());
            break;
        }
        case kParabola: {
            TestCurve* c = new TestCurve(makeParabola(), ZuImpInterval(-1.5, 1.5));
            const double s = uniform(0.4, 1.5);
            c->transformBy(
                ZuMatrix3d::translation(point(1.0).asVector()) *
                ZuMatrix3d::rotation(uniform(0, 2 * kPi), ZuVector3d::kZAxis, ZuPoint3d()) *
                ZuMatrix3d::scaling(s, ZuPoint3d()));
            what << "parabola " << s;
            set(m, c, what.str());
            break;
        }
        case kArc: {
            const double r1 = uniform(0.3, 2.0);
            const double r2 = integer(0, 1) ? r1 : uniform(0.3, 2.0);
            const double turn = uniform(0, kPi);
            const ZuVector3d u(std::cos(turn), std::sin(turn), 0), v(-u.y, u.x, 0);
            const double a = uniform(0, 2 * kPi), b = a + uniform(0.5, 2 * kPi);
            ZuImpEllipArc3d* c = new ZuImpEllipArc3d(point(1.0), u, v, r1, r2, a, b);
            what << "arc " << r1 << " x " << r2 << " over " << b - a;
            set(m, c, what.str());
            break;
        }
        case kSegment: {
            const ZuPoint3d p = point(), q = point();
            set(m, new ZuImpLinearEnt3d(p, q, 1, 1), "segment");
            break;
        }
        case kLine: {
            const double turn = uniform(0, kPi);
            ZuImpLinearEnt3d* c = new ZuImpLinearEnt3d(
                point(), ZuVector3d(std::cos(turn), std::sin(turn), 0) * uniform(0.5, 2), 0, 0);
            set(m, c, "line");
            // A long stretch about the foot of the origin; the other curves lie within 3 of
            // it, and another line crosses this one within 1000 unless they are nearly
            // parallel.
            const double speed = c->velocity().length();
            const double foot = c->paramOf(ZuPoint3d(), kTol);
            m.range.lo = foot - 1000 / speed;
            m.range.hi = foot + 1000 / speed;
            break;
        }
        case kPolyline: {
            WyArray<ZuPoint3d> v;
            const int n = integer(4, 12);
            for (int i = 0; i < n; ++i)
                v.append(point());
            ZuImpPolyline3d* c = new ZuImpPolyline3d(v, 0);
            what << "polyline of " << n;
            set(m, c, what.str());
            for (int i = 0; i < c->numKnots(); ++i)
                m.range.breaks.push_back(c->knotAt(i));
            break;
        }
        case kComposite: {
            // A chain of segments and arcs, each starting where the last one ended.
            std::vector<ZuImpCurve3d*> members;
            ZuPoint3d at = point();
            const int n = integer(2, 5);
            for (int i = 0; i < n; ++i) {
                if (integer(0, 1)) {
                    const ZuPoint3d to = point();
                    members.push_back(newSegment(at, to));
                    at = to;
                } else {
                    const double r = uniform(0.3, 1.5), a = uniform(0, 2 * kPi);
                    const double b = a + uniform(0.5, 4.0);
                    const ZuPoint3d c = at - ZuVector3d(std::cos(a), std::sin(a), 0) * r;
                    members.push_back(newArc(c, r, a, b));
                    at = c + ZuVector3d(std::cos(b), std::sin(b), 0) * r;
                }
            }
            WyArray<void*> list;
            for (ZuImpCurve3d* c : members)
                list.append(c);
            ZuImpCompositeCurve3d* c = new ZuImpCompositeCurve3d(list, 1);
            handOver(list);
            what << "composite of " << n;
            set(m, c, what.str());
            WyArray<double> joints;
            c->getSegParams(joints);
            for (int i = 0; i < joints.length(); ++i)
                m.range.breaks.push_back(joints[i]);
            break;
        }
        }
    }

private:
    void set(Made& m, ZuImpCurve3d* c, const std::string& what) {
        m.curve = c;
        m.what = what;
        ZuImpInterval iv;
        c->getInterval(iv, 0, 0);
        m.range.curve = c;
        m.range.lo = iv.lowerBound();
        m.range.hi = iv.upperBound();
    }

    std::mt19937 mRng;
};

struct Tally {
    int pairs = 0, left = 0, meetings = 0;
};

bool nearEnd(const Made& m, const ZuPoint3d& p) {
    ZuImpInterval iv;
    m.curve->getInterval(iv, 0, 0);
    if (!iv.isBounded())
        return false;
    return m.curve->evalPoint(iv.lowerBound()).distanceTo(p) < 1e-7 ||
           m.curve->evalPoint(iv.upperBound()).distanceTo(p) < 1e-7;
}

// One pair: the engine against the brute force, or left out when the arrangement is one that
// a tolerance cannot settle.
void comparePair(const Made& a, const Made& b, Tally& tally) {
    ++tally.pairs;
    ZuCurveIntData r;
    a.curve->intersectWith(*b.curve, ZuVector3d::kZAxis, r, kTol);
    const std::vector<BruteMeeting> brute = bruteIntersections(a.range, b.range, 1500);

    bool settled = r.numOverlap() == 0;
    for (const BruteMeeting& m : brute)
        settled = settled && m.angle > 0.01 && !nearEnd(a, m.point) && !nearEnd(b, m.point);
    for (size_t i = 0; i < brute.size(); ++i)
        for (size_t j = i + 1; j < brute.size(); ++j)
            settled = settled && brute[i].point.distanceTo(brute[j].point) > 1e-6;
    for (int i = 0; i < r.numIntPoints(); ++i) {
        double t1 = 0, t2 = 0;
        r.getIntParams(i, t1, t2);
        settled = settled && meetingAngle(*a.curve, t1, *b.curve, t2) > 0.01 &&
                  !nearEnd(a, r.intPnt(i)) && !nearEnd(b, r.intPnt(i));
    }
    if (!settled) {
        ++tally.left;
        return;
    }
    tally.meetings += static_cast<int>(brute.size());
    const std::string pair = a.what + " with " + b.what;
    EXPECT_EQ(r.numIntPoints(), static_cast<int>(brute.size())) << pair;
    for (const BruteMeeting& m : brute) {
        bool found = false;
        for (int i = 0; i < r.numIntPoints(); ++i)
            found = found || r.intPnt(i).distanceTo(m.point) < 1e-7;
        EXPECT_TRUE(found) << pair << ": missed (" << m.point.x << ", " << m.point.y << ")";
    }
    for (int i = 0; i < r.numIntPoints(); ++i) {
        double t1 = 0, t2 = 0;
        r.getIntParams(i, t1, t2);
        const ZuPoint3d p = r.intPnt(i);
        bool found = false;
        for (const BruteMeeting& m : brute)
            found = found || p.distanceTo(m.point) < 1e-7;
        EXPECT_TRUE(found) << pair << ": extra (" << p.x << ", " << p.y << ")";
        EXPECT_LT(a.curve->evalPoint(t1).distanceTo(p), 1e-10) << pair;
        EXPECT_LT(b.curve->evalPoint(t2).distanceTo(p), 1e-10) << pair;
    }
}

void runPairs(unsigned seed, int count, const std::vector<Family>& first,
              const std::vector<Family>& second) {
    Maker maker(seed);
    Tally tally;
    for (int k = 0; k < count; ++k) {
        Made a, b;
        maker.make(first[maker.integer(0, static_cast<int>(first.size()) - 1)], a);
        maker.make(second[maker.integer(0, static_cast<int>(second.size()) - 1)], b);
        comparePair(a, b, tally);
        if (::testing::Test::HasFailure())
            break;
    }
    // The comparison decides for nearly all pairs, and they meet often enough to say something.
    EXPECT_LT(tally.left, tally.pairs / 20 + 1);
    EXPECT_GT(tally.meetings, tally.pairs / 2);
}

const std::vector<Family> kAll = {kWave,    kEllipse, kWobbly,   kParabola, kArc,
                                  kSegment, kLine,    kPolyline, kComposite};

} // namespace

TEST(IntersectionRandom, TestCurves) {
    runPairs(20260101u, 500, {kWave, kEllipse, kWobbly, kParabola},
             {kWave, kEllipse, kWobbly, kParabola});
}

TEST(IntersectionRandom, ArcsLinesAndSegments) {
    runPairs(20260202u, 500, {kArc, kSegment, kLine}, kAll);
}

TEST(IntersectionRandom, Polylines) {
    runPairs(20260303u, 500, {kPolyline}, kAll);
}

TEST(IntersectionRandom, Composites) {
    runPairs(20260404u, 500, {kComposite}, kAll);
}

// Meetings at the ends of curves and at the joints of composite members: each found once, on
// both curves, with the sides the classifier gives the tangents there.
TEST(IntersectionAtEndsAndJoints, FoundOnce) {
    struct Case {
        const char* what;
        ZuImpCurve3d* a;
        ZuImpCurve3d* b;
        ZuPoint3d at;
        bool crossing; // the tangents there are apart
    } cases[] = {
        // A segment that ends on a circle, from inside.
        {"segment ending on a circle", newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         newArc(ZuPoint3d(), 1.0, -0.5, 0.5), ZuPoint3d(1, 0, 0), true},
        // Two segments meeting end to start at a corner.
        {"corner", newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 0, 0)),
         newSegment(ZuPoint3d(1, 0, 0), ZuPoint3d(1, 1, 0)), ZuPoint3d(1, 0, 0), true},
        // A line through the joint of two segments of a composite.
        {"through a joint",
         ownedComposite({newSegment(ZuPoint3d(-1, -1, 0), ZuPoint3d(0, 0, 0)),
                         newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, -1, 0))}),
         new ZuImpLinearEnt3d(ZuPoint3d(0, -2, 0), ZuVector3d(0, 1, 0), 0, 0), ZuPoint3d(0, 0, 0),
         true},
        // An arc through the joint of a segment and an arc.
        {"arc through a joint",
         ownedComposite({newSegment(ZuPoint3d(-2, 0, 0), ZuPoint3d(0, 0, 0)),
                         newArc(ZuPoint3d(0, 1, 0), 1.0, -kPi / 2, kPi / 2)}),
         newArc(ZuPoint3d(0.6, 0.8, 0), 1.0, 3.5, 5.5), ZuPoint3d(0, 0, 0), true},
        // A composite resting its joint on a line, touching it there.
        {"joint on a line",
         ownedComposite({newSegment(ZuPoint3d(-1, 1, 0), ZuPoint3d(0, 0, 0)),
                         newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0))}),
         newSegment(ZuPoint3d(-2, 0, 0), ZuPoint3d(2, 0, 0)), ZuPoint3d(0, 0, 0), true},
    };
    for (const Case& c : cases) {
        // The curves go at the end of the case, however it ends.
        struct Release {
            ZuImpCurve3d* a;
            ZuImpCurve3d* b;
            ~Release() {
                a->deleteIfNotUsed();
                b->deleteIfNotUsed();
            }
        } release{c.a, c.b};
        for (int order = 0; order < 2; ++order) {
            const ZuImpCurve3d& first = order ? *c.b : *c.a;
            const ZuImpCurve3d& second = order ? *c.a : *c.b;
            ZuCurveIntData r;
            EXPECT_EQ(first.intersectWith(second, ZuVector3d::kZAxis, r, kTol), 1) << c.what;
            ASSERT_EQ(r.numIntPoints(), 1) << c.what << " order " << order;
            EXPECT_LT(r.intPnt(0).distanceTo(c.at), 1e-10) << c.what;
            double t1 = 0, t2 = 0;
            Zu::ZuXConfig c1, c2;
            r.getIntParams(0, t1, t2);
            r.getIntConfigs(0, c1, c2);
            EXPECT_LT(first.evalPoint(t1).distanceTo(c.at), 1e-10) << c.what;
            EXPECT_LT(second.evalPoint(t2).distanceTo(c.at), 1e-10) << c.what;
            if (c.crossing) {
                EXPECT_TRUE(c1 == Zu::kXLeftToRight || c1 == Zu::kXRightToLeft) << c.what;
                EXPECT_TRUE(c2 == Zu::kXLeftToRight || c2 == Zu::kXRightToLeft) << c.what;
            }
        }
    }
}
