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

// A bound block: an axis-aligned box (base at the minimum corner, the extents kept on the
// diagonal of the three edges) or the parallelepiped spanned from base by d1, d2 and d3, any of
// which may be zero. It serves ZuBoundBlock3d (Zu::kBoundBlock3d) and, at z = 0 with d3 zero
// and the stored code -Zu::kBoundBlock2d, ZuBoundBlock2d. The geometric tests convert it to an
// n-dimensional block on each call.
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
    // The principal-axis block of the points: an axis along which they spread no more than tol
    // is left out and the remaining edges move to the front. Should the decomposition fail, the
    // coordinate axes are used, so the block still holds the points. No points, a coordinate
    // that is not finite, or a tol that is negative or not a number leaves the block as it was.
    ZuImpBoundBlock3d& set(const WyArray<ZuPoint3d>& points, double tol);
    ZuImpBoundBlock3d& setToBox(int flag);
    // Grows the block to hold p; a point that is not finite changes nothing.
    ZuImpBoundBlock3d& extend(const ZuPoint3d& p);
    // Moves every face out by d; unchanged while ZuContext::gTol's equalPoint is negative or not
    // a number, since the edge directions are judged against it.
    ZuImpBoundBlock3d& swell(double d);

    int isBox() const { return mIsBox; }
    void get(ZuPoint3d& base, ZuVector3d& d1, ZuVector3d& d2, ZuVector3d& d3) const;
    // Over the eight corners.
    void getMinMaxPoints(ZuPoint3d& min, ZuPoint3d& max) const;
    // Both 0 for a tolerance that is negative or not a number.
    int contains(const ZuPoint3d& p, double tol) const;
    int isDisjoint(const ZuImpBoundBlock3d& other, double tol) const;

    // Clips line to the block: 1 with result the inside part, as a segment over [0, 1]; 0 with
    // result untouched when nothing, or only one point, of the line lies inside, or when tol or
    // the equalPoint of ZuContext::gTol is negative or not a number.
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
