#ifndef ZU_BOUNDBLOCK3D_H
#define ZU_BOUNDBLOCK3D_H

#include "WyArray.h"
#include "ZuEntity3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// A 3D bound block: an axis-aligned box or a parallelepiped of a base point and three edges.
// It owns its implementation; copies and assignment copy the block.
class ZU_EXPORT ZuBoundBlock3d : public ZuEntity3d {
public:
    // The point block at the origin (not a box).
    ZuBoundBlock3d();
    // The parallelepiped (not a box).
    ZuBoundBlock3d(const ZuPoint3d& base, const ZuVector3d& dir1, const ZuVector3d& dir2,
                   const ZuVector3d& dir3);
    ZuBoundBlock3d(const ZuBoundBlock3d& src);
    ZuBoundBlock3d& operator=(const ZuBoundBlock3d& src);

    void getMinMaxPoints(ZuPoint3d& min, ZuPoint3d& max) const;
    void get(ZuPoint3d& base, ZuVector3d& dir1, ZuVector3d& dir2, ZuVector3d& dir3) const;
    // The box with these opposite corners.
    ZuBoundBlock3d& set(const ZuPoint3d& p1, const ZuPoint3d& p2);
    ZuBoundBlock3d& set(const ZuPoint3d& base, const ZuVector3d& dir1, const ZuVector3d& dir2,
                        const ZuVector3d& dir3);
    ZuBoundBlock3d& extend(const ZuPoint3d& p);
    ZuBoundBlock3d& swell(double d);
    // Within the equalPoint of the default tolerance.
    int contains(const ZuPoint3d& p) const;
    int isDisjoint(const ZuBoundBlock3d& other) const;
    ZuBoundBlock3d& setToBox(int flag);
    int isBox() const;
};

// The block along the principal axes of the points (not a box); axes whose extent is within
// the default tolerance are dropped. No points give the point block at the origin.
ZU_EXPORT ZuBoundBlock3d createBoundBlock3d(const WyArray<ZuPoint3d>& points);

#endif
