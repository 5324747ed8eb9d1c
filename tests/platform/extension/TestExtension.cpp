/*
 * Logs calls instead of doing any geometry or filing. Creation entries hand out slots of a fixed
 * table in one shared state, deletion entries check a handle against that table and mark it, and
 * the filing entries generated at the end report to one recorder and return a status the test can
 * choose. Tests read and set that state through the pointer from zuTestExtState; nothing here
 * resets it, so counts must be compared with a copy taken earlier.
 */
#include "TestExtension.h"

#include "ZuFileIOX.h"
#include "ZuLibVersion.h"

// An incomplete type is enough: the entries keep the entity's address and never look inside it.
class ZuImpEntity3d;

namespace {

ZuTestExtState gState;

// Stores the addresses of filer and object, not their contents, for a test to compare with what it
// passed. Each call overwrites the previous one; fileStatus is zero until a test sets it.
Pemo::ErrorStatus record(int cls, int isOut, const void* filer, const void* object,
                         const ZuLibVersion& version) {
    gState.fileCalls++;
    gState.lastClass = cls;
    gState.lastIsOut = isOut;
    gState.lastFiler = filer;
    gState.lastObject = object;
    gState.lastVersion[0] = version.majorVersion();
    gState.lastVersion[1] = version.minorVersion();
    gState.lastVersion[2] = version.correctiveVersion();
    gState.lastVersion[3] = version.schemaVersion();
    return static_cast<Pemo::ErrorStatus>(gState.fileStatus);
}

void* createHandle(const ZuImpEntity3d& entity, int surface) {
    // Slots are handed out in order and never reused, so a handle stays readable after its
    // deletion. With all 256 taken the result is null, although the calling entry has already
    // raised its creation counter.
    if (gState.handleCount >= static_cast<int>(sizeof gState.handles / sizeof gState.handles[0]))
        return nullptr;
    ZuTestExtHandle& h = gState.handles[gState.handleCount++];
    h.entity = &entity;
    h.surface = surface;
    h.deletions = 0;
    return &h;
}

void deleteHandle(void* handle, int surface) {
    if (!handle) {
        gState.nullDeletes++;
        return;
    }
    ZuTestExtHandle* h = static_cast<ZuTestExtHandle*>(handle);
    // The range tests come first so that a foreign pointer is not dereferenced. A curve handle
    // (surface 0) passed to the surface entry (1) counts as bad, and its deletions stays 0.
    if (h < gState.handles || h >= gState.handles + gState.handleCount || h->deletions != 0 ||
        h->surface != surface) {
        gState.badDeletes++;
        return;
    }
    h->deletions++;
}

} // namespace

extern "C" ZuTestExtState* zuTestExtState() {
    return &gState;
}

#ifdef ZU_TEST_EXT_PARTIAL
extern "C" int zuTestExtFlavour() {
    return 2;
}
#else
extern "C" int zuTestExtFlavour() {
    return 1;
}
#endif

// Without extern "C" these entries keep their mangled names, which are the ones the loader looks
// up.
ZU_EXPORT void* ZuCreateExternalSurface(const ZuImpEntity3d& surface);
ZU_EXPORT void ZuDeleteExternalSurface(void* handle);

void* ZuCreateExternalSurface(const ZuImpEntity3d& surface) {
    gState.surfacesCreated++;
    return createHandle(surface, 1);
}

void ZuDeleteExternalSurface(void* handle) {
    gState.surfaceDeletes++;
    deleteHandle(handle, 1);
}

#ifndef ZU_TEST_EXT_PARTIAL
ZU_EXPORT void* ZuCreateExternalCurve(const ZuImpEntity3d& curve);
ZU_EXPORT void ZuDeleteExternalCurve(void* handle);

void* ZuCreateExternalCurve(const ZuImpEntity3d& curve) {
    gState.curvesCreated++;
    return createHandle(curve, 0);
}

void ZuDeleteExternalCurve(void* handle) {
    gState.curveDeletes++;
    deleteHandle(handle, 0);
}
#endif

#define ZU_TEST_EXT_DEFINE(C)                                                                      \
    C::C() : mark(kZuTestExtConstructed) {                                                         \
        gState.constructed++;                                                                      \
    }                                                                                              \
    Pemo::ErrorStatus ZuFileIOX::outFields(ZuFiler* filer, const C& value,                         \
                                           const ZuLibVersion& version) {                          \
        return record(kZuTestExt##C, 1, filer, &value, version);                                   \
    }                                                                                              \
    Pemo::ErrorStatus ZuFileIOX::inFields(ZuFiler* filer, C& value, const ZuLibVersion& version) { \
        return record(kZuTestExt##C, 0, filer, &value, version);                                   \
    }

#ifdef ZU_TEST_EXT_PARTIAL
// Without ZuCone here, neither its constructor nor its filing entries are defined. The indices
// still come from the full list, so ZuEllipCone records 1 in both builds.
#define ZU_TEST_EXT_CLASSES_PRESENT(X)                                                             \
    X(ZuEllipCone)                                                                                 \
    X(ZuCylinder)                                                                                  \
    X(ZuSphere)                                                                                    \
    X(ZuTorus)                                                                                     \
    X(ZuOffsetSurface)                                                                             \
    X(ZuNurbSurface)                                                                               \
    X(ZuExternalSurface)                                                                           \
    X(ZuExternalBoundedSurface)                                                                    \
    X(ZuExternalCurve2d)                                                                           \
    X(ZuExternalCurve3d)                                                                           \
    X(ZuCurveBoundary)
ZU_TEST_EXT_CLASSES_PRESENT(ZU_TEST_EXT_DEFINE)
#else
ZU_TEST_EXT_CLASSES(ZU_TEST_EXT_DEFINE)
#endif
