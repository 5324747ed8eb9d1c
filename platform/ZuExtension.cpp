#include "platform/ZuExtension.h"

#include <dlfcn.h>

#include <atomic>

const char* const kZuExtModuleName = "libzux19.so";

namespace {

// The entries under the names this platform's compiler gives their C++ declarations:
//   void* ZuCreateExternalCurve(const ZuImpEntity3d&), void ZuDeleteExternalCurve(void*),
//   static Pemo::ErrorStatus ZuFileIOX::outFields(ZuFiler*, const X&, const ZuLibVersion&),
//   static Pemo::ErrorStatus ZuFileIOX::inFields(ZuFiler*, X&, const ZuLibVersion&),
//   X::X() (the complete-object constructor).
#define ZU_EXT_OUT(n, X) "_ZN9ZuFileIOX9outFieldsEP7ZuFilerRK" #n #X "RK12ZuLibVersion"
#define ZU_EXT_IN(n, X) "_ZN9ZuFileIOX8inFieldsEP7ZuFilerR" #n #X "RK12ZuLibVersion"
#define ZU_EXT_NEW(n, X) "_ZN" #n #X "C1Ev"

const char* const kCreateCurve = "_Z21ZuCreateExternalCurveRK13ZuImpEntity3d";

const char* const kEntryNames[kZuExtEntryCount] = {
    kCreateCurve,
    kCreateCurve,
    kCreateCurve,
    kCreateCurve,
    kCreateCurve,
    kCreateCurve,
    kCreateCurve,
    "_Z23ZuCreateExternalSurfaceRK13ZuImpEntity3d",
    "_Z21ZuDeleteExternalCurvePv",
    "_Z23ZuDeleteExternalSurfacePv",

    ZU_EXT_OUT(6, ZuCone),
    ZU_EXT_IN(6, ZuCone),
    ZU_EXT_OUT(11, ZuEllipCone),
    ZU_EXT_IN(11, ZuEllipCone),
    ZU_EXT_OUT(10, ZuCylinder),
    ZU_EXT_IN(10, ZuCylinder),
    ZU_EXT_OUT(8, ZuSphere),
    ZU_EXT_IN(8, ZuSphere),
    ZU_EXT_OUT(7, ZuTorus),
    ZU_EXT_IN(7, ZuTorus),
    ZU_EXT_OUT(15, ZuOffsetSurface),
    ZU_EXT_IN(15, ZuOffsetSurface),
    ZU_EXT_OUT(13, ZuNurbSurface),
    ZU_EXT_IN(13, ZuNurbSurface),
    ZU_EXT_OUT(17, ZuExternalSurface),
    ZU_EXT_IN(17, ZuExternalSurface),
    ZU_EXT_OUT(24, ZuExternalBoundedSurface),
    ZU_EXT_IN(24, ZuExternalBoundedSurface),
    ZU_EXT_OUT(17, ZuExternalCurve2d),
    ZU_EXT_IN(17, ZuExternalCurve2d),
    ZU_EXT_OUT(17, ZuExternalCurve3d),
    ZU_EXT_IN(17, ZuExternalCurve3d),
    ZU_EXT_OUT(15, ZuCurveBoundary),
    ZU_EXT_IN(15, ZuCurveBoundary),

    ZU_EXT_NEW(6, ZuCone),
    ZU_EXT_NEW(11, ZuEllipCone),
    ZU_EXT_NEW(10, ZuCylinder),
    ZU_EXT_NEW(8, ZuSphere),
    ZU_EXT_NEW(7, ZuTorus),
    ZU_EXT_NEW(15, ZuOffsetSurface),
    ZU_EXT_NEW(13, ZuNurbSurface),
    ZU_EXT_NEW(17, ZuExternalSurface),
    ZU_EXT_NEW(24, ZuExternalBoundedSurface),
    ZU_EXT_NEW(17, ZuExternalCurve2d),
    ZU_EXT_NEW(17, ZuExternalCurve3d),
};

#undef ZU_EXT_OUT
#undef ZU_EXT_IN
#undef ZU_EXT_NEW

// Process-wide state, set lazily on first use and without a lock; being atomic, those writes
// stay free of data races when a host does run several threads.
std::atomic<void*> gModule{nullptr};
std::atomic<void*> gEntries[kZuExtEntryCount];
std::atomic<ZuExtOpenFunc> gOpen{&zuiExtDefaultOpen};
std::atomic<ZuExtSymbolFunc> gSymbol{&zuiExtDefaultSymbol};

} // namespace

void* zuiExtDefaultOpen(const char* file) {
    return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

void* zuiExtDefaultSymbol(void* module, const char* name) {
    return dlsym(module, name);
}

void zuiExtSetLoader(ZuExtOpenFunc open, ZuExtSymbolFunc symbol) {
    gOpen.store(open ? open : &zuiExtDefaultOpen);
    gSymbol.store(symbol ? symbol : &zuiExtDefaultSymbol);
}

const char* zuiExtEntryName(ZuExtEntry entry) {
    unsigned i = static_cast<unsigned>(entry);
    return i < static_cast<unsigned>(kZuExtEntryCount) ? kEntryNames[i] : nullptr;
}

void* zuiExtModule() {
    void* module = gModule.load(std::memory_order_acquire);
    if (module)
        return module;
    module = gOpen.load()(kZuExtModuleName);
    if (!module)
        return nullptr;
    // A second loader racing here got the same module (the loader counts references); the
    // library is never unloaded, so the extra reference is simply kept.
    void* expected = nullptr;
    if (!gModule.compare_exchange_strong(expected, module, std::memory_order_acq_rel))
        return expected;
    return module;
}

void* zuiExtEntry(ZuExtEntry entry) {
    const char* name = zuiExtEntryName(entry);
    if (!name)
        return nullptr;
    std::atomic<void*>& cache = gEntries[static_cast<unsigned>(entry)];
    void* fn = cache.load(std::memory_order_acquire);
    if (fn)
        return fn;
    void* module = zuiExtModule();
    if (!module)
        return nullptr;
    fn = gSymbol.load()(module, name);
    if (fn)
        cache.store(fn, std::memory_order_release);
    return fn;
}
