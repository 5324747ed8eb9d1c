#ifndef ZU_FILEIOX_H
#define ZU_FILEIOX_H

#include "Pemo.h"
#include "ZuExport.h"

class ZuFiler;
class ZuLibVersion;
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

// The field writers and readers of the extension library's classes. This library never defines
// them: it finds them in the loaded extension under the names these declarations give, and
// forwards the filing of those classes to them. The extension library builds against this header
// so that both sides agree on the names. A filer pointer given with one of the two sentinel
// versions designates the host's DWG or DXF filer, as everywhere in filing.
class ZU_EXPORT ZuFileIOX {
public:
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
