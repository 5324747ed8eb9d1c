// Curves that meet another at one of its corners: a line, ray or segment through a vertex of a
// polyline or the joint of a composite, a circle through a vertex, two polylines sharing a
// vertex. Each meeting is found once, in both orders, at the corner, with the corner's parameter
// on the cornered curve and the closed-form parameter on the other. A line segment oracle
// confirms that the corner is the only place where the curves meet.

#include <gtest/gtest.h>

#include <cmath>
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
#include "support/RegionFixtures.h"
#include "support/TestConstants.h"

using namespace zutest;

namespace {

const ZuTol kTol;

// The curve goes when the case ends, however it ends.
struct Owned {
    ZuImpCurve3d* curve;
    explicit Owned(ZuImpCurve3d* c) : curve(c) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (curve)
            curve->deleteIfNotUsed();
    }
};

ZuImpPolyline3d* newPolyline(const std::vector<ZuPoint3d>& v) {
    WyArray<ZuPoint3d> points;
    for (const ZuPoint3d& p : v)
        points.append(p);
    return new ZuImpPolyline3d(points, 0);
}

// The chord-length parameter of vertex k.
double chordParam(const std::vector<ZuPoint3d>& v, int k) {
    double t = 0.0;
    for (int i = 0; i < k; ++i)
        t += v[i].distanceTo(v[i + 1]);
    return t;
}

// The distinct points where the straight piece p + s d, s in [s0, s1], comes within 1e-9 of
// the chain of segments through v: closest points of two lines in closed form, clamped.
std::vector<ZuPoint3d> chainMeetings(const std::vector<ZuPoint3d>& v, const ZuPoint3d& p,
                                     const ZuVector3d& d, double s0, double s1) {
    std::vector<ZuPoint3d> out;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const ZuVector3d e = v[i + 1] - v[i], w = v[i] - p;
        const double a = e.dotProduct(e), b = e.dotProduct(d), c = d.dotProduct(d);
        const double f = e.dotProduct(w), g = d.dotProduct(w);
        const double den = a * c - b * b;
        if (std::fabs(den) < 1e-14 * a * c)
            continue; // parallel pieces: no such case below
        double u = (b * g - c * f) / den;
        u = std::fmin(1.0, std::fmax(0.0, u));
        double s = (g + b * u) / c;
        s = std::fmin(s1, std::fmax(s0, s));
        u = std::fmin(1.0, std::fmax(0.0, e.dotProduct((p + d * s) - v[i]) / a));
        const ZuPoint3d q = v[i] + e * u, r = p + d * s;
        if (q.distanceTo(r) > 1e-9)
            continue;
        bool known = false;
        for (const ZuPoint3d& o : out)
            known = known || o.distanceTo(q) < 1e-9;
        if (!known)
            out.push_back(q);
    }
    return out;
}

enum Kind { kLine, kRay, kSegment };

// The straight piece through at along d, with at at parameter k of it.
ZuImpLinearEnt3d* through(const ZuPoint3d& at, const ZuVector3d& d, Kind kind, double k) {
    return new ZuImpLinearEnt3d(at - d * k, d, kind != kLine, kind == kSegment);
}

// Both orders of the pair: one point, at the corner, with the parameters given.
void expectOneMeeting(const ZuImpCurve3d& cornered, double tCorner, const ZuImpCurve3d& other,
                      double tOther, const ZuPoint3d& at, const std::string& what) {
    for (int order = 0; order < 2; ++order) {
        const ZuImpCurve3d& first = order ? other : cornered;
        const ZuImpCurve3d& second = order ? cornered : other;
        ZuCurveIntData r;
        EXPECT_EQ(first.intersectWith(second, ZuVector3d::kZAxis, r, kTol), 1) << what;
        ASSERT_EQ(r.numIntPoints(), 1) << what << ", order " << order;
        EXPECT_EQ(r.numOverlap(), 0) << what;
        double t1 = 0, t2 = 0;
        r.getIntParams(0, t1, t2);
        const double tc = order ? t2 : t1, to = order ? t1 : t2;
        EXPECT_LT(r.intPnt(0).distanceTo(at), 1e-10) << what << ", order " << order;
        EXPECT_NEAR(tc, tCorner, 1e-10) << what << ", order " << order;
        EXPECT_NEAR(to, tOther, 1e-10) << what << ", order " << order;
        EXPECT_LT(cornered.evalPoint(tc).distanceTo(at), 1e-10) << what;
        EXPECT_LT(other.evalPoint(to).distanceTo(at), 1e-10) << what;
    }
}

} // namespace

// Every vertex of a non-planar, a planar and a tilted planar polyline, met by lines, rays and
// segments that cross its plane there or lie in it.
TEST(IntersectionAtCorners, LineThroughAPolylineVertex) {
    const std::vector<ZuPoint3d> space = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 1),
                                          ZuPoint3d(2, 0, 3), ZuPoint3d(3, 2, 1),
                                          ZuPoint3d(4, 1, 0)};
    const std::vector<ZuPoint3d> flat = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0), ZuPoint3d(2, 0, 0),
                                         ZuPoint3d(3, 2, 0), ZuPoint3d(4, 1, 0)};
    const ZuMatrix3d tilt =
        ZuMatrix3d::translation(ZuVector3d(0.5, -2, 3)) *
        ZuMatrix3d::rotation(0.7, ZuVector3d(1, 1, 0.3).normal(kTol), ZuPoint3d());
    std::vector<ZuPoint3d> tilted;
    for (const ZuPoint3d& p : flat)
        tilted.push_back(tilt * p);
    struct Chain {
        const char* what;
        const std::vector<ZuPoint3d>* v;
        std::vector<ZuVector3d> directions;
    } chains[] = {
        {"space", &space, {ZuVector3d(1, -2, 0.5), ZuVector3d(0.3, 1, -1)}},
        {"flat", &flat, {ZuVector3d(1, -2, 0), ZuVector3d(0.2, -0.5, 1), ZuVector3d(0.3, 1, 0)}},
        {"tilted",
         &tilted,
         {tilt * ZuVector3d(1, -2, 0), tilt * ZuVector3d(0.2, -0.5, 1),
          tilt * ZuVector3d(0.3, 1, 0)}},
    };
    const double ks[] = {2.5, 0.7, 0.35}; // where the corner lies on the line, ray, segment
    int cases = 0;
    for (const Chain& chain : chains) {
        const std::vector<ZuPoint3d>& v = *chain.v;
        Owned polyline(newPolyline(v));
        for (int vertex = 0; vertex < static_cast<int>(v.size()); ++vertex) {
            for (const ZuVector3d& d : chain.directions) {
                for (Kind kind : {kLine, kRay, kSegment}) {
                    const double k = ks[kind];
                    Owned line(through(v[vertex], d, kind, k));
                    std::ostringstream what;
                    what << chain.what << " vertex " << vertex << " kind " << kind << " along ("
                         << d.x << ", " << d.y << ", " << d.z << ")";
                    const ZuPoint3d base = v[vertex] - d * k;
                    const std::vector<ZuPoint3d> meet = chainMeetings(
                        v, base, d, kind == kLine ? -1e6 : 0.0, kind == kSegment ? 1.0 : 1e6);
                    ASSERT_EQ(meet.size(), 1u) << what.str(); // the data meet at the vertex only
                    expectOneMeeting(*polyline.curve, chordParam(v, vertex), *line.curve, k,
                                     v[vertex], what.str());
                    ++cases;
                }
            }
        }
    }
    EXPECT_EQ(cases, 5 * (2 + 3 + 3) * 3);
}

// The joints of composites of segments in space and of segments and arcs in the XY plane.
TEST(IntersectionAtCorners, LineThroughACompositeJoint) {
    struct Case {
        const char* what;
        ZuImpCompositeCurve3d* composite;
        int joint; // index into the composite's joints
        ZuVector3d d;
    };
    const ZuPoint3d a(0, 0, 0), b(1, 2, 0.5), c(2.5, 1, -1), e(3, 3, 2);
    auto spaceChain = [&] {
        return ownedComposite({newSegment(a, b), newSegment(b, c), newSegment(c, e)});
    };
    // A segment, the lower half of the circle about (2, 0), another segment: joints (1, 0) and
    // (3, 0). The lines in the plane leave the joints above the half circle.
    auto flatChain = [] {
        return ownedComposite({newSegment(ZuPoint3d(-1, -1, 0), ZuPoint3d(1, 0, 0)),
                               newArc(ZuPoint3d(2, 0, 0), 1.0, kPi, 2 * kPi),
                               newSegment(ZuPoint3d(3, 0, 0), ZuPoint3d(4, -2, 0))});
    };
    Case cases[] = {
        {"space, first joint", spaceChain(), 1, ZuVector3d(0.4, -1, 2)},
        {"space, second joint", spaceChain(), 2, ZuVector3d(-1, 0.5, 0.3)},
        {"flat, segment to arc, across the plane", flatChain(), 1, ZuVector3d(0.3, 0.2, 1)},
        {"flat, segment to arc, in the plane", flatChain(), 1, ZuVector3d(1, 3, 0)},
        {"flat, arc to segment, in the plane", flatChain(), 2, ZuVector3d(1, -4, 0)},
    };
    for (Case& cs : cases) {
        Owned composite(cs.composite);
        WyArray<double> joints;
        cs.composite->getSegParams(joints);
        ASSERT_GT(joints.length(), cs.joint) << cs.what;
        const double tJoint = joints[cs.joint];
        const ZuPoint3d at = cs.composite->evalPoint(tJoint);
        for (Kind kind : {kLine, kRay, kSegment}) {
            const double k = kind == kLine ? 1.5 : kind == kRay ? 0.25 : 0.6;
            Owned line(through(at, cs.d, kind, k));
            std::ostringstream what;
            what << cs.what << ", kind " << kind;
            expectOneMeeting(*cs.composite, tJoint, *line.curve, k, at, what.str());
        }
    }
}

// Curves other than lines: a circle whose top is a polyline's vertex, and two polylines with
// one vertex in common, in the plane and in space (one on each side of y = 0, so that the
// vertex is all they share).
TEST(IntersectionAtCorners, CurvesThroughAVertex) {
    const std::vector<ZuPoint3d> zigzag = {ZuPoint3d(0, 0, 0), ZuPoint3d(1, 1, 0),
                                           ZuPoint3d(2, 0, 0), ZuPoint3d(3, 2, 0),
                                           ZuPoint3d(4, 1, 0)};
    {
        // The circle about (2, -1) of radius 1 lies in y <= 0 and reaches y = 0 at (2, 0) only.
        Owned polyline(newPolyline(zigzag));
        Owned arc(newArc(ZuPoint3d(2, -1, 0), 1.0, 0.5, 2.6));
        expectOneMeeting(*polyline.curve, chordParam(zigzag, 2), *arc.curve, kPi / 2,
                         ZuPoint3d(2, 0, 0), "circle through a vertex");
    }
    struct Pair {
        const char* what;
        std::vector<ZuPoint3d> p, q;
    } pairs[] = {
        {"flat",
         {ZuPoint3d(-1, -1, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(1, -1.5, 0)},
         {ZuPoint3d(-1, 1, 0), ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0.5, 0)}},
        {"space",
         {ZuPoint3d(-1, -1, 0.5), ZuPoint3d(0, 0, 0), ZuPoint3d(1, -1.5, 0)},
         {ZuPoint3d(0, 1, -1), ZuPoint3d(0, 0, 0), ZuPoint3d(0.5, 1, 1)}},
    };
    for (const Pair& pr : pairs) {
        Owned p(newPolyline(pr.p)), q(newPolyline(pr.q));
        expectOneMeeting(*p.curve, chordParam(pr.p, 1), *q.curve, chordParam(pr.q, 1),
                         ZuPoint3d(0, 0, 0), pr.what);
    }
}
