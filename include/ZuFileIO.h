#ifndef ZU_FILEIO_H
#define ZU_FILEIO_H

#include "Pemo.h"
#include "WyArray.h"
#include "ZuExport.h"

class ZuFiler;
class ZuLibVersion;
class ZuPoint2d;
class ZuPoint3d;
class ZuVector2d;
class ZuVector3d;
class ZuMatrix2d;
class ZuMatrix3d;
class ZuScale2d;
class ZuScale3d;
class ZuTol;
class ZuInterval;
class ZuKnotVector;
class ZuCone;
class ZuEllipCone;
class ZuCylinder;
class ZuSphere;
class ZuTorus;
class ZuOffsetSurface;
class ZuNurbSurface;
class ZuExternalSurface;
class ZuExternalBoundedSurface;
class ZuExternalCurve2d;
class ZuExternalCurve3d;
class ZuCurveBoundary;

// The persistent format: the field writers and readers of every filed value and entity. Each takes
// the filer as a ZuFiler* together with a version; the version alone says what the pointer
// designates: ZuDwgIO::ZuDwgIOVersion the host's DWG filer, ZuDxfIO::ZuDxfIOVersion its DXF
// filer, any other version an object that implements ZuFiler. Fields are filed strictly in their
// order; the first non-zero status ends the sequence and is returned.
class ZU_EXPORT ZuFileIO {
public:
    // The library version as ten bytes through ZuFiler's byte operations (no kind selection): the
    // four version bytes, then six reserved bytes written as 0 and skipped on reading.
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuLibVersion& value);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuLibVersion& value);

    // Value types.
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuPoint2d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuPoint2d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuVector2d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuVector2d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuPoint3d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuPoint3d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuVector3d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuVector3d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuMatrix2d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuMatrix2d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuMatrix3d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuMatrix3d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuScale2d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuScale2d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuScale3d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuScale3d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuTol& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuTol& value, const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuInterval& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuInterval& value,
                                      const ZuLibVersion& version);

    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuKnotVector& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuKnotVector& value,
                                      const ZuLibVersion& version);

    // Arrays of plain values: the logical, physical and grow lengths, then the elements.
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const WyArray<ZuPoint2d>& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, WyArray<ZuPoint2d>& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const WyArray<ZuVector2d>& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, WyArray<ZuVector2d>& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const WyArray<ZuPoint3d>& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, WyArray<ZuPoint3d>& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const WyArray<ZuVector3d>& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, WyArray<ZuVector3d>& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const WyArray<double>& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, WyArray<double>& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const WyArray<int>& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, WyArray<int>& value,
                                      const ZuLibVersion& version);

    // The extension library's classes, filed by that library: Pemo::kExtensionMissing when it or
    // the class's entry is missing.
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuCone& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuCone& value, const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuEllipCone& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuEllipCone& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuCylinder& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuCylinder& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuSphere& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuSphere& value, const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuTorus& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuTorus& value, const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuOffsetSurface& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuOffsetSurface& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuNurbSurface& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuNurbSurface& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuExternalSurface& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuExternalSurface& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuExternalBoundedSurface& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuExternalBoundedSurface& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuExternalCurve2d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuExternalCurve2d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuExternalCurve3d& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuExternalCurve3d& value,
                                      const ZuLibVersion& version);
    static Pemo::ErrorStatus outFields(ZuFiler* filer, const ZuCurveBoundary& value,
                                       const ZuLibVersion& version);
    static Pemo::ErrorStatus inFields(ZuFiler* filer, ZuCurveBoundary& value,
                                      const ZuLibVersion& version);
};

#endif
