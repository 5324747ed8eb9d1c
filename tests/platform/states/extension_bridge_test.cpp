// The extension bridge in each state of the extension library (see extension_state_test.cpp):
// handles made and given back, and the handle cached on an entity until the entity changes.

#include <gtest/gtest.h>

#include "ExtensionStates.h"
#include "TestExtension.h"
#include "ZuImpEntity3d.h"
#include "ZuImpExternalObject.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuLink.h"
#include "ZuLinkName.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "kernel/ZuExternalBridge.h"
#include "platform/ZuExtension.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

namespace {

const bool kSurfaces = kState != kAbsent;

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

class Bridge : public testing::Test {
protected:
    void SetUp() override {
        zuiExtSetLoader(&countingOpen, &countingSymbol);
        if (void* module = zuiExtModule())
            ext = reinterpret_cast<ZuTestExtState* (*)()>(
                zuiExtDefaultSymbol(module, "zuTestExtState"))();
        gOpens = gLookups = 0;
        if (ext)
            before = *ext;
    }
    void TearDown() override { zuiExtSetLoader(nullptr, nullptr); }

    int created() const { return ext ? ext->curvesCreated - before.curvesCreated : 0; }
    int surfacesCreated() const { return ext ? ext->surfacesCreated - before.surfacesCreated : 0; }
    int curveDeletes() const { return ext ? ext->curveDeletes - before.curveDeletes : 0; }
    int surfaceDeletes() const { return ext ? ext->surfaceDeletes - before.surfaceDeletes : 0; }
    int nullDeletes() const { return ext ? ext->nullDeletes - before.nullDeletes : 0; }
    int badDeletes() const { return ext ? ext->badDeletes - before.badDeletes : 0; }
    static int deletions(void* handle) { return static_cast<ZuTestExtHandle*>(handle)->deletions; }

    ZuTestExtState* ext = nullptr;
    ZuTestExtState before{};
};

// A curve kind with an extension twin, in the way the curve classes make theirs.
class TwinCurve : public zutest::TestEntity {
public:
    void* getExternalEntity() const override {
        return zuiCreateExternalCurve(kZuExtCreateCurveLinear, *this);
    }
};

// A planar kind with an extension twin.
class TwinSurface : public zutest::TestEntity {
public:
    TwinSurface() : zutest::TestEntity(ZuPoint3d(), Zu::kPlane) {}
    int isKindOf(Zu::EntityId id, int flag) const override {
        if (id == Zu::kSurface || id == Zu::kPlanarEnt || id == Zu::kPlane)
            return 1;
        return ZuImpEntity3d::isKindOf(id, flag);
    }
    void* getExternalEntity() const override { return zuiCreateExternalSurface(*this); }
};

int cachedObjects(const ZuImpEntity3d& e) {
    return e.numMembers(kLinkExternalObject);
}

} // namespace

TEST_F(Bridge, CreateAndDeleteAHandle) {
    TwinCurve curve;
    TwinSurface plane;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        gOpens = gLookups = 0;
        void* c = zuiCreateExternalCurve(kZuExtCreateCurvePolyline, curve);
        void* s = zuiCreateExternalSurface(plane);
        EXPECT_EQ(c != nullptr, kCurves);
        EXPECT_EQ(s != nullptr, kSurfaces);
        if (c) {
            EXPECT_EQ(static_cast<ZuTestExtHandle*>(c)->entity, &curve);
            EXPECT_EQ(static_cast<ZuTestExtHandle*>(c)->surface, 0);
        }
        if (s) {
            EXPECT_EQ(static_cast<ZuTestExtHandle*>(s)->entity, &plane);
            EXPECT_EQ(static_cast<ZuTestExtHandle*>(s)->surface, 1);
        }
        zuiDeleteExternalCurve(c);
        zuiDeleteExternalSurface(s);
        if (c) {
            EXPECT_EQ(deletions(c), 1);
        }
        if (s) {
            EXPECT_EQ(deletions(s), 1);
        }
        switch (kState) {
        case kAbsent:
            // Every lookup tries the load again.
            EXPECT_EQ(gOpens, 4);
            EXPECT_EQ(gLookups, 0);
            break;
        case kPartial:
            // The missing curve entries are looked up on every call; the surface ones once
            // (in the first round, unless an earlier test of this program found them already).
            EXPECT_EQ(gOpens, 0);
            if (round == 1) {
                EXPECT_GE(gLookups, 2);
                EXPECT_LE(gLookups, 4);
            } else {
                EXPECT_EQ(gLookups, 2);
            }
            break;
        case kFull:
            // Every entry is looked up at most once per process.
            EXPECT_EQ(gOpens, 0);
            if (round == 1) {
                EXPECT_LE(gLookups, 4);
            } else {
                EXPECT_EQ(gLookups, 0);
            }
            break;
        }
    }
    EXPECT_EQ(created(), kCurves ? 2 : 0);
    EXPECT_EQ(surfacesCreated(), kSurfaces ? 2 : 0);
    EXPECT_EQ(badDeletes(), 0);
    // The delete entries accept null; a slot that is no create-curve slot makes nothing.
    zuiDeleteExternalCurve(nullptr);
    zuiDeleteExternalSurface(nullptr);
    EXPECT_EQ(nullDeletes(), (kCurves ? 1 : 0) + (kSurfaces ? 1 : 0));
    gOpens = gLookups = 0;
    EXPECT_EQ(zuiCreateExternalCurve(kZuExtDeleteCurve, curve), nullptr);
    EXPECT_EQ(zuiCreateExternalCurve(kZuExtEntryCount, curve), nullptr);
    EXPECT_EQ(gOpens + gLookups, 0);
}

TEST_F(Bridge, KindWithoutATwinLoadsNothing) {
    zutest::TestEntity point(ZuPoint3d(1, 2, 3), Zu::kPosition3d);
    EXPECT_EQ(point.getExternalEntity(), nullptr);
    EXPECT_EQ(gOpens + gLookups, 0);
}

TEST_F(Bridge, CachedHandleIsKeptUntilTheEntityChanges) {
    struct Event {
        const char* name;
        void (*send)(ZuImpEntity3d&);
    } events[] = {
        {"modified", [](ZuImpEntity3d& e) { e.notifyModified(); }},
        {"transformed", [](ZuImpEntity3d& e) { e.transformBy(ZuMatrix3d::kIdentity); }},
        {"interval", [](ZuImpEntity3d& e) { e.notifySetInterval(); }},
    };
    for (const Event& event : events) {
        SCOPED_TRACE(event.name);
        TwinCurve* curve = new TwinCurve;
        const int made = created();
        gOpens = gLookups = 0;
        void* h1 = curve->getLinkedExternalEntity();
        const int opens1 = gOpens, lookups1 = gLookups;
        void* h2 = curve->getLinkedExternalEntity();
        // The second call answers from the cache: no load, no lookup, no new handle.
        EXPECT_EQ(h2, h1);
        EXPECT_EQ(gOpens, opens1);
        EXPECT_EQ(gLookups, lookups1);
        EXPECT_EQ(cachedObjects(*curve), 1);
        EXPECT_EQ(h1 != nullptr, kCurves);
        EXPECT_EQ(created(), made + (kCurves ? 1 : 0));
        if (kState == kAbsent) {
            EXPECT_EQ(opens1, 1);
        }

        const int deletesBefore = curveDeletes();
        const int nullsBefore = nullDeletes();
        event.send(*curve);
        // The change ended the cached handle, which went back to the extension library.
        EXPECT_EQ(cachedObjects(*curve), 0);
        if (kCurves) {
            EXPECT_EQ(deletions(h1), 1);
        }
        EXPECT_EQ(curveDeletes(), deletesBefore + (kCurves ? 1 : 0));
        EXPECT_EQ(nullDeletes(), nullsBefore);

        gOpens = gLookups = 0;
        void* h3 = curve->getLinkedExternalEntity();
        EXPECT_EQ(h3 != nullptr, kCurves);
        if (kCurves) {
            EXPECT_NE(h3, h1);
            EXPECT_EQ(created(), made + 2);
        }
        // While missing, the library is looked for again once the cache is gone.
        if (kState == kAbsent) {
            EXPECT_EQ(gOpens, 1);
        }
        if (kState == kPartial) {
            EXPECT_EQ(gLookups, 1);
        }

        // Deleting the entity gives the handle back with its cache.
        delete curve;
        if (kCurves) {
            EXPECT_EQ(deletions(h3), 1);
        }
        EXPECT_EQ(badDeletes(), 0);
    }
}

TEST_F(Bridge, DeletingAPlaneGivesItsHandleToTheSurfaceEntry) {
    TwinSurface* plane = new TwinSurface;
    void* h = plane->getLinkedExternalEntity();
    EXPECT_EQ(h != nullptr, kSurfaces);
    EXPECT_EQ(plane->getLinkedExternalEntity(), h);
    EXPECT_EQ(surfacesCreated(), kSurfaces ? 1 : 0);
    delete plane;
    EXPECT_EQ(surfaceDeletes(), kSurfaces ? 1 : 0);
    EXPECT_EQ(curveDeletes(), 0);
    if (h) {
        EXPECT_EQ(deletions(h), 1);
    }
    EXPECT_EQ(badDeletes(), 0);
}

TEST_F(Bridge, AKindWithoutATwinCachesANullHandle) {
    // Its cache still goes through the delete entry of a curve, with the null handle.
    zutest::TestEntity* point = new zutest::TestEntity(ZuPoint3d(), Zu::kPosition3d);
    EXPECT_EQ(point->getLinkedExternalEntity(), nullptr);
    EXPECT_EQ(cachedObjects(*point), 1);
    EXPECT_EQ(point->getLinkedExternalEntity(), nullptr);
    delete point;
    EXPECT_EQ(nullDeletes(), kCurves ? 1 : 0);
}

TEST_F(Bridge, RefusedBlocksNeverLoseOrLeakAHandle) {
    // Every allocation of the caching refused in turn: the caller gets null or the handle, and
    // a handle nobody keeps goes back to the extension library.
    long runs = zutest::forEachAllocationFailure([&] {
        TwinCurve* curve = new TwinCurve;
        if (!curve)
            return;
        const int madeBefore = created();
        void* h = curve->getLinkedExternalEntity();
        if (!h && kCurves && created() > madeBefore) {
            // Made but not kept: already given back.
            ZuTestExtHandle& last = ext->handles[ext->handleCount - 1];
            EXPECT_EQ(last.deletions, 1);
        }
        if (h) {
            EXPECT_EQ(curve->getLinkedExternalEntity(), h);
        }
        delete curve;
        if (h) {
            EXPECT_EQ(deletions(h), 1);
        }
    });
    EXPECT_GE(runs, 2);
    EXPECT_EQ(badDeletes(), 0);
}

TEST_F(Bridge, TheCachingObjectItself) {
    ZuImpExternalObject* obj = new ZuImpExternalObject(nullptr, Zu::kCurve3d);
    EXPECT_EQ(obj->type(0), Zu::kExternalObject);
    EXPECT_EQ(obj->type(1), Zu::kExternalObject);
    EXPECT_TRUE(obj->isKindOf(Zu::kExternalObject, 0));
    EXPECT_TRUE(obj->isKindOf(Zu::kExternalObject, 1));
    EXPECT_TRUE(obj->isKindOf(Zu::kImpObject, 0));
    EXPECT_TRUE(obj->isKindOf(Zu::kImpObject, 1));
    EXPECT_FALSE(obj->isKindOf(Zu::kCurve3d, 0));
    // A copy would duplicate the handle: the object is its own copy.
    EXPECT_EQ(obj->copy(), obj);
    EXPECT_EQ(obj->kind(), Zu::kCurve3d);
    ZuImpExternalObject other(nullptr, Zu::kSurface);
    EXPECT_EQ(other.kind(), Zu::kSurface);
    ZuImpExternalObject odd(nullptr, Zu::kPlane); // anything but a surface is a curve's
    EXPECT_EQ(odd.kind(), Zu::kCurve3d);
    delete obj;
}

TEST_F(Bridge, AConstantKeepsOneHandleWithoutACacheObject) {
    // The constants are shared by every thread: no cache object is linked to them. The handle
    // of each is made once and then served; a missing one is asked for again.
    const struct {
        const char* name;
        const ZuImpEntity3d& entity;
        bool surface;
    } constants[] = {
        {"ZuImpLinearEnt3d::kXAxis", ZuImpLinearEnt3d::kXAxis, false},
        {"ZuLine2d::kYAxis", *ZuImpEntity3d::impEntity3d(ZuLine2d::kYAxis), false},
        {"ZuImpPlanarEnt::kZXPlane", ZuImpPlanarEnt::kZXPlane, true},
        {"ZuPlane::kXYPlane", *ZuImpEntity3d::impEntity3d(ZuPlane::kXYPlane), true},
    };
    for (const auto& c : constants) {
        SCOPED_TRACE(c.name);
        const bool present = c.surface ? kSurfaces : kCurves;
        const int madeBefore = c.surface ? surfacesCreated() : created();
        gOpens = gLookups = 0;
        void* h1 = c.entity.getLinkedExternalEntity();
        void* h2 = c.entity.getLinkedExternalEntity();
        EXPECT_EQ(h1 != nullptr, present);
        EXPECT_EQ(h2, h1);
        EXPECT_EQ((c.surface ? surfacesCreated() : created()) - madeBefore, present ? 1 : 0);
        if (present) {
            EXPECT_EQ(static_cast<ZuTestExtHandle*>(h1)->entity, &c.entity);
            EXPECT_EQ(deletions(h1), 0);
        }
        if (kState == kAbsent) {
            EXPECT_EQ(gOpens, 2);
        }
        EXPECT_EQ(c.entity.firstLink(), nullptr);
    }
    EXPECT_EQ(badDeletes(), 0);
}
