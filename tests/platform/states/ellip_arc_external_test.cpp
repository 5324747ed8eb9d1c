// The extension library's handles of an elliptical arc, in each state of the library (see
// extension_state_test.cpp): made through the arc's own create-curve cache, cached on the arc
// until it changes, and given back.

#include <gtest/gtest.h>

#include "ExtensionStates.h"
#include "TestExtension.h"
#include "ZuImpEllipArc3d.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuVector3d.h"
#include "kernel/ZuExternalBridge.h"
#include "platform/ZuExtension.h"
#include "support/CountingHooks.h"

namespace {

ZuImpEllipArc3d* newArc() {
    return new ZuImpEllipArc3d(ZuPoint3d(1, 2, 3), ZuVector3d(0, 0, 1), ZuVector3d(1, 0, 0), 2, 1,
                               0.5, 2.5);
}

} // namespace

TEST(EllipArcExternal, EveryCallMakesANewHandleForTheArc) {
    ZuTestExtState* ext = extState();
    const ZuTestExtState before = ext ? *ext : ZuTestExtState{};
    ZuImpEllipArc3d* arc = newArc();
    void* h1 = arc->getExternalEntity();
    void* h2 = arc->getExternalEntity();
    EXPECT_EQ(h1 != nullptr, kCurves);
    EXPECT_EQ(created(ext, before), kCurves ? 2 : 0);
    if (kCurves) {
        EXPECT_NE(h1, h2);
        EXPECT_EQ(static_cast<ZuTestExtHandle*>(h1)->entity, arc);
        EXPECT_EQ(static_cast<ZuTestExtHandle*>(h1)->surface, 0);
    }
    // The handles are the caller's: they go back only when given back.
    zuiDeleteExternalCurve(h1);
    zuiDeleteExternalCurve(h2);
    if (kCurves) {
        EXPECT_EQ(deletions(h1), 1);
        EXPECT_EQ(deletions(h2), 1);
    }
    // The arc's cache slot is its own: present whenever the library has the entry.
    EXPECT_EQ(zuiExtEntry(kZuExtCreateCurveEllipArc) != nullptr, kCurves);
    delete arc;
    if (ext) {
        EXPECT_EQ(ext->badDeletes, before.badDeletes);
    }
}

TEST(EllipArcExternal, LinkedHandleLivesUntilTheArcChanges) {
    ZuTestExtState* ext = extState();
    const ZuTestExtState before = ext ? *ext : ZuTestExtState{};
    ZuImpEllipArc3d* arc = newArc();
    void* h1 = arc->getLinkedExternalEntity();
    EXPECT_EQ(h1 != nullptr, kCurves);
    EXPECT_EQ(arc->getLinkedExternalEntity(), h1);
    EXPECT_EQ(arc->numMembers(kLinkExternalObject), 1);
    EXPECT_EQ(created(ext, before), kCurves ? 1 : 0);

    // A new offset sends no event: the handle stays.
    arc->setParamOffset(0.25);
    EXPECT_EQ(arc->getLinkedExternalEntity(), h1);

    // Each change of the arc ends the cached handle and gives it back; the next call makes one.
    void (*changes[])(ZuImpEllipArc3d&) = {
        [](ZuImpEllipArc3d& a) { a.transformBy(ZuMatrix3d::scaling(2, ZuPoint3d())); },
        [](ZuImpEllipArc3d& a) { a.setRadii(3, 1); },
        [](ZuImpEllipArc3d& a) { a.setAngles(0, 1, 1); },
        [](ZuImpEllipArc3d& a) { a.reverseParam(); },
    };
    void* last = h1;
    int made = created(ext, before);
    for (auto change : changes) {
        change(*arc);
        EXPECT_EQ(arc->numMembers(kLinkExternalObject), 0);
        if (kCurves) {
            EXPECT_EQ(deletions(last), 1);
        }
        void* next = arc->getLinkedExternalEntity();
        EXPECT_EQ(next != nullptr, kCurves);
        EXPECT_EQ(created(ext, before), made + (kCurves ? 1 : 0));
        if (kCurves) {
            EXPECT_NE(next, last);
        }
        made = created(ext, before);
        last = next;
    }
    // Deleting the arc gives the last handle back.
    delete arc;
    if (kCurves) {
        EXPECT_EQ(deletions(last), 1);
    }
    if (ext) {
        EXPECT_EQ(ext->badDeletes, before.badDeletes);
    }
}

TEST(EllipArcExternal, RefusedBlocksLoseNoHandle) {
    ZuTestExtState* ext = extState();
    const ZuTestExtState before = ext ? *ext : ZuTestExtState{};
    const long runs = zutest::forEachAllocationFailure([&] {
        ZuImpEllipArc3d* arc = newArc();
        if (!arc)
            return;
        void* h = arc->getLinkedExternalEntity();
        if (h) {
            EXPECT_EQ(arc->getLinkedExternalEntity(), h);
        }
        delete arc;
        if (h) {
            EXPECT_EQ(deletions(h), 1);
        }
    });
    EXPECT_GE(runs, 1);
    if (ext) {
        EXPECT_EQ(ext->badDeletes, before.badDeletes);
        // Every handle made was given back once.
        for (int i = before.handleCount; i < ext->handleCount; ++i)
            EXPECT_EQ(ext->handles[i].deletions, 1) << i;
    }
}
