#ifndef ZU_TEST_EXTENSION_H
#define ZU_TEST_EXTENSION_H

// A stand-in for the companion extension library, built only for the tests. It exports the
// entries under the names the real one would have and records every call, so that a test can see
// what reached it. The full build exports every entry; the partial build leaves out the entries
// of external curves and of ZuCone.

#include <cstdint>

#include "ZuExport.h"

#define ZU_TEST_EXT_CLASSES(X)                                                                     \
    X(ZuCone)                                                                                      \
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

// The extension's classes, as small as a test needs them: a default constructor (exported) that
// marks the object, and an inline one with which a test makes objects of its own. They are the
// extension's own classes; the library only sees references to them.
#define ZU_TEST_EXT_DECLARE(C)                                                                     \
    class ZU_EXPORT C {                                                                            \
    public:                                                                                        \
        C();                                                                                       \
        explicit C(int m) : mark(m) {}                                                             \
        int mark;                                                                                  \
    };
ZU_TEST_EXT_CLASSES(ZU_TEST_EXT_DECLARE)
#undef ZU_TEST_EXT_DECLARE

// The value the constructors leave in mark.
const int kZuTestExtConstructed = 0x5a5a;

// Class indices in the order of ZU_TEST_EXT_CLASSES.
enum ZuTestExtClass {
#define ZU_TEST_EXT_INDEX(C) kZuTestExt##C,
    ZU_TEST_EXT_CLASSES(ZU_TEST_EXT_INDEX)
#undef ZU_TEST_EXT_INDEX
        kZuTestExtClassCount
};

// One handle of an external entity.
struct ZuTestExtHandle {
    const void* entity; // the implementation it was made for
    int surface;        // 1 from the surface entry, 0 from the curve entry
    int deletions;      // times it was given back
};

struct ZuTestExtState {
    // Filing entries.
    int fileCalls;
    int lastClass; // ZuTestExtClass
    int lastIsOut; // 1 outFields, 0 inFields
    const void* lastFiler;
    const void* lastObject;
    std::uint8_t lastVersion[4];
    std::int32_t fileStatus; // what every filing entry answers

    // Handles.
    int curvesCreated;
    int surfacesCreated;
    int curveDeletes;   // calls of the delete-curve entry, null handles included
    int surfaceDeletes; // calls of the delete-surface entry, null handles included
    int nullDeletes;
    int badDeletes; // handles that were not made here or were given back before
    int handleCount;
    ZuTestExtHandle handles[256];

    int constructed; // default constructors run
};

// The extension's recording, found by tests with dlsym under this unmangled name.
extern "C" ZU_EXPORT ZuTestExtState* zuTestExtState();
// 1 in the full build, 2 in the partial one.
extern "C" ZU_EXPORT int zuTestExtFlavour();

#endif
