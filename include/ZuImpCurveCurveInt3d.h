#ifndef ZU_IMPCURVECURVEINT3D_H
#define ZU_IMPCURVECURVEINT3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuCurveIntData.h"
#include "ZuExport.h"
#include "ZuImpEntity3d.h"
#include "ZuImpInterval.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

class ZuImpCurve3d;
class ZuImpPointOnCurve3d;
class ZuLink;
class ZuMatrix3d;

// The intersection of two curves, each over a range, in a plane (or in space) and under a
// tolerance, computed when a query first needs it and kept until one of the curves changes. The
// curves are not owned; each is tied to the object by a link of kind kLinkIntersectedCurve (one
// link when both are the same curve; none to a library constant, which is referred to). It
// serves ZuCurveCurveInt3d (Zu::kCurveCurveInt3d) and, with the normal +Z and the stored code
// -Zu::kCurveCurveInt2d, ZuCurveCurveInt2d.
//
// The queries marked lazy compute first. An object whose curves are gone answers them with an
// empty result. Indices outside the result read as nothing (see ZuCurveIntData).
class ZU_EXPORT ZuImpCurveCurveInt3d : public ZuImpEntity3d {
public:
    // The x and y axis lines, normal to be computed, ZuContext::gTol.
    ZuImpCurveCurveInt3d();
    ZuImpCurveCurveInt3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                         const ZuVector3d& planeNormal, const ZuTol& tol);
    ZuImpCurveCurveInt3d(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                         const ZuImpInterval& range1, const ZuImpInterval& range2,
                         const ZuVector3d& planeNormal, const ZuTol& tol);
    // The source's code, curves (with links of its own), normal, result, ranges, computed state
    // and tolerance.
    ZuImpCurveCurveInt3d(const ZuImpCurveCurveInt3d& src);
    ~ZuImpCurveCurveInt3d() override;
    // As the copy constructor over this object, then the modified event.
    ZuImpCurveCurveInt3d& operator=(const ZuImpCurveCurveInt3d& src);

    // The curves with their own ranges; a zero normal asks for the curves' plane.
    ZuImpCurveCurveInt3d& set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                              const ZuVector3d& planeNormal, const ZuTol& tol);
    ZuImpCurveCurveInt3d& set(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                              const ZuImpInterval& range1, const ZuImpInterval& range2,
                              const ZuVector3d& planeNormal, const ZuTol& tol);
    // Ties the object to the curves (the new links are made before the old ones go, so that a
    // curve held only by this object survives being set again) and drops the result. Nothing
    // changes when a link cannot be made.
    ZuImpCurveCurveInt3d& setCurves(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                                    const ZuVector3d& planeNormal);

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new copy; null when it cannot be allocated.
    ZuImpObject* copy() const override;
    // A change of either curve drops the result, except the range changes the object makes
    // itself while it computes.
    void eventModified(const ZuLink& link) override;
    // A curve that goes takes both curves with it: the object keeps no links and answers empty.
    void eventDeleted(const ZuLink& link) override;
    // The normal follows the matrix; the result is dropped.
    void eventTransformed(const ZuLink& link, const ZuMatrix3d& m) override;
    void eventSetInterval(const ZuLink& link) override;
    // Same public kind and curves equal under ZuContext::gTol (ranges, normals and tolerances
    // are not compared).
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // Lazy: every point of the result moves by m, the normal by m's linear part; the curves stay
    // where they are. A reflection exchanges left and right in the configurations.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    // Lazy: p is an intersection point, or lies on both curves while they overlap.
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;

    ZuImpCurve3d* curve1() const { return mCurve1; }
    ZuImpCurve3d* curve2() const { return mCurve2; }
    void intRanges(ZuImpInterval& range1, ZuImpInterval& range2) const;
    // The normal the object works with; a zero one is replaced first by that of the plane the
    // curves share, or by +Z when they share none.
    ZuVector3d planeNormal() const;
    ZuTol tolerance() const { return mTol; }

    // Lazy.
    int numberOfIntPnts() const;
    ZuPoint3d intPnt(int i) const;
    void getIntParams(int i, double& param1, double& param2) const;
    void getConfig(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const;
    // A touch from either side (Zu::kXTouchLeft, Zu::kXTouchRight) for curve 1.
    int isTangential(int i) const;
    int isTransversal(int i) const;
    double intPntTol(int i) const;
    int overlapCount() const;
    void overlapRanges(int j, ZuImpInterval& range1, ZuImpInterval& range2, ZuPoint3d& start,
                       ZuPoint3d& end, int& direction) const;
    // point bound to curve 1 (2) at the parameter of intersection i; untouched for an index
    // outside the result or a curve that has gone.
    void getPntOnCurve1(int i, ZuImpPointOnCurve3d& point) const;
    void getPntOnCurve2(int i, ZuImpPointOnCurve3d& point) const;
    // The isolated points (not the overlaps), one entry per point in each array.
    void getIntPoints(WyArray<ZuPoint3d>& points, WyArray<double>& params1,
                      WyArray<double>& params2, WyArray<Zu::ZuXConfig>& configs1,
                      WyArray<Zu::ZuXConfig>& configs2, WyArray<double>& tols) const;
    // The result becomes the given points (as many as the shortest array holds), and counts as
    // computed: a later query keeps them.
    void setIntPoints(const WyArray<ZuPoint3d>& points, const WyArray<double>& params1,
                      const WyArray<double>& params2, const WyArray<Zu::ZuXConfig>& configs1,
                      const WyArray<Zu::ZuXConfig>& configs2, const WyArray<double>& tols);
    // Curve 2 becomes curve 1: the curves, their ranges and a computed result are exchanged.
    ZuImpCurveCurveInt3d& changeCurveOrder();
    ZuImpCurveCurveInt3d& orderWrt1() { return *this; }
    ZuImpCurveCurveInt3d& orderWrt2() { return *this; }

private:
    // Computes the result when it is not valid.
    void intersectCurves() const;
    // Drops the result; a zero normal is computed again, keeping its orientation.
    void reset(const ZuVector3d& normal);
    void unlinkCurve(ZuImpCurve3d* curve);

    mutable ZuVector3d mNormal; // computed on demand when zero
    ZuImpCurve3d* mCurve1;
    ZuImpCurve3d* mCurve2;
    ZuImpInterval mRange1;
    ZuImpInterval mRange2;
    mutable ZuCurveIntData mResult;
    ZuTol mTol;
    mutable int mComputed;
    mutable int mBusy;
};

#endif
