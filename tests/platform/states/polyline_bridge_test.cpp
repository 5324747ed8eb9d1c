// The extension library's handles of polylines, in each state of the library (see
// extension_state_test.cpp): a new handle for each plain call through the polyline's own entry
// cache, the linked handle kept on the polyline until it changes, every handle given back.

#include <gtest/gtest.h>

#include "ExtensionStates.h"
#include "TestExtension.h"
#include "WyArray.h"
#include "ZuImpCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "kernel/ZuExternalBridge.h"
#include "platform/ZuExtension.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

namespace {

int gOpens = 0;
int gLookups = 0;
void* countingOpen(const char* file) {
    ++gOpens;
    return zuiExtDefaultOpen(file);
}
void* countingSymbol(void* module, const char* name) {
    ++gLookups;
    return zuiExtDefaultSymbol(module, name);
}

class PolylineBridge : public testing::Test {
protected:
    void SetUp() override {
        zuiExtSetLoader(&countingOpen, &countingSymbol);
        if (void* module = zuiExtModule())
            ext = reinterpret_cast<ZuTestExtState* (*)()>(
                zuiExtDefaultSymbol(module, "zuTestExtState"))();
        if (ext)
            before = *ext;
        gOpens = gLookups = 0;
    }
    void TearDown() override { zuiExtSetLoader(nullptr, nullptr); }

    int created() const { return ext ? ext->curvesCreated - before.curvesCreated : 0; }
    int curveDeletes() const { return ext ? ext->curveDeletes - before.curveDeletes : 0; }
    int badDeletes() const { return ext ? ext->badDeletes - before.badDeletes : 0; }
    static const ZuTestExtHandle* handleOf(void* h) {
        return static_cast<const ZuTestExtHandle*>(h);
    }

    ZuTestExtState* ext = nullptr;
    ZuTestExtState before{};
};

WyArray<ZuPoint3d> vertices() {
    WyArray<ZuPoint3d> v;
    v.append(ZuPoint3d(0, 0, 0));
    v.append(ZuPoint3d(2, 1, 0));
    v.append(ZuPoint3d(2, 3, 1));
    return v;
}

} // namespace

TEST_F(PolylineBridge, EveryPlainCallMakesANewHandle) {
    zutest::CountingHooks hooks;
    {
        const ZuImpPolyline3d p(vertices(), 0);
        void* h1 = p.getExternalEntity();
        const int opens1 = gOpens, lookups1 = gLookups;
        void* h2 = p.getExternalEntity();
        EXPECT_EQ(h1 != nullptr, kCurves);
        EXPECT_EQ(h2 != nullptr, kCurves);
        EXPECT_EQ(created(), kCurves ? 2 : 0);
        if (kCurves) {
            EXPECT_NE(h1, h2);
            EXPECT_EQ(handleOf(h1)->entity, &p);
            EXPECT_EQ(handleOf(h1)->surface, 0);
            EXPECT_EQ(handleOf(h2)->entity, &p);
        }
        switch (kState) {
        case kAbsent:
            // Each call looks for the library again.
            EXPECT_EQ(opens1, 1);
            EXPECT_EQ(gOpens, 2);
            EXPECT_EQ(gLookups, 0);
            break;
        case kPartial:
            // The library is there, the entry is not: looked up on each call.
            EXPECT_EQ(gOpens, 0);
            EXPECT_EQ(lookups1, 1);
            EXPECT_EQ(gLookups, 2);
            break;
        case kFull:
            // The entry, once found, is kept: the second call looks up nothing.
            EXPECT_EQ(gOpens, 0);
            EXPECT_LE(lookups1, 1);
            EXPECT_EQ(gLookups, lookups1);
            break;
        }
        // Plain handles are the caller's: nothing is cached on the polyline.
        EXPECT_EQ(p.numMembers(kLinkExternalObject), 0);
        zuiDeleteExternalCurve(h1);
        ZuImpCurve3d::deleteExternalEntity(h2);
        if (kCurves) {
            EXPECT_EQ(handleOf(h1)->deletions, 1);
            EXPECT_EQ(handleOf(h2)->deletions, 1);
        }
    }
    EXPECT_EQ(curveDeletes(), kCurves ? 2 : 0);
    EXPECT_EQ(badDeletes(), 0);
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(PolylineBridge, TheLinkedHandleLivesUntilThePolylineChanges) {
    zutest::CountingHooks hooks;
    ZuImpPolyline3d* p = new ZuImpPolyline3d(vertices(), 0);
    void* h1 = p->getLinkedExternalEntity();
    EXPECT_EQ(h1 != nullptr, kCurves);
    EXPECT_EQ(p->getLinkedExternalEntity(), h1);
    EXPECT_EQ(created(), kCurves ? 1 : 0);
    if (kCurves) {
        EXPECT_EQ(handleOf(h1)->entity, p);
    }

    // A moved vertex, then a transformation: each ends the cached handle, which goes back.
    p->setFitPointAt(1, ZuPoint3d(5, 5, 5));
    EXPECT_EQ(curveDeletes(), kCurves ? 1 : 0);
    if (kCurves) {
        EXPECT_EQ(handleOf(h1)->deletions, 1);
    }
    void* h2 = p->getLinkedExternalEntity();
    EXPECT_EQ(h2 != nullptr, kCurves);
    EXPECT_EQ(created(), kCurves ? 2 : 0);
    p->transformBy(ZuMatrix3d::translation(ZuVector3d(0, 0, 1)));
    EXPECT_EQ(curveDeletes(), kCurves ? 2 : 0);
    void* h3 = p->getLinkedExternalEntity();
    EXPECT_EQ(h3 != nullptr, kCurves);
    EXPECT_EQ(created(), kCurves ? 3 : 0);

    // The polyline's deletion gives the last one back.
    delete p;
    EXPECT_EQ(curveDeletes(), kCurves ? 3 : 0);
    if (kCurves) {
        EXPECT_EQ(handleOf(h2)->deletions, 1);
        EXPECT_EQ(handleOf(h3)->deletions, 1);
    }
    EXPECT_EQ(badDeletes(), 0);
    EXPECT_EQ(hooks.live(), 0);
}

TEST_F(PolylineBridge, PublicPolylinesInTwoAndThreeDimensionsGoToTheCurveEntry) {
    zutest::CountingHooks hooks;
    {
        WyArray<ZuPoint2d> flat;
        flat.append(ZuPoint2d(0, 0));
        flat.append(ZuPoint2d(1, 2));
        const ZuPolyline2d p2(flat);
        const ZuPolyline3d p3(vertices());
        for (const ZuImpEntity3d* imp : {zutest::impOf(&p2), zutest::impOf(&p3)}) {
            void* h = imp->getExternalEntity();
            EXPECT_EQ(h != nullptr, kCurves);
            if (h) {
                EXPECT_EQ(handleOf(h)->entity, imp);
                EXPECT_EQ(handleOf(h)->surface, 0);
            }
            zuiDeleteExternalCurve(h);
        }
        EXPECT_EQ(created(), kCurves ? 2 : 0);
    }
    EXPECT_EQ(curveDeletes(), kCurves ? 2 : 0);
    EXPECT_EQ(hooks.live(), 0);
}
