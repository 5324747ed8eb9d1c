#ifndef ZU_TESTS_PLATFORM_EXTENSIONSTATES_H
#define ZU_TESTS_PLATFORM_EXTENSIONSTATES_H
// The state of the extension library a state test program is built against (absent, the partial
// build or the full one), and the counters its test stand-in keeps.

#include "TestExtension.h"
#include "platform/ZuExtension.h"

enum State { kAbsent = 0, kPartial = 1, kFull = 2 };
inline const State kState = static_cast<State>(ZU_TEST_EXT_STATE);
// The partial build has the surface entries but none for curves.
inline const bool kCurves = kState == kFull;

// The stand-in's counters, or null when no library is loaded.
inline ZuTestExtState* extState() {
    void* module = zuiExtModule();
    if (!module)
        return nullptr;
    void* fn = zuiExtDefaultSymbol(module, "zuTestExtState");
    return fn ? reinterpret_cast<ZuTestExtState* (*)()>(fn)() : nullptr;
}

// The curve handles the stand-in made since `before` was taken.
inline int created(const ZuTestExtState* ext, const ZuTestExtState& before) {
    return ext ? ext->curvesCreated - before.curvesCreated : 0;
}

// How often the stand-in was asked to delete this handle.
inline int deletions(void* handle) {
    return static_cast<ZuTestExtHandle*>(handle)->deletions;
}

#endif
