#ifndef ZU_PLATFORM_ZUEXTENSION_H
#define ZU_PLATFORM_ZUEXTENSION_H

// The companion extension library: its module and its entry points. This is the only place that
// knows how a module is loaded and how an entry is found; every caller goes through the two
// calls below.

// One cached entry pointer per slot. Several slots may name the same entry: every class that
// creates external curves keeps a cache of its own.
enum ZuExtEntry {
    // Handles of external entities.
    kZuExtCreateCurveComposite,
    kZuExtCreateCurveEllipArc,
    kZuExtCreateCurveHelix,
    kZuExtCreateCurveLinear,
    kZuExtCreateCurveNurb,
    kZuExtCreateCurveOffset,
    kZuExtCreateCurvePolyline,
    kZuExtCreateSurfacePlanar,
    kZuExtDeleteCurve,
    kZuExtDeleteSurface,

    // Field writers and readers of the extension's classes.
    kZuExtOutCone,
    kZuExtInCone,
    kZuExtOutEllipCone,
    kZuExtInEllipCone,
    kZuExtOutCylinder,
    kZuExtInCylinder,
    kZuExtOutSphere,
    kZuExtInSphere,
    kZuExtOutTorus,
    kZuExtInTorus,
    kZuExtOutOffsetSurface,
    kZuExtInOffsetSurface,
    kZuExtOutNurbSurface,
    kZuExtInNurbSurface,
    kZuExtOutExternalSurface,
    kZuExtInExternalSurface,
    kZuExtOutExternalBoundedSurface,
    kZuExtInExternalBoundedSurface,
    kZuExtOutExternalCurve2d,
    kZuExtInExternalCurve2d,
    kZuExtOutExternalCurve3d,
    kZuExtInExternalCurve3d,
    kZuExtOutCurveBoundary,
    kZuExtInCurveBoundary,

    // Default constructors of the extension's coded classes, called on a block of the class's
    // size.
    kZuExtNewCone,
    kZuExtNewEllipCone,
    kZuExtNewCylinder,
    kZuExtNewSphere,
    kZuExtNewTorus,
    kZuExtNewOffsetSurface,
    kZuExtNewNurbSurface,
    kZuExtNewExternalSurface,
    kZuExtNewExternalBoundedSurface,
    kZuExtNewExternalCurve2d,
    kZuExtNewExternalCurve3d,

    kZuExtEntryCount
};

// The file name of the extension library. It is given bare, so that the loader's standard
// search applies (run path, LD_LIBRARY_PATH, system folders) and never the current folder.
extern const char* const kZuExtModuleName;

// The symbol under which the extension exports the entry of a slot, or null for a slot outside
// the table.
const char* zuiExtEntryName(ZuExtEntry entry);

// The extension library's module: loaded on first need, tried again on every call while it is
// missing, never unloaded. Null while the library cannot be loaded.
void* zuiExtModule();

// The entry of a slot: looked up in the module once and kept for the life of the process; while
// the module or the entry is missing, null, and the next call looks again.
void* zuiExtEntry(ZuExtEntry entry);

// The entry of a slot as a function pointer of the declared type, or null.
template <class Fn> Fn zuiExtFunction(ZuExtEntry entry) {
    static_assert(sizeof(Fn) == sizeof(void*), "entries are plain function pointers");
    void* p = zuiExtEntry(entry);
    Fn fn = nullptr;
    if (p)
        __builtin_memcpy(&fn, &p, sizeof fn);
    return fn;
}

// The loader's two services. The defaults open the module with RTLD_NOW | RTLD_LOCAL and look
// entries up with dlsym.
typedef void* (*ZuExtOpenFunc)(const char* file);
typedef void* (*ZuExtSymbolFunc)(void* module, const char* name);
void* zuiExtDefaultOpen(const char* file);
void* zuiExtDefaultSymbol(void* module, const char* name);

// Test seam, not exported: replaces the loader's services (null restores a default) so that
// tests can count load attempts and lookups, or make a library appear later in the process.
void zuiExtSetLoader(ZuExtOpenFunc open, ZuExtSymbolFunc symbol);

#endif
