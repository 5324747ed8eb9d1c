// The extension library's handles of lines and planes, in each state of the library (see
// extension_state_test.cpp): made through the bridge, cached on the entity, given back when the
// entity changes or goes.

#include <gtest/gtest.h>

#include "ExtensionStates.h"
#include "TestExtension.h"
#include "ZuImpCurve3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpSurface.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "kernel/ZuExternalBridge.h"
#include "platform/ZuExtension.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

namespace {

// The partial build lacks the curve entries but keeps the surface ones, so planes get handles
// there while lines do not.
const bool kSurfaces = kState != kAbsent;

// Snapshots the library's counters before each test, and the helpers report the growth since then:
// 5 curves before and 7 now read as 2. Without a library they report 0, so a test can state its
// expectation without checking for one.
class LinePlaneBridge : public testing::Test {
protected:
    void SetUp() override {
        // A library that loads has to export zuTestExtState, because the symbol found is called at
        // once.
        if (void* module = zuiExtModule())
            ext = reinterpret_cast<ZuTestExtState* (*)()>(
                zuiExtDefaultSymbol(module, "zuTestExtState"))();
        if (ext)
            before = *ext;
    }

    int curvesCreated() const { return ext ? ext->curvesCreated - before.curvesCreated : 0; }
    int surfacesCreated() const { return ext ? ext->surfacesCreated - before.surfacesCreated : 0; }
    int curveDeletes() const { return ext ? ext->curveDeletes - before.curveDeletes : 0; }
    int surfaceDeletes() const { return ext ? ext->surfaceDeletes - before.surfaceDeletes : 0; }

    ZuTestExtState* ext = nullptr;
    ZuTestExtState before{};
};

// For non-null handles made by the test library; callers check for null before reading through the
// result.
const ZuTestExtHandle* handleOf(void* h) {
    return static_cast<const ZuTestExtHandle*>(h);
}

} // namespace

TEST_F(LinePlaneBridge, ALineHandsItselfToTheCurveEntry) {
    // Declared outside the block, so live() is read after the line and its cached handle are gone.
    zutest::CountingHooks hooks;
    {
        ZuImpLinearEnt3d line(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), 1, 1);
        void* first = line.getLinkedExternalEntity();
        EXPECT_EQ(first != nullptr, kCurves);
        if (first) {
            EXPECT_EQ(handleOf(first)->entity, &line);
            EXPECT_EQ(handleOf(first)->surface, 0);
        }
        // Cached until the line changes: no second handle is made.
        EXPECT_EQ(line.getLinkedExternalEntity(), first);
        EXPECT_EQ(curvesCreated(), kCurves ? 1 : 0);
        line.transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 1)));
        EXPECT_EQ(curveDeletes(), kCurves ? 1 : 0);
        void* second = line.getLinkedExternalEntity();
        EXPECT_EQ(second != nullptr, kCurves);
        EXPECT_EQ(curvesCreated(), kCurves ? 2 : 0);
        // A fresh handle on each uncached call.
        void* loose = line.getExternalEntity();
        EXPECT_EQ(loose != nullptr, kCurves);
        if (loose) {
            // The second handle is still cached on the line, so the loose one has to be a
            // different object.
            EXPECT_NE(loose, second);
        }
        // The loose handle belongs to the caller. It is null when there is no curve entry, and is
        // passed on all the same.
        zuiDeleteExternalCurve(loose);
    }
    // The line's death gives its cached handle back.
    EXPECT_EQ(curveDeletes(), kCurves ? 3 : 0);
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(LinePlaneBridge, APlaneHandsItselfToTheSurfaceEntry) {
    zutest::CountingHooks hooks;
    {
        const ZuPlane plane(ZuPoint3d(0, 0, 1), ZuVector3d(0, 0, 1));
        // The handle records the implementation object, not the public ZuPlane around it, so the
        // checks compare with imp.
        const ZuImpEntity3d* imp = zutest::impOf(&plane);
        void* first = imp->getLinkedExternalEntity();
        EXPECT_EQ(first != nullptr, kSurfaces);
        if (first) {
            EXPECT_EQ(handleOf(first)->entity, imp);
            EXPECT_EQ(handleOf(first)->surface, 1);
        }
        EXPECT_EQ(imp->getLinkedExternalEntity(), first);
        EXPECT_EQ(surfacesCreated(), kSurfaces ? 1 : 0);
        // Reversing the normal is a change, so it must end the cached handle. The cast is needed
        // because the plane was reached through const.
        const_cast<ZuImpPlanarEnt*>(static_cast<const ZuImpPlanarEnt*>(imp))->reverseNormal();
        EXPECT_EQ(surfaceDeletes(), kSurfaces ? 1 : 0);
        // Makes a second handle, which the plane's destruction returns; that brings the deletions
        // to 2 after the block.
        EXPECT_EQ(imp->getLinkedExternalEntity() != nullptr, kSurfaces);
    }
    EXPECT_EQ(surfaceDeletes(), kSurfaces ? 2 : 0);
    // A 2D line goes to the curve entry as well.
    {
        const ZuLine2d line(ZuPoint2d(1, 1), ZuVector2d(1, 0));
        EXPECT_EQ(zutest::impOf(&line)->getLinkedExternalEntity() != nullptr, kCurves);
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(LinePlaneBridge, TheStaticDeleteEntriesGiveHandlesBack) {
    zutest::CountingHooks hooks;
    ZuImpLinearEnt3d line(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), 0, 0);
    void* curve = line.getExternalEntity();
    ZuImpCurve3d::deleteExternalEntity(curve);
    EXPECT_EQ(curveDeletes(), kCurves ? 1 : 0);
    {
        const ZuPlane plane(ZuPoint3d(0, 0, 0), ZuVector3d(0, 1, 0));
        void* surface = zutest::impOf(&plane)->getExternalEntity();
        // Surfaces have their own delete entry and counter, so this must show up in
        // surfaceDeletes.
        ZuImpSurface::deleteExternalEntity(surface);
        EXPECT_EQ(surfaceDeletes(), kSurfaces ? 1 : 0);
    }
    // Null handles and a missing library are no-ops.
    ZuImpCurve3d::deleteExternalEntity(nullptr);
    ZuImpSurface::deleteExternalEntity(nullptr);
    // The line is still alive here, unlike the plane, so the zero also requires that a line built
    // on the stack holds nothing the hooks count.
    EXPECT_EQ(hooks.live(), 0);
}
