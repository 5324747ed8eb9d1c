// Queries, wrappers and copies of the library's constant lines and planes: they are shared by
// every thread, so nothing may be linked to them or recorded in them. Each answer is checked
// against the same query on an ordinary copy of the constant, or against closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WyArray.h"
#include "ZuContext.h"
#include "ZuEntity3d.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPolyline3d.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLinkName.h"
#include "ZuPlane.h"
#include "ZuPolyline3d.h"
#include "ZuTol.h"
#include "ZuUtil.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::impOf;

namespace {

struct ConstantCurve {
    const char* name;
    const ZuImpLinearEnt3d* curve;
};

// Every constant line: the implementations of the public axes and the static twins.
std::vector<ConstantCurve> constantLines() {
    auto imp = [](const ZuEntityWrapper& w) {
        return static_cast<const ZuImpLinearEnt3d*>(impOf(&w));
    };
    return {
        {"ZuLine2d::kXAxis", imp(ZuLine2d::kXAxis)},
        {"ZuLine2d::kYAxis", imp(ZuLine2d::kYAxis)},
        {"ZuLine3d::kXAxis", imp(ZuLine3d::kXAxis)},
        {"ZuLine3d::kYAxis", imp(ZuLine3d::kYAxis)},
        {"ZuLine3d::kZAxis", imp(ZuLine3d::kZAxis)},
        {"ZuImpLinearEnt3d::kXAxis", &ZuImpLinearEnt3d::kXAxis},
        {"ZuImpLinearEnt3d::kYAxis", &ZuImpLinearEnt3d::kYAxis},
        {"ZuImpLinearEnt3d::kZAxis", &ZuImpLinearEnt3d::kZAxis},
    };
}

struct ConstantEntity {
    const char* name;
    const ZuImpEntity3d* entity;
    const ZuEntityWrapper* face; // its own public constant; null for a twin
};

std::vector<ConstantEntity> constantEntities() {
    std::vector<ConstantEntity> all;
    const ZuEntityWrapper* faces[] = {&ZuLine2d::kXAxis,  &ZuLine2d::kYAxis, &ZuLine3d::kXAxis,
                                      &ZuLine3d::kYAxis,  &ZuLine3d::kZAxis, &ZuPlane::kXYPlane,
                                      &ZuPlane::kYZPlane, &ZuPlane::kZXPlane};
    const char* names[] = {"ZuLine2d::kXAxis",  "ZuLine2d::kYAxis", "ZuLine3d::kXAxis",
                           "ZuLine3d::kYAxis",  "ZuLine3d::kZAxis", "ZuPlane::kXYPlane",
                           "ZuPlane::kYZPlane", "ZuPlane::kZXPlane"};
    for (int i = 0; i < 8; ++i)
        all.push_back({names[i], impOf(faces[i]), faces[i]});
    all.push_back({"ZuImpPlanarEnt::kXYPlane", &ZuImpPlanarEnt::kXYPlane, nullptr});
    all.push_back({"ZuImpPlanarEnt::kYZPlane", &ZuImpPlanarEnt::kYZPlane, nullptr});
    all.push_back({"ZuImpPlanarEnt::kZXPlane", &ZuImpPlanarEnt::kZXPlane, nullptr});
    all.push_back({"ZuImpLinearEnt3d::kXAxis", &ZuImpLinearEnt3d::kXAxis, nullptr});
    all.push_back({"ZuImpLinearEnt3d::kYAxis", &ZuImpLinearEnt3d::kYAxis, nullptr});
    all.push_back({"ZuImpLinearEnt3d::kZAxis", &ZuImpLinearEnt3d::kZAxis, nullptr});
    return all;
}

// Sets ZuUtil::exactOffset for one scope.
struct ExactOffset {
    explicit ExactOffset(short value) : saved(ZuUtil::exactOffset) { ZuUtil::exactOffset = value; }
    ~ExactOffset() { ZuUtil::exactOffset = saved; }
    short saved;
};

// The cached samples of a curve, copied out of the library's arrays.
struct Samples {
    std::vector<double> params;
    std::vector<ZuPoint3d> points;
    std::vector<ZuVector3d> d1, d2;
};

Samples cachedSamples(const ZuImpCurve3d& c, double from, double to, double eps, bool derivs) {
    WyArray<ZuPoint3d> points;
    WyArray<double> params;
    WyArray<ZuVector3d> d1, d2;
    c.getSamplePoints(from, to, eps, points, params, derivs ? &d1 : nullptr, derivs ? &d2 : nullptr,
                      false);
    Samples s;
    for (int i = 0; i < params.length(); ++i)
        s.params.push_back(params[i]);
    for (int i = 0; i < points.length(); ++i)
        s.points.push_back(points[i]);
    for (int i = 0; i < d1.length(); ++i)
        s.d1.push_back(d1[i]);
    for (int i = 0; i < d2.length(); ++i)
        s.d2.push_back(d2[i]);
    return s;
}

ZuTol exactTol() {
    ZuTol t;
    t.setEqualPoint(0.0);
    t.setEqualVector(0.0);
    return t;
}

} // namespace

TEST(ConstantQueries, CachedSamplesOfAConstantAreMadeForTheCallOnly) {
    struct Request {
        double from, to, eps;
        bool derivs;
    };
    const Request requests[] = {
        {0.0, 10.0, 1e-3, false}, {-4.0, 2.5, 1e-9, true}, {0.0, 10.0, 1e-6, true},
        {0.0, 10.0, 1e-3, false}, // the same interval again: computed again
        {3.0, 3.0, 1e-3, false},
    };
    for (const ConstantCurve& c : constantLines()) {
        SCOPED_TRACE(c.name);
        zutest::CountingHooks hooks;
        for (const Request& r : requests) {
            const Samples got = cachedSamples(*c.curve, r.from, r.to, r.eps, r.derivs);
            // A straight line is flat at once: its two ends, with the line's derivatives.
            ASSERT_EQ(got.params.size(), 2u);
            ASSERT_EQ(got.points.size(), 2u);
            EXPECT_EQ(got.params[0], r.from);
            EXPECT_EQ(got.params[1], r.to);
            const ZuVector3d dir = c.curve->direction();
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(got.points[i].distanceTo(ZuPoint3d() + dir * got.params[i]), 0.0);
            if (r.derivs) {
                ASSERT_EQ(got.d1.size(), 2u);
                ASSERT_EQ(got.d2.size(), 2u);
                EXPECT_EQ((got.d1[1] - dir).length(), 0.0);
                EXPECT_EQ(got.d2[1].length(), 0.0);
            }
            // Nothing stays on the constant, nor in memory.
            EXPECT_EQ(c.curve->firstLink(), nullptr);
            EXPECT_EQ(hooks.live(), 0);

            // An ordinary copy answers the same, and keeps its cache.
            ZuImpLinearEnt3d own(*c.curve);
            const Samples ref = cachedSamples(own, r.from, r.to, r.eps, r.derivs);
            EXPECT_EQ(own.numMembers(kLinkSampleCache), 1);
            ASSERT_EQ(ref.params.size(), got.params.size());
            for (size_t i = 0; i < ref.params.size(); ++i) {
                EXPECT_EQ(ref.params[i], got.params[i]);
                EXPECT_EQ(ref.points[i].distanceTo(got.points[i]), 0.0);
            }
        }
        EXPECT_EQ(hooks.live(), 0);
    }

    // The host's road to a constant: a polyline made from a public axis.
    zutest::CountingHooks hooks;
    {
        ZuPolyline3d fromAxis(ZuLine3d::kZAxis, 1e-4);
        EXPECT_EQ(impOf(&ZuLine3d::kZAxis)->firstLink(), nullptr);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ConstantQueries, BoundBlocksOfAConstantAreComputedForTheCallOnly) {
    const ZuImpInterval intervals[] = {ZuImpInterval(-2.0, 3.0), ZuImpInterval(0.0, 1e3),
                                       ZuImpInterval(5.0, 5.5)};
    const ZuTol exact = exactTol();
    for (short offsetFlag : {0, 1}) {
        // With the switch set, sample data is linked to the curves it samples; never to a
        // constant.
        ExactOffset scope(offsetFlag);
        for (const ConstantCurve& c : constantLines()) {
            SCOPED_TRACE(std::string(c.name) + (offsetFlag ? " exactOffset" : ""));
            zutest::CountingHooks hooks;
            for (const ZuImpInterval& iv : intervals) {
                for (int dimension : {2, 3}) {
                    for (int oriented : {0, 1}) {
                        const ZuImpBoundBlock3d got = c.curve->boundBlock(dimension, iv, oriented);
                        EXPECT_EQ(c.curve->firstLink(), nullptr);
                        ZuImpLinearEnt3d own(*c.curve);
                        const ZuImpBoundBlock3d ref = own.boundBlock(dimension, iv, oriented);
                        // A straight curve's block is closed-form: an own line keeps no
                        // cache either.
                        EXPECT_EQ(own.numMembers(kLinkBoundBlockCache), 0);
                        EXPECT_EQ(got.isEqualTo(ref, exact), 1) << dimension << oriented;
                        // The segment of the axis lies in the oriented block in space.
                        const ZuVector3d dir = c.curve->direction();
                        for (double t : {iv.lowerBound(), iv.upperBound()}) {
                            if (dimension == 3 && oriented) {
                                EXPECT_EQ(got.contains(ZuPoint3d() + dir * t, 0.0), 1) << t;
                            }
                        }
                    }
                }
            }
            // The whole line, through the form without an interval.
            {
                const ZuImpBoundBlock3d whole = c.curve->boundBlock(3, 1);
                ZuImpLinearEnt3d own(*c.curve);
                EXPECT_EQ(whole.isEqualTo(own.boundBlock(3, 1), exact), 1);
                EXPECT_EQ(c.curve->firstLink(), nullptr);
            }
            EXPECT_EQ(hooks.live(), 0);
        }
    }
}

TEST(ConstantQueries, WrappersAndCopiesOfAConstantRecordNothingInIt) {
    for (const ConstantEntity& c : constantEntities()) {
        SCOPED_TRACE(c.name);
        const Zu::EntityId code = c.entity->entityType();
        const Zu::EntityId kind = c.entity->type(1);
        zutest::CountingHooks hooks;
        {
            // A borrowing wrapper, as a host gets it from the implementation.
            ZuEntity3d w = *c.entity;
            EXPECT_EQ(w.type(), kind);
            EXPECT_EQ(c.entity->entity3d(0), c.face);
            EXPECT_EQ(c.entity->entityType(), code);
            // A copy of it, and an assignment from it: ordinary entities of the caller's.
            ZuEntity3d copy(w);
            EXPECT_EQ(copy.type(), kind);
            EXPECT_EQ(copy.isEqualTo(w, ZuContext::gTol), 1);
            ZuEntity3d assigned(copy);
            assigned = w;
            EXPECT_EQ(assigned.isEqualTo(w, ZuContext::gTol), 1);
            EXPECT_EQ(c.entity->entity3d(0), c.face);
        }
        // The constant keeps its own face, or none; no wrapper is made for it on demand.
        EXPECT_EQ(c.entity->entity3d(0), c.face);
        EXPECT_EQ(c.entity->entity3d(1), c.face);
        EXPECT_EQ(static_cast<const void*>(c.entity->entity2d(1)),
                  static_cast<const void*>(c.face));
        EXPECT_EQ(c.entity->entityType(), code);
        EXPECT_EQ(c.entity->firstLink(), nullptr);
        EXPECT_EQ(hooks.live(), 0);
    }

    // Copies and assignments of the public constants leave them as they were.
    zutest::CountingHooks hooks;
    {
        ZuLine3d x(ZuLine3d::kXAxis);
        ZuLine2d y(ZuLine2d::kYAxis);
        ZuPlane p(ZuPlane::kZXPlane);
        x = ZuLine3d::kZAxis;
        p = ZuPlane::kXYPlane;
        y = ZuLine2d::kXAxis;
        x.set(ZuPoint3d(1, 2, 3), ZuVector3d(0, 1, 0));
        EXPECT_EQ(impOf(&ZuLine3d::kZAxis)->entity3d(0), &ZuLine3d::kZAxis);
        EXPECT_EQ(impOf(&ZuPlane::kXYPlane)->entity3d(0), &ZuPlane::kXYPlane);
        EXPECT_EQ((ZuLine3d::kZAxis.direction() - ZuVector3d(0, 0, 1)).length(), 0.0);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(ConstantQueries, CurvesProjectOntoATwinPlaneWithoutGivingItAFace) {
    // Along d onto a coordinate plane through the origin with normal n: p - d (n . p) / (n . d).
    // A parallel projection is affine, so a polyline's vertices and a Bezier curve's control
    // points go there too.
    const struct {
        const ZuImpPlanarEnt& plane;
        ZuVector3d normal;
    } planes[] = {{ZuImpPlanarEnt::kXYPlane, {0, 0, 1}},
                  {ZuImpPlanarEnt::kYZPlane, {1, 0, 0}},
                  {ZuImpPlanarEnt::kZXPlane, {0, 1, 0}}};
    WyArray<ZuPoint3d> vertices;
    vertices.append(ZuPoint3d(1, 2, 3));
    vertices.append(ZuPoint3d(-4, 0.5, 2));
    vertices.append(ZuPoint3d(0, -3, -1));
    const ZuVector3d dir(0.3, 0.4, 1.2);
    zutest::CountingHooks hooks;
    {
        const ZuImpPolyline3d polyline(vertices, 0);
        const ZuImpNurbCurve3d bezier(vertices);
        const ZuImpSplineEnt3d* curves[] = {&polyline, &bezier};
        for (const ZuImpSplineEnt3d* curve : curves) {
            for (const auto& c : planes) {
                ZuImpEntity3d* projected = curve->project(c.plane, dir, ZuContext::gTol);
                ASSERT_NE(projected, nullptr);
                const ZuImpSplineEnt3d& p = *static_cast<const ZuImpSplineEnt3d*>(projected);
                ASSERT_EQ(p.numControlPoints(), 3);
                for (int i = 0; i < 3; ++i) {
                    const ZuPoint3d& v = vertices[i];
                    const ZuPoint3d expected =
                        v - dir * (c.normal.dotProduct(v.asVector()) / c.normal.dotProduct(dir));
                    EXPECT_LT(p.controlPointAt(i).distanceTo(expected), 1e-14) << i;
                }
                delete projected;
                EXPECT_EQ(c.plane.entity3d(0), nullptr);
            }
        }
    }
    EXPECT_EQ(hooks.live(), 0);
}
