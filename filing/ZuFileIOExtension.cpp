#include "ZuFileIO.h"

#include "platform/ZuExtension.h"

// The extension library's classes are filed by that library. Each writer and reader has one
// cached entry, shared with the DWG and DXF entry points, which reach it through these same
// functions with their sentinel versions. The filer and the object pass through unchanged (a null
// filer too: this library does not use it here), and the entry's status comes back unchanged.

namespace {

template <class X>
Pemo::ErrorStatus forwardOut(ZuExtEntry entry, ZuFiler* filer, const X& value,
                             const ZuLibVersion& version) {
    typedef Pemo::ErrorStatus (*Entry)(ZuFiler*, const X&, const ZuLibVersion&);
    Entry fn = zuiExtFunction<Entry>(entry);
    if (!fn)
        return Pemo::kExtensionMissing;
    return fn(filer, value, version);
}

template <class X>
Pemo::ErrorStatus forwardIn(ZuExtEntry entry, ZuFiler* filer, X& value,
                            const ZuLibVersion& version) {
    typedef Pemo::ErrorStatus (*Entry)(ZuFiler*, X&, const ZuLibVersion&);
    Entry fn = zuiExtFunction<Entry>(entry);
    if (!fn)
        return Pemo::kExtensionMissing;
    return fn(filer, value, version);
}

} // namespace

#define ZU_FILE_EXTENSION_CLASS(X, slot)                                                           \
    Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const X& value,                          \
                                          const ZuLibVersion& version) {                           \
        return forwardOut(kZuExtOut##slot, filer, value, version);                                 \
    }                                                                                              \
    Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, X& value, const ZuLibVersion& version) {  \
        return forwardIn(kZuExtIn##slot, filer, value, version);                                   \
    }

ZU_FILE_EXTENSION_CLASS(ZuCone, Cone)
ZU_FILE_EXTENSION_CLASS(ZuEllipCone, EllipCone)
ZU_FILE_EXTENSION_CLASS(ZuCylinder, Cylinder)
ZU_FILE_EXTENSION_CLASS(ZuSphere, Sphere)
ZU_FILE_EXTENSION_CLASS(ZuTorus, Torus)
ZU_FILE_EXTENSION_CLASS(ZuOffsetSurface, OffsetSurface)
ZU_FILE_EXTENSION_CLASS(ZuNurbSurface, NurbSurface)
ZU_FILE_EXTENSION_CLASS(ZuExternalSurface, ExternalSurface)
ZU_FILE_EXTENSION_CLASS(ZuExternalBoundedSurface, ExternalBoundedSurface)
ZU_FILE_EXTENSION_CLASS(ZuExternalCurve2d, ExternalCurve2d)
ZU_FILE_EXTENSION_CLASS(ZuExternalCurve3d, ExternalCurve3d)
ZU_FILE_EXTENSION_CLASS(ZuCurveBoundary, CurveBoundary)

#undef ZU_FILE_EXTENSION_CLASS
