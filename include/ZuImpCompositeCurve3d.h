#ifndef ZU_IMPCOMPOSITECURVE3D_H
#define ZU_IMPCOMPOSITECURVE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuCompCrvEvalData;
class ZuImpBoundBlock3d;
class ZuImpLinearEnt3d;
class ZuImpPlanarEnt;
class ZuImpPointOnCurve3d;
class ZuMatrix3d;
class ZuPointOnCurve3dData;
class ZuTol;

// Curves (its members) run end to end under one parameter. The segment parameters s(0) = 0 <=
// s(1) <= ... cut the parameter into one span per member, as long as the member is, so that
// at every joint the parameter is the length so far; member i maps [s(i), s(i+1)] linearly onto
// its own interval. At a joint the parameter is read on the member that ends there.
//
// Members are borrowed (the caller's curves, linked and never deleted here) or owned (pieces the
// composite made, copies, curves handed over): an owned member is pending deletion on its
// member link and goes with it. It serves ZuCompositeCurve3d (code 47) and, with z = 0 and the
// stored code -46, ZuCompositeCurve2d.
//
// The composite does not follow its members' changes: the segment parameters stay as they were
// computed. A member that is destroyed outright while linked leaves the chain (its span with it),
// so that nothing refers to it.
class ZU_EXPORT ZuImpCompositeCurve3d : public ZuImpCurve3d {
public:
    // The members from the curves (implementation pointers), as set builds them.
    ZuImpCompositeCurve3d(const WyArray<void*>& curves, int explode);
    // Copies of the source's members, exploded and handed over, then the source's interval and
    // (when they agree in number) its segment parameters.
    ZuImpCompositeCurve3d(const ZuImpCompositeCurve3d& src);
    // The links go, and with them the owned members.
    ~ZuImpCompositeCurve3d() override;
    // The source's code, its members shared (linked, not copied) as set takes them, its
    // interval; the modified event. Assigning a composite to itself changes nothing.
    ZuImpCompositeCurve3d& operator=(const ZuImpCompositeCurve3d& src);

    // Rebuilds the member list from the curves, kept by pointer: null curves, curves that
    // degenerate to a point and curves that hold this composite (in a nested composite or under
    // an offset: it would contain itself) are left out; with explode, curves that come apart
    // (composites, polylines, offsets over them) give their pieces, which the composite owns, and a
    // nested composite's invalid corner arcs become this one's; a segment shorter than the point
    // tolerance is merged into a neighbouring segment (which is rebuilt to reach across it) or
    // dropped. Former members that are no longer members are unlinked (and go, when owned). No
    // event is sent. When a block is refused the composite stays as it was.
    ZuImpCompositeCurve3d& set(const WyArray<void*>& curves, int explode);
    // One more member at the end, neither exploded nor mended nor taken over; nothing for a null
    // curve, one that degenerates to a point or one that holds this composite. No event.
    ZuImpCompositeCurve3d& append(ZuImpCurve3d* curve);

    // The members (this composite's implementation pointers).
    void getCurveList(WyArray<void*>& curves) const;
    void getSegParams(WyArray<double>& params) const;
    // Member i; null outside the members.
    ZuImpCurve3d* curve(int i) const;
    // The arcs tied to this composite as invalid corner arcs, newest link first.
    void getInvalidArcs(WyArray<void*>& arcs) const;

    // The member of t (i kept when it is a member and keepIndex is set or t lies in its span),
    // the scale k of the map onto it and the member parameter; t outside the span is
    // extrapolated. 0, k = 1 and i unchanged without members.
    double globalToLocalParam(double t, int& i, double& k, bool keepIndex) const;
    // The map onto member i, which the caller names validly; k = 1 and local = 0 without
    // members.
    void globalToLocalIParam(double t, int i, double& k, double& local) const;
    // The composite's parameter of member i's parameter u; 0 without members or for an index
    // outside them.
    double localToGlobalParam(double u, int i) const;
    // The point on member i that the evaluation cache keeps, made (with the pending matrix) on
    // first use and bound again when the members changed since; the cache is made when null.
    // Null without members, for an index outside them, or when a block is refused.
    ZuImpPointOnCurve3d* compPointOnCurve(ZuCompCrvEvalData*& cache, int i,
                                          const ZuMatrix3d* pending) const;
    // The members that the range touches, first to last, with the parts of the first and the
    // last (a range that starts at the end of a member starts on the next one, one that ends at
    // the start of a member ends on the previous one; past the last member only a closed
    // composite wraps to the first), the points where the range starts and ends and the two
    // members' own start and end. False without members.
    bool getIntervalCurves(const ZuImpInterval& range, int& first, int& last,
                           ZuImpInterval& firstRange, ZuImpInterval& lastRange,
                           ZuPoint3d& startPoint, ZuPoint3d& firstStart, ZuPoint3d& endPoint,
                           ZuPoint3d& lastEnd, const ZuTol& tol) const;

    // A kLinkG1Junction link, owned by the earlier member, for every joint (the seam too, on a
    // closed chain) where the two tangents make an angle of at most `angle`. A second call links
    // the same pairs a second time.
    void addLinksG1Continuity(double angle) const;
    // Every link of kind kLinkG1Junction of every member goes, whatever its other end.
    void removeLinksG1Continuity() const;

    // Zu::kCompositeCurve3d; in the public view the served code, then the curve levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new copy; null when a block is refused.
    ZuImpObject* copy() const override;
    // A linked member that is destroyed leaves the chain; every other member event is ignored.
    void eventDeleted(const ZuLink& link) override;

    // Same public kind, equal intervals, as many members, each equal to its counterpart.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // Every member transformed (once, even when listed twice) and the segment parameters
    // scaled by the length of the image of the x axis; the interval reset to them unless m is
    // rigid; the transformed event.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    // A new handle of this composite from the extension library; null while it is missing.
    void* getExternalEntity() const override;

    using ZuImpCurve3d::closestPointTo;
    using ZuImpCurve3d::getClosestPointTo;
    // The member nearest to p answers (the first of equally near ones), param in the
    // composite's parameter; the origin at 0 without members.
    ZuPoint3d closestPointTo(const ZuPoint3d& p, double& param, const ZuTol& tol) const override;
    // The same point, stored in onThis (bound to the composite) after one evaluation through it.
    void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                           const ZuTol& tol) const override;
    // The nearest of the members' pairs with other (the first of equally near ones). Without
    // members, the origin at 0 and the other curve's point nearest to it.
    void getClosestPointTo(const ZuImpCurve3d& other, ZuImpPointOnCurve3d& onThis,
                           ZuImpPointOnCurve3d& onOther, const ZuTol& tol) const override;

    using ZuImpCurve3d::getInterval;
    // The interval; the two ints are not used.
    void getInterval(ZuImpInterval& interval, int first, int second) const override;
    // [s(0), s(n)], bounded on both sides; the interval event.
    ZuImpCurve3d& setInterval() override;
    // The record as given; the interval event with notify.
    ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) override;
    // The members in reverse order, each reversed (once), the segment parameters mirrored so
    // that t becomes s(0) + s(n) - t; the interval stays; the modified event.
    ZuImpCurve3d& reverseParam() override;

    // The first member's start against the last member's end when the interval is the whole
    // chain; otherwise the generic test at the interval's ends.
    int isClosed(const ZuTol& tol) const override;
    // Every member planar and all of them in one plane, which plane receives: the plane of the
    // first member that is not straight, or else the plane of the first two lines that are not
    // colinear (normal: the later line's direction x the first's). Straight chains and empty
    // ones are planar without writing plane.
    int isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const override;
    // A composite is never periodic.
    int isPeriodic(double& period, int flag) const override;
    // The sum of the members' lengths over the parts from `from` to `to`; 0 when to lies on an
    // earlier member than from.
    double length(double from, double to, double tol) const override;
    // Walks the members from datum's member until the length is used up (backwards for a
    // negative length or positiveDirection 0); s(n) past the last member, s(0) before the first.
    double paramAtLength(double datum, double length, int positiveDirection,
                         double tol) const override;
    // Every member degenerate (kind as the last one gives it); with no members, degenerate to a
    // point.
    int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const override;
    // When degenerate and bounded below, a new position at the start point, the caller's.
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const override;
    // Two whole copies, the first ending and the second starting at param (the members are not
    // cut); both null outside the interval or when a copy cannot be made.
    void getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    // The members over the range (this composite's interval when null), each member's own
    // pieces where it comes apart, and a member only partly in the range as a new zero-distance
    // offset curve over that part (the caller's, isNew 1). 0 without members.
    int explode(WyArray<void*>& curves, WyArray<int>& isNew,
                const ZuImpInterval* range) const override;
    using ZuImpCurve3d::evalPoint;
    // The member's point and derivatives at the member parameter, derivative j scaled by k^j;
    // the origin and zero vectors without members.
    ZuPoint3d evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const override;
    // Half the integral of n . ((K - Q) x K') from `from` to `to`, summed member by member: Q the
    // chord's midpoint, n the normal of the composite's own plane, each piece integrated to tol's
    // equalPoint. 0 for a composite that is not planar or a range outside the interval (result
    // untouched), when the range meets no member, or when a piece fails to integrate (result
    // then holds the partial sum).
    int area(double from, double to, double& result, const ZuTol& tol) const override;
    using ZuImpCurve3d::boundBlock;
    // The block of the members' blocks over their parts of the range: the principal block of
    // their corners, or with oriented 0 the box of them; swelled by 1e-8. The default block,
    // not swelled, without members.
    ZuImpBoundBlock3d boundBlock(int dimension, const ZuImpInterval& range,
                                 int oriented) const override;

protected:
    // Through the cache's point on the member that holds the record's parameter.
    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;

private:
    enum EmptyTag { kEmpty };
    explicit ZuImpCompositeCurve3d(EmptyTag) noexcept;

    // set's work: false, with the composite as it was, when a block is refused.
    bool build(const WyArray<void*>& curves, int explode);
    // The copy of src into this empty composite; false when a copy or a block is refused.
    bool copyFrom(const ZuImpCompositeCurve3d& src);
    // The first member whose span reaches t (the last one beyond them); -1 without members.
    int memberAt(double t) const;
    // The members that have segment parameters on both sides (all of them, as the lists agree
    // after every change).
    int memberCount() const;

    WyArray<ZuImpCurve3d*> mCurves;
    WyArray<double> mSegParams;
    ZuImpInterval mInterval;
};

#endif
