#ifndef ZU_IMPOFFSETCURVE3D_H
#define ZU_IMPOFFSETCURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuCurveIntData;
class ZuImpLinearEnt3d;
class ZuImpPlanarEnt;
class ZuPointOnCurve3dData;
class ZuTol;

// The curve at a signed distance d from a base curve along n x T (n the unit offset normal, T
// the base's unit tangent), o(t) = M (c(t') + d n x T(t')), with an optional matrix M on top and
// a parameter that runs with the base's (direction 1) or against it (0: t' = lo + hi - t over the
// innermost base's interval). A zero normal adds nothing: such an offset of distance 0 is a view
// of a stretch of its base, chosen by its own interval.
//
// The base is referred to, never copied, and tied by a link of kind kLinkOffsetBase; its
// changes reach this curve's dependants. An offset of an offset is a chain, kept by the public
// constructors and flattened onto the innermost base by the internal ones; evaluation always
// works on the flattened chain. A base destroyed outright while linked leaves the curve without
// one: it then evaluates to the origin.
//
// It serves ZuOffsetCurve3d (code 64) and, with z = 0 and the stored code -63, ZuOffsetCurve2d.
class ZU_EXPORT ZuImpOffsetCurve3d : public ZuImpCurve3d {
public:
    // Over base with normal (made unit unless zero) and distance; keepChain 0 flattens an offset
    // base onto its innermost base, with the chain's distance, normal (normal taking the place
    // of a zero one, and the sense of normal), matrix and parameterisation. The interval is the
    // base's. When the link cannot be made the curve has no base.
    ZuImpOffsetCurve3d(const ZuImpCurve3d& base, const ZuVector3d& normal, double distance,
                       int keepChain);
    // The same base (with a link of its own), normal, distance, matrix, interval and direction.
    ZuImpOffsetCurve3d(const ZuImpOffsetCurve3d& src);
    ~ZuImpOffsetCurve3d() override;
    // The source's code, its base as setCurve takes it, then its normal, distance, matrix,
    // interval and direction. Assigning a curve to itself changes nothing.
    ZuImpOffsetCurve3d& operator=(const ZuImpOffsetCurve3d& src);

    // The innermost base of the chain, with the chain's distance, the innermost normal (or,
    // where that is zero, the first outer one taken back through the matrix), the product of
    // the matrices and the combined direction. Null without a base.
    const ZuImpCurve3d* curve(double& distance, ZuVector3d& normal, ZuMatrix3d& m,
                              int& direction) const;
    // This curve's own fields.
    ZuImpCurve3d* curve() const { return mBase; }
    ZuVector3d normal() const { return mNormal; }
    double offsetDistance() const { return mDistance; }
    int paramDirection() const { return mDirection; }
    // A copy of the matrix, or the identity.
    ZuMatrix3d transformation() const;

    // The setters send no event. setCurve links the new base, takes its interval, keeps the
    // distance, drops the matrix and the reversal, and keeps a non-zero normal only where the
    // base leaves it meaningful: the plane normal of a planar base (unless parallel to the
    // stored one, which stays), the stored one when it is perpendicular to a straight base, and
    // zero otherwise. A base whose chain leads back to this curve is refused.
    ZuImpOffsetCurve3d& setCurve(const ZuImpCurve3d& base);
    // Made unit unless zero within ZuContext::gTol.
    ZuImpOffsetCurve3d& setNormal(const ZuVector3d& normal);
    ZuImpOffsetCurve3d& setOffsetDistance(double distance);

    // Zu::kOffsetCurve3d; in the public view the served code, then the curve levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new copy; null when a block or the link is refused.
    ZuImpObject* copy() const override;
    // A change of the base is a change of this curve to its dependants.
    void eventModified(const ZuLink& link) override;
    void eventTransformed(const ZuLink& link, const ZuMatrix3d& m) override;
    // The base destroyed outright: the curve forgets it.
    void eventDeleted(const ZuLink& link) override;

    // Same public kind, equal innermost bases, distances within tol's equalPoint, normals of one
    // sense, equal matrices and directions.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // The matrix becomes m x matrix; the base is not changed; the transformed event. Nothing at
    // all when the matrix cannot be kept.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    // A new handle of this curve from the extension library; null while it is missing.
    void* getExternalEntity() const override;

    using ZuImpCurve3d::getInterval;
    // Both 0: the curve's interval; both set: the innermost base's answer for them; one set: that
    // end from the base's answer and the other from this curve's interval, where bounded.
    void getInterval(ZuImpInterval& interval, int extendLower, int extendUpper) const override;
    // The base's natural interval (the base itself is reset and put back, with its events); the
    // interval event.
    ZuImpCurve3d& setInterval() override;
    ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) override;
    // The interval mirrored over the innermost base's, the direction turned; the modified event.
    ZuImpCurve3d& reverseParam() override;

    // A copy of this curve (the same immediate base) offset by distance more, on the side the
    // normal gives (a zero normal of this curve takes planeNormal), closed as the abstract
    // curve closes an offset of itself.
    ZuImpEntity3d* exactOffset(double distance, const ZuVector3d& planeNormal,
                               WyArray<double>* reversalStarts, WyArray<double>* reversalEnds,
                               Zu::OffsetCrvExtType extType, const ZuTol& tol) const override;
    // The innermost base's answer.
    ZuImpCurve3d* offsetBaseCurve() const override;
    // For an untransformed offset of a straight curve, the parameter of the base's foot of p
    // (taken through the parameter map); otherwise the parameter of the closest point.
    double paramOf(const ZuPoint3d& p, const ZuTol& tol) const override;
    // Its own ends equal within tol, or else the innermost base's points and tangents at this
    // curve's end parameters.
    int isClosed(const ZuTol& tol) const override;
    // The immediate base's plane, moved by the matrix.
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    // Where the innermost base is straight: its line, moved by the distance across it and then
    // by the matrix, made an unbounded line.
    int isLinear(ZuImpLinearEnt3d& line, const ZuTol& tol) const override;
    // With flag 0 only a closed curve; the immediate base periodic, and (unless flag) over the
    // same interval.
    int isPeriodic(double& period, int flag) const override;
    // At distance 0, untransformed and running with its base: the innermost base's own answers,
    // whose parameters are this curve's; otherwise the abstract curve's, on this curve's
    // evaluation.
    double length(double from, double to, double tol) const override;
    double paramAtLength(double datum, double length, int positiveDirection,
                         double tol) const override;
    // A point (a new position, the caller's) where the offset collapses: a short circular arc
    // whose ends meet, a base of distance 0 that is itself degenerate, or a circle offset onto
    // its centre.
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const override;
    int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const override;
    // Two copies ending and starting at param; both null outside the interval.
    void getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    using ZuImpCurve3d::intersectWith;
    // A view of distance 0 asks its base, over the stretch it shows: points and parameters are
    // the base's. Any other offset intersects as every curve does.
    int intersectWith(const ZuImpCurve3d& other, const ZuVector3d& planeNormal,
                      ZuCurveIntData& result, const ZuTol& tol) const override;
    // The points where the offset of this curve by offsetDistance more (on the side its own
    // normal gives) meets itself: the innermost base's answer over this curve's stretch at the
    // whole distance, mapped by the matrix and, for a reversed offset, into this curve's
    // parameter.
    int intersectSelf(ZuCurveIntData& result, const ZuVector3d& planeNormal, double offsetDistance,
                      const ZuTol& tol) const override;
    // The innermost base's pieces over the range (this curve's interval when null), each
    // wrapped in a new offset curve of the same distance, normal, matrix and direction, in this
    // curve's order; all of them new. A view of distance 0, untransformed and running with its
    // base, hands out the base's own pieces over the range.
    int explode(WyArray<void*>& curves, WyArray<int>& isNew,
                const ZuImpInterval* range) const override;
    using ZuImpCurve3d::evalPoint;
    // From the base's point and one derivative more than asked (at d != 0): the offset's point
    // and its first two derivatives; later entries as the base gave them.
    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;

    // The parameter stretches where the offset runs against its base, the distance exceeding
    // the radius of curvature on its side: starts and ends receive, in pairs, the stretches
    // where f = |c'|^3 + d c' . (n x c'') is negative (c the innermost base, in its own
    // parameter over this curve's interval ends), from the roots of f in `pieces` equal parts
    // of the interval (over the knot spans of a NURBS base), the roots where f does not change
    // sign left out. A reversed offset gives each pair as lower + upper - t. False, the arrays
    // untouched, when the break hook stops the search over the knot spans.
    bool vanishDerivs(WyArray<double>& starts, WyArray<double>& ends, int pieces) const;

protected:
    // Point and derivatives up to the second; a third derivative is never produced (asked for
    // it, the record gets the first two).
    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;

private:
    // The base's parameter of t under the chain's direction and the innermost base's interval.
    static double baseParam(double t, int direction, const ZuImpInterval& baseInterval);
    // Whether the chain under c leads to this curve.
    bool leadsHere(const ZuImpCurve3d& c) const;
    // Links c as the base; null when the link is refused.
    void linkBase(const ZuImpCurve3d& c);
    void unlinkBase();

    ZuVector3d mNormal;
    double mDistance;
    ZuImpInterval mInterval;
    ZuImpCurve3d* mBase;
    ZuMatrix3d* mMatrix;
    int mDirection;
};

#endif
