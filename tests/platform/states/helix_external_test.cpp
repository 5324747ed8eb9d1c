// The extension library's handles of a helix, in each state of the library (see
// extension_state_test.cpp): made through the helix's own create-curve cache, cached on the
// helix until it changes, and given back.

#include <gtest/gtest.h>

#include "ExtensionStates.h"
#include "TestExtension.h"
#include "ZuImpHelix.h"
#include "ZuImpInterval.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuExternalBridge.h"
#include "platform/ZuExtension.h"

TEST(HelixExternal, EveryCallMakesANewHandleForTheHelix) {
    ZuTestExtState* ext = extState();
    const ZuTestExtState before = ext ? *ext : ZuTestExtState{};
    ZuImpHelix* helix = new ZuImpHelix;
    void* h1 = helix->getExternalEntity();
    void* h2 = helix->getExternalEntity();
    EXPECT_EQ(h1 != nullptr, kCurves);
    EXPECT_EQ(created(ext, before), kCurves ? 2 : 0);
    if (kCurves) {
        EXPECT_NE(h1, h2);
        EXPECT_EQ(static_cast<ZuTestExtHandle*>(h1)->entity, helix);
    }
    zuiDeleteExternalCurve(h1);
    zuiDeleteExternalCurve(h2);
    EXPECT_EQ(zuiExtEntry(kZuExtCreateCurveHelix) != nullptr, kCurves);
    delete helix;
    if (ext) {
        EXPECT_EQ(ext->badDeletes, before.badDeletes);
    }
}

// Every change, the setters of the numbers and of the frame included, ends the cached handle.
TEST(HelixExternal, LinkedHandleLivesUntilTheHelixChanges) {
    ZuTestExtState* ext = extState();
    const ZuTestExtState before = ext ? *ext : ZuTestExtState{};
    ZuImpHelix* helix = new ZuImpHelix;
    void* last = helix->getLinkedExternalEntity();
    EXPECT_EQ(last != nullptr, kCurves);
    EXPECT_EQ(helix->getLinkedExternalEntity(), last);
    void (*changes[])(ZuImpHelix&) = {
        [](ZuImpHelix& h) { h.setStartRadius(2); },
        [](ZuImpHelix& h) { h.setTurns(3); },
        [](ZuImpHelix& h) { h.setAxisVec(ZuVector3d(0, 1, 1)); },
        [](ZuImpHelix& h) { h.setIsCounterClockwise(false); },
        [](ZuImpHelix& h) { h.setInterval(ZuImpInterval(0, 1), 1); },
        [](ZuImpHelix& h) { h.transformBy(ZuMatrix3d::scaling(2, ZuPoint3d())); },
    };
    int made = created(ext, before);
    for (auto change : changes) {
        change(*helix);
        EXPECT_EQ(helix->numMembers(kLinkExternalObject), 0);
        if (kCurves) {
            EXPECT_EQ(deletions(last), 1);
        }
        void* next = helix->getLinkedExternalEntity();
        EXPECT_EQ(created(ext, before), made + (kCurves ? 1 : 0));
        made = created(ext, before);
        last = next;
    }
    delete helix;
    if (kCurves) {
        EXPECT_EQ(deletions(last), 1);
    }
    if (ext) {
        EXPECT_EQ(ext->badDeletes, before.badDeletes);
    }
}
