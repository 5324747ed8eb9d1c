#ifndef ZU_IMPFITDATA3D_H
#define ZU_IMPFITDATA3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuVector3d.h"

class ZuImpNurbCurve3d;
class ZuMatrix3d;

// What a NURBS curve is fitted to: target points (held as the polyline's vertices, one knot
// apiece), a fit tolerance, optional tangents and the rule that turns point spacing into
// knots. Only its owning curve reaches it; on its own it presents itself as a polyline
// (Zu::kPolyline3d).
//
// The tangents come in three forms: end tangents (at most two, the start first when its flag
// is 1 and the end last when its flag is 1), one tangent per fit point, or one fewer than fit
// points for periodic data. A flag counts as set only when it is 1. The index array holds the
// fit points at which the owner's curve has kinks; this class keeps it in step with insertions
// and deletions and reads it for nothing else.
class ZU_EXPORT ZuImpFitData3d : public ZuImpPolyline3d {
public:
    // No fit points; chord knots; the fit tolerance a copy of ZuContext::gTol.
    ZuImpFitData3d();
    // Chord knots from 0 whatever the parameterization, interval [0, last knot]; each end
    // tangent whose flag is not 0 is kept unless it is zero under ZuContext::gTol, which
    // clears its flag instead.
    ZuImpFitData3d(const WyArray<ZuPoint3d>& points, const ZuVector3d& startTangent,
                   const ZuVector3d& endTangent, int startFlag, int endFlag,
                   Zu::KnotParameterization k, const ZuTol& tol, const WyArray<int>& indices);
    // setFitPoints(tol, points, k, periodic, indices).
    ZuImpFitData3d(const WyArray<ZuPoint3d>& points, Zu::KnotParameterization k, int periodic,
                   const ZuTol& tol, const WyArray<int>& indices);
    // setFitPointsAndTangents(points, tangents, tol, indices).
    ZuImpFitData3d(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& tangents,
                   const ZuTol& tol, const WyArray<int>& indices);
    // The knots kept as given (interval [0, 0], unbounded); the tangents copied, the start
    // (end) flag set when the first (second) of them is not zero under ZuContext::gTol.
    ZuImpFitData3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                   const WyArray<ZuVector3d>& tangents, const ZuTol& tol,
                   const WyArray<int>& indices);
    // Samples of the curve over its interval with a tangent each, spaced so that the chord or
    // the cubic through two neighbours strays at most epsilon from the curve midway; the
    // knots are the curve's parameters (given), both end flags 1. A periodic curve ends on
    // its first point. A NaN or negative epsilon, or an interval not bounded on both sides,
    // gives no fit points; epsilon is at least ZuContext::gTol's point tolerance.
    ZuImpFitData3d(const ZuImpCurve3d& curve, double epsilon);
    ZuImpFitData3d(const ZuImpFitData3d& src);
    ~ZuImpFitData3d() override;

    // Everything but the index array, with a modified event before and after the fit part.
    ZuImpFitData3d& operator=(const ZuImpFitData3d& src);

    // Null when the copy cannot be made whole.
    ZuImpObject* copy() const override;
    // Same kind, fit points within ZuContext::gTol, exactly equal fit tolerances, tangents
    // within tol, the same flags and parameterization; knots and indices are not compared.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // The points by the whole map; each tangent by the linear part, rescaled as the
    // parameterization keeps the knots meaningful: a chord tangent keeps its length, a
    // square-root-chord one is scaled by the square root of the change of length, a uniform
    // or given one follows the map, any other is left alone. Knots stay.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    // The points move; tangents and knots stay.
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    // Only at a fit point (findFitPoint); param receives its knot.
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;
    int isOn(const ZuPoint3d& p, double& param, const ZuTol& tol) const override;
    using ZuImpPolyline3d::isOn;
    // The point goes in at i (0 to the count), indices at or above i move up; new knots.
    void addFitPointAt(int i, const ZuPoint3d& p) override;
    // The index i is dropped, greater ones move down; new knots.
    void deleteFitPointAt(int i) override;

    // The whole definition: tolerance, no tangents, the parameterization, the indices and a
    // copy of the points, periodic when the int is 1; new knots; interval [0, last knot].
    void setFitPoints(const ZuTol& tol, const WyArray<ZuPoint3d>& points,
                      Zu::KnotParameterization k, int periodic, const WyArray<int>& indices);
    // Chord fit points, then the tangents; exactly two of them are end tangents.
    void setFitPointsAndTangents(const WyArray<ZuPoint3d>& points,
                                 const WyArray<ZuVector3d>& tangents, const ZuTol& tol,
                                 const WyArray<int>& indices);
    // The knots (values and tolerance) and points as given; tangents and interval stay.
    void setFitPointsAndKnots(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                              const ZuTol& tol, const WyArray<int>& indices);
    // The knot values, one per fit point; false (nothing changed) for another count.
    bool setKnotArray(const WyArray<double>& knots);

    // A zero vector (under ZuContext::gTol) clears a set flag and stays in the array; with the
    // flag clear it changes nothing.
    void setStartTangent(const ZuVector3d& v);
    void setEndTangent(const ZuVector3d& v);
    void removeStartTangent();
    void removeEndTangent();
    // 1 with the end tangent in v; 0 with v unchanged when there is none.
    int getEndTangent(ZuVector3d& v) const;

    // The first fit point within tol.equalPoint of p (scaled by the largest coordinate, at
    // least 1, when tol is relative): 1 with its index; 0 with index -1. A negative or NaN
    // tolerance finds nothing.
    int findFitPoint(const ZuPoint3d& p, const ZuTol& tol, int& index) const;

    // Appends the first fit point when the last differs from it, and makes both end tangents
    // the closing tangent; periodic. Compared under the smaller of the fit tolerance and
    // ZuContext::gTol. Fewer than two fit points: nothing.
    ZuImpFitData3d& makeClosed();
    // Drops fit points that coincide with the previous kept one (and, with a tangent per
    // point, have its tangent), under the tolerance makeClosed uses.
    ZuImpFitData3d& compressFitData();
    // With a fit tolerance d above ZuContext::gTol's and more than two fit points, moves
    // each interior point by at most d towards one cubic through the end points, and zeroes
    // the fit tolerance; otherwise nothing.
    ZuImpFitData3d& applyFitTolerance();

    const ZuTol& fitTolerance() const { return mFitTolerance; }
    const WyArray<ZuVector3d>& tangents() const { return mTangents; }
    int startTangentFlag() const { return mStartTangentFlag; }
    int endTangentFlag() const { return mEndTangentFlag; }
    Zu::KnotParameterization knotParameterization() const {
        return static_cast<Zu::KnotParameterization>(mKnotParam);
    }
    const WyArray<int>& indices() const { return mIndices; }

protected:
    friend class ZuImpNurbCurve3d;

    // Knots by the parameterization, one per fit point from 0; kept as they are when given;
    // then the modified event. 0, knots as they were, when they cannot be held.
    int setKnots() override;

    // Both arrays of the per-point walk of compressFitData.
    void compressWithTangents(const ZuTol& tol, bool periodic);

    ZuTol mFitTolerance;
    WyArray<ZuVector3d> mTangents;
    int mStartTangentFlag;
    int mEndTangentFlag;
    int mKnotParam;
    WyArray<int> mIndices;
};

#endif
