#ifndef ZU_BOUNDBLOCK2D_H
#define ZU_BOUNDBLOCK2D_H

#include "ZuEntity2d.h"
#include "ZuExport.h"
#include "ZuPoint2d.h"
#include "ZuVector2d.h"

// A 2D bound block: an axis-aligned box or a parallelogram of a base point and two edges. It
// runs on the 3D block with z = 0 and a zero third edge. It owns its implementation; copies and
// assignment copy the block.
class ZU_EXPORT ZuBoundBlock2d : public ZuEntity2d {
public:
    // The point block at the origin (not a box).
    ZuBoundBlock2d();
    // The box with these opposite corners.
    ZuBoundBlock2d(const ZuPoint2d& p1, const ZuPoint2d& p2);
    // The parallelogram (not a box).
    ZuBoundBlock2d(const ZuPoint2d& base, const ZuVector2d& dir1, const ZuVector2d& dir2);
    ZuBoundBlock2d(const ZuBoundBlock2d& src);
    ZuBoundBlock2d& operator=(const ZuBoundBlock2d& src);

    void getMinMaxPoints(ZuPoint2d& min, ZuPoint2d& max) const;
    void get(ZuPoint2d& base, ZuVector2d& dir1, ZuVector2d& dir2) const;
    ZuBoundBlock2d& set(const ZuPoint2d& p1, const ZuPoint2d& p2);
    ZuBoundBlock2d& set(const ZuPoint2d& base, const ZuVector2d& dir1, const ZuVector2d& dir2);
    ZuBoundBlock2d& extend(const ZuPoint2d& p);
    ZuBoundBlock2d& swell(double d);
    // Within the equalPoint of the default tolerance.
    int contains(const ZuPoint2d& p) const;
    int isDisjoint(const ZuBoundBlock2d& other) const;
    ZuBoundBlock2d& setToBox(int flag);
    int isBox() const;
};

#endif
