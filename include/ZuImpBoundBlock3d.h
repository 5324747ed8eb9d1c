#ifndef ZU_IMPBOUNDBLOCK3D_H
#define ZU_IMPBOUNDBLOCK3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpEntity3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class NmBoundBlock;
class ZuImpLinearEnt3d;
class ZuMatrix3d;
class ZuTol;

// A bound block: an axis-aligned box (extents stored on the diagonal of the three edges, base
// the minimum corner) or the parallelepiped { base + a d1 + b d2 + c d3 : a, b, c in [0, 1] },
// whose edges may be zero. It serves ZuBoundBlock3d (code 62) and, with z = 0, a zero d3 and
// the stored code -61, ZuBoundBlock2d. The geometric tests run on the n-dimensional block it
// converts to at each call.
class ZU_EXPORT ZuImpBoundBlock3d : public ZuImpEntity3d {
public:
    // Not a box; the point block at the origin.
    ZuImpBoundBlock3d() noexcept;
    ZuImpBoundBlock3d(const ZuPoint3d& p1, const ZuPoint3d& p2) noexcept;
    ZuImpBoundBlock3d(const ZuPoint3d& base, const ZuVector3d& d1, const ZuVector3d& d2,
                      const ZuVector3d& d3) noexcept;
    // The principal-axis block of the points.
    ZuImpBoundBlock3d(const WyArray<ZuPoint3d>& points, double tol);
    explicit ZuImpBoundBlock3d(const NmBoundBlock& b);
    // No links, no public object; the code, the box flag, the base and the edges.
    ZuImpBoundBlock3d(const ZuImpBoundBlock3d& src);
    ~ZuImpBoundBlock3d() override;
    // The code, the box flag, the base and the edges, then the modified event.
    ZuImpBoundBlock3d& operator=(const ZuImpBoundBlock3d& src);

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // Null when the block cannot be allocated.
    ZuImpObject* copy() const override;
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // A projective or degenerate matrix is ignored. A box stays a box (without an event) under
    // a matrix whose linear part is diagonal; otherwise the block becomes a parallelepiped and
    // the transformed event is sent.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;

    // The setters send no event.
    ZuImpBoundBlock3d& set(const ZuPoint3d& p1, const ZuPoint3d& p2);
    ZuImpBoundBlock3d& set(const ZuPoint3d& base, const ZuVector3d& d1, const ZuVector3d& d2,
                           const ZuVector3d& d3);
    // Dimension 2 or 3 (more coordinates and directions than three are not kept).
    ZuImpBoundBlock3d& set(const NmBoundBlock& b);
    // The block along the principal axes of the points; axes whose extent does not exceed tol
    // are dropped and the kept edges packed at the front. When the decomposition fails the
    // coordinate axes serve instead, so that the block still holds the points. An empty set, or
    // one with a coordinate that is not finite, leaves the block unchanged.
    ZuImpBoundBlock3d& set(const WyArray<ZuPoint3d>& points, double tol);
    ZuImpBoundBlock3d& setToBox(int flag);
    // Grows the block to hold p; a point that is not finite changes nothing.
    ZuImpBoundBlock3d& extend(const ZuPoint3d& p);
    ZuImpBoundBlock3d& swell(double d);

    int isBox() const { return mIsBox; }
    void get(ZuPoint3d& base, ZuVector3d& d1, ZuVector3d& d2, ZuVector3d& d3) const;
    // Over the eight corners.
    void getMinMaxPoints(ZuPoint3d& min, ZuPoint3d& max) const;
    int contains(const ZuPoint3d& p, double tol) const;
    int isDisjoint(const ZuImpBoundBlock3d& other, double tol) const;

    // 1 with the part of the line inside the block written into result as a segment over
    // [0, 1]; 0 with result untouched when that part is empty or a single point.
    int trimLine(const ZuImpLinearEnt3d& line, ZuImpLinearEnt3d& result, double tol) const;

private:
    // The block as an n-dimensional one (n = 2 for a block serving a 2D class); empty
    // (dimension 0) when it cannot be built.
    NmBoundBlock nmBlock() const;
    // Unit edge directions and edge lengths; directions of short edges are rebuilt.
    void getDirections(ZuVector3d dirs[3], double lengths[3]) const;
    int dimension() const;

    int mIsBox;
    ZuPoint3d mBase;
    ZuVector3d mD1;
    ZuVector3d mD2;
    ZuVector3d mD3;
};

#endif
