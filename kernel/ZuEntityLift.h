#ifndef ZU_KERNEL_ENTITYLIFT_H
#define ZU_KERNEL_ENTITYLIFT_H

#include "WyArray.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"

// The one pair of conversions through which every 2D public class talks to its 3D
// implementation: 2D values are lifted to z = 0 on the way in, and z is dropped on the way out.

inline ZuPoint3d zuiTo3d(const ZuPoint2d& p) {
    return ZuPoint3d(p.x, p.y, 0.0);
}
inline ZuVector3d zuiTo3d(const ZuVector2d& v) {
    return ZuVector3d(v.x, v.y, 0.0);
}
// The 3x3 matrix as a 4x4 one that leaves z = 0 in place. Its z scale is the length of the
// image of the x axis, snapped to exactly 1 when that image is a unit vector within the default
// tolerance, so that rigid motions keep z lengths exact.
ZuMatrix3d zuiTo3d(const ZuMatrix2d& m);

inline ZuPoint2d zuiTo2d(const ZuPoint3d& p) {
    return ZuPoint2d(p.x, p.y);
}
inline ZuVector2d zuiTo2d(const ZuVector3d& v) {
    return ZuVector2d(v.x, v.y);
}
// The whole array with z dropped: to ends with as many elements as from (fewer only when its
// growth is refused).
inline void zuiTo2d(const WyArray<ZuPoint3d>& from, WyArray<ZuPoint2d>& to) {
    to.setLogicalLength(0);
    for (int i = 0; i < from.length(); ++i)
        to.append(zuiTo2d(from[i]));
}
inline void zuiTo2d(const WyArray<ZuVector3d>& from, WyArray<ZuVector2d>& to) {
    to.setLogicalLength(0);
    for (int i = 0; i < from.length(); ++i)
        to.append(zuiTo2d(from[i]));
}

#endif
