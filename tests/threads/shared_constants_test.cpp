// The library's constant lines and planes used from 8 threads at once, beside objects of each
// thread's own: const queries (cached samples, bound blocks, closest points, lengths, extension
// handles), polylines made from and projected onto constants, points bound to them, and
// wrappers and copies of every constant. Built with ThreadSanitizer: any access to shared data
// that is not read-only is reported, and a report fails the run. The answers are checked
// against closed forms and against the same queries made by one thread alone.

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuCurveCurveInt2d.h"
#include "ZuCurveCurveInt3d.h"
#include "ZuCurveIntData.h"
#include "ZuEntity3d.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCurveCurveInt3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuImpPolyline3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuPlane.h"
#include "ZuPoint2d.h"
#include "ZuPolyline3d.h"
#include "ZuTol.h"
#include "ZuUtil.h"

namespace {

const int kThreads = 8;
const int kRounds = 40;
const double kTwoPi = 6.283185307179586;

std::atomic<int> gFailures{0};

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            if (gFailures.fetch_add(1) < 20)                                                       \
                std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);      \
        }                                                                                          \
    } while (0)

// Allocation hooks that count the live blocks; the counter is the only shared state they have.
std::atomic<long> gLive{0};

void* countingAlloc(std::size_t bytes) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (p)
        gLive.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void countingFree(void* p) {
    if (!p)
        return;
    gLive.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

const ZuImpEntity3d* impOf(const ZuEntity3d& e) {
    return ZuImpEntity3d::impEntity3d(e);
}
const ZuImpEntity3d* impOf(const ZuEntity2d& e) {
    return ZuImpEntity3d::impEntity3d(e);
}

struct Constant {
    const ZuImpEntity3d* entity;
    const void* face; // its own public constant; null for a twin
    Zu::EntityId code;
};

std::vector<Constant> constants() {
    const struct {
        const ZuImpEntity3d* entity;
        const void* face;
    } all[] = {
        {impOf(ZuLine2d::kXAxis), &ZuLine2d::kXAxis},
        {impOf(ZuLine2d::kYAxis), &ZuLine2d::kYAxis},
        {impOf(ZuLine3d::kXAxis), &ZuLine3d::kXAxis},
        {impOf(ZuLine3d::kYAxis), &ZuLine3d::kYAxis},
        {impOf(ZuLine3d::kZAxis), &ZuLine3d::kZAxis},
        {impOf(ZuPlane::kXYPlane), &ZuPlane::kXYPlane},
        {impOf(ZuPlane::kYZPlane), &ZuPlane::kYZPlane},
        {impOf(ZuPlane::kZXPlane), &ZuPlane::kZXPlane},
        {&ZuImpPlanarEnt::kXYPlane, nullptr},
        {&ZuImpPlanarEnt::kYZPlane, nullptr},
        {&ZuImpPlanarEnt::kZXPlane, nullptr},
        {&ZuImpLinearEnt3d::kXAxis, nullptr},
        {&ZuImpLinearEnt3d::kYAxis, nullptr},
        {&ZuImpLinearEnt3d::kZAxis, nullptr},
    };
    std::vector<Constant> out;
    for (const auto& c : all)
        out.push_back({c.entity, c.face, c.entity->entityType()});
    return out;
}

bool isLine(const ZuImpEntity3d& e) {
    return e.isKindOf(Zu::kLinearEnt3d, 0) != 0;
}

ZuTol exactTol() {
    ZuTol t;
    t.setEqualPoint(0.0);
    t.setEqualVector(0.0);
    return t;
}

// What one thread's own circle answers; the same for every thread.
struct CircleAnswers {
    std::vector<double> params;
    ZuImpBoundBlock3d block;
    ZuPoint3d closest;
};

CircleAnswers askCircle(const ZuImpEllipArc3d& circle, double from, double to) {
    CircleAnswers a;
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    circle.getSamplePoints(from, to, 1e-4, points, params, nullptr, nullptr, false);
    for (int i = 0; i < params.length(); ++i)
        a.params.push_back(params[i]);
    a.block = circle.boundBlock(3, ZuImpInterval(from, to), 1);
    a.closest = circle.closestPointTo(ZuPoint3d(3.0, 1.0, 0.5), ZuContext::gTol);
    return a;
}

// The queries on one constant line over [a, b].
void askLine(const ZuImpLinearEnt3d& line, double a, double b) {
    const ZuVector3d dir = line.direction();
    const ZuTol exact = exactTol();

    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1;
    line.ZuImpCurve3d::getSamplePoints(a, b, 1e-6, points, params, &d1, nullptr, false);
    // Straight: its two ends.
    CHECK(params.length() == 2 && points.length() == 2 && d1.length() == 2);
    if (params.length() == 2 && points.length() == 2) {
        CHECK(params[0] == a && params[1] == b);
        CHECK(points[1].distanceTo(ZuPoint3d() + dir * b) == 0.0);
    }

    const ZuImpInterval iv(a, b);
    for (int dimension : {2, 3}) {
        // A line of the thread's own for each dimension: its cache serves both forms.
        const ZuImpLinearEnt3d own(line);
        for (int oriented : {0, 1}) {
            const ZuImpBoundBlock3d got = line.boundBlock(dimension, iv, oriented);
            CHECK(got.isEqualTo(own.boundBlock(dimension, iv, oriented), exact));
        }
    }
    CHECK(line.boundBlock(3, iv, 1).contains(ZuPoint3d() + dir * b, 0.0));

    const ZuPoint3d q(1.5, -2.0, 0.75);
    const ZuPoint3d foot = line.closestPointTo(q, ZuContext::gTol);
    CHECK(foot.distanceTo(ZuPoint3d() + dir * dir.dotProduct(q.asVector())) < 1e-15);
    CHECK(std::fabs(line.length(a, b, 1e-10) - (b - a)) < 1e-12);
    CHECK(line.evalPoint(b).distanceTo(ZuPoint3d() + dir * b) == 0.0);
    // No extension library here: no handle, and nothing kept for the next call.
    CHECK(line.getLinkedExternalEntity() == nullptr);
}

// Wrappers and copies of one constant entity.
void wrapAndCopy(const Constant& c) {
    const ZuImpEntity3d& e = *c.entity;
    ZuEntity3d w = e;
    CHECK(w.type() == e.type(1));
    CHECK(w.isOn(ZuPoint3d(), ZuContext::gTol));
    ZuEntity3d copy(w);
    CHECK(copy.isEqualTo(w, ZuContext::gTol));
    ZuEntity3d assigned(copy);
    assigned = w;
    CHECK(assigned.isEqualTo(w, ZuContext::gTol));
    // Moved off the origin, the copy no longer passes through it; the constant does.
    assigned.translateBy(ZuVector3d(0.5, 0.5, 0.5));
    CHECK(!assigned.isOn(ZuPoint3d(), ZuContext::gTol));
    CHECK(e.isOn(ZuPoint3d(), ZuContext::gTol));
    CHECK(e.entity3d(0) == c.face);
    CHECK(e.entity3d(1) == c.face);
    CHECK(e.entityType() == c.code);
}

// Projects a polyline of the thread's own onto a coordinate plane along d and checks the
// vertices against p - d (n . p) / (n . d).
void projectOnto(const ZuImpPlanarEnt& plane, const ZuVector3d& n) {
    WyArray<ZuPoint3d> vertices;
    vertices.append(ZuPoint3d(1, 2, 3));
    vertices.append(ZuPoint3d(-4, 0.5, 2));
    vertices.append(ZuPoint3d(0, -3, -1));
    const ZuImpPolyline3d polyline(vertices, 0);
    const ZuVector3d d(0.3, 0.4, 1.2);
    ZuImpEntity3d* projected = polyline.project(plane, d, ZuContext::gTol);
    CHECK(projected != nullptr);
    if (!projected)
        return;
    const ZuImpPolyline3d& p = *static_cast<const ZuImpPolyline3d*>(projected);
    CHECK(p.numFitPoints() == 3);
    for (int i = 0; i < 3 && i < p.numFitPoints(); ++i) {
        const ZuPoint3d& v = vertices[i];
        const ZuPoint3d expected = v - d * (n.dotProduct(v.asVector()) / n.dotProduct(d));
        CHECK(p.fitPointAt(i).distanceTo(expected) < 1e-14);
    }
    delete projected;
}

void work(int thread, const CircleAnswers& circleRef, int lineVertices) {
    const std::vector<Constant> all = constants();
    const ZuTol exact = exactTol();
    // The thread's own objects.
    const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
    for (int round = 0; round < kRounds; ++round) {
        // Every thread and every round asks other intervals of the constants.
        const double a = -3.0 + 0.37 * thread + 0.011 * round;
        const double b = a + 1.5 + 0.05 * round;
        for (const Constant& c : all) {
            if (isLine(*c.entity))
                askLine(*static_cast<const ZuImpLinearEnt3d*>(c.entity), a, b);
            wrapAndCopy(c);
        }

        const CircleAnswers mine = askCircle(circle, 0.5, 4.0);
        CHECK(mine.params == circleRef.params);
        CHECK(mine.block.isEqualTo(circleRef.block, exact));
        CHECK(mine.closest.distanceTo(circleRef.closest) == 0.0);

        // Polylines made from the public axes, and projected onto the coordinate planes.
        const ZuPolyline3d fromAxis(ZuLine3d::kZAxis, 1e-4);
        CHECK(fromAxis.numFitPoints() == lineVertices);
        projectOnto(ZuImpPlanarEnt::kXYPlane, ZuVector3d(0, 0, 1));
        projectOnto(ZuImpPlanarEnt::kYZPlane, ZuVector3d(1, 0, 0));
        projectOnto(*static_cast<const ZuImpPlanarEnt*>(impOf(ZuPlane::kZXPlane)),
                    ZuVector3d(0, 1, 0));

        // Copies and assignments of the public constants.
        ZuLine3d x(ZuLine3d::kXAxis);
        x = ZuLine3d::kYAxis;
        ZuLine2d y(ZuLine2d::kYAxis);
        y = ZuLine2d::kXAxis;
        ZuPlane p(ZuPlane::kZXPlane);
        p = ZuPlane::kXYPlane;
        CHECK(std::fabs(x.direction().y - 1.0) == 0.0);

        // Points bound to the constants by default.
        ZuImpPointOnCurve3d onAxis;
        CHECK(onAxis.point(2.5 + round).distanceTo(ZuPoint3d(2.5 + round, 0, 0)) == 0.0);
        ZuImpPointOnCurve3d onPublicAxis(
            *static_cast<const ZuImpCurve3d*>(impOf(ZuLine3d::kYAxis)));
        CHECK(onPublicAxis.point(-1.0).distanceTo(ZuPoint3d(0, -1, 0)) == 0.0);
        ZuImpPointOnSurface onPlane;
        CHECK(onPlane.point(ZuPoint2d(2, -3)).distanceTo(ZuPoint3d(2, -3, 0)) == 0.0);
        CHECK(ZuImpPlanarEnt::kXYPlane.getLinkedExternalEntity() == nullptr);

        // Intersections with the constants: the default objects, and the thread's own circle
        // against the axes, over the axis's own range and over one of the thread's.
        const ZuImpCurveCurveInt3d axes;
        CHECK(axes.numberOfIntPnts() == 1 && axes.intPnt(0).distanceTo(ZuPoint3d()) == 0.0);
        const ZuCurveCurveInt3d publicAxes;
        CHECK(publicAxes.numIntPoints() == 1);
        const ZuCurveCurveInt2d publicAxes2d;
        CHECK(publicAxes2d.numIntPoints() == 1);
        ZuCurveIntData met;
        CHECK(circle.intersectWith(ZuImpLinearEnt3d::kYAxis, ZuVector3d::kZAxis, met,
                                   ZuContext::gTol) == 1);
        CHECK(met.numIntPoints() == 2);
        for (int i = 0; i < met.numIntPoints(); ++i)
            CHECK(std::fabs(std::fabs(met.intPnt(i).y) - 2.0) < 1e-10);
        // The object sets its ranges on the curves while it computes: a circle that may change.
        ZuImpEllipArc3d own(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
        ZuImpInterval whole;
        own.getInterval(whole, 0, 0);
        const ZuImpCurveCurveInt3d cut(ZuImpLinearEnt3d::kXAxis, own, ZuImpInterval(a, b), whole,
                                       ZuVector3d::kZAxis, ZuContext::gTol);
        const int expected = (a <= -2.0 && -2.0 <= b) + (a <= 2.0 && 2.0 <= b);
        CHECK(cut.numberOfIntPnts() == expected);
    }
}

void runThreads(const CircleAnswers& circleRef, int lineVertices) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t, std::cref(circleRef), lineVertices);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

int main() {
    ZuContext::gAllocMem = countingAlloc;
    ZuContext::gFreeMem = countingFree;
    const long liveAtStart = gLive.load();
    const std::vector<Constant> all = constants();

    for (short offset : {0, 1}) {
        // The process-wide switch is set before the threads start, as hosts do; with it set,
        // sample data would be linked to the curves it samples.
        ZuUtil::exactOffset = offset;
        CircleAnswers circleRef;
        int lineVertices = 0;
        {
            const ZuImpEllipArc3d circle(ZuPoint3d(0, 0, 0), ZuVector3d(0, 0, 1), 2.0);
            circleRef = askCircle(circle, 0.5, 4.0);
            lineVertices = ZuPolyline3d(ZuLine3d::kZAxis, 1e-4).numFitPoints();
        }
        runThreads(circleRef, lineVertices);
    }
    ZuUtil::exactOffset = 0;

    // Nothing was linked to or recorded in a constant, and every block went back.
    for (const Constant& c : all) {
        CHECK(c.entity->firstLink() == nullptr);
        CHECK(c.entity->entity3d(0) == c.face);
        CHECK(c.entity->entityType() == c.code);
    }
    CHECK(gLive.load() == liveAtStart);

    const int failures = gFailures.load();
    if (failures != 0) {
        std::fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    std::printf("%d threads x %d rounds over %zu constants: no failure\n", kThreads, kRounds,
                all.size());
    return 0;
}
