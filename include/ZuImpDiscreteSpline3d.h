#ifndef ZU_IMPDISCRETESPLINE3D_H
#define ZU_IMPDISCRETESPLINE3D_H

#include <cstdint>

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpNurbCurve3d;
class ZuImpPlanarEnt;
class ZuMatrix3d;
class ZuPointOnCurve3dData;
class ZuTol;

// A NURBS curve prepared for tessellation (Zu::kDiscreteSpline3d). The knots are the source
// curve's distinct knots t(0) < ... < t(n-1) and the control points its (Cartesian) points
// there, the knot points. Each of the n - 1 spans is cut into g equal parameter steps, g from
// the span's length times a bound of its second derivative against the deviation; the span
// polynomial's forward differences for that step (homogeneous for a rational source) give
// every grid point by additions alone.
//
// It keeps no tie to its source. It does not evaluate as a curve: evalPoint gives the origin
// and evaluate leaves the record alone, so the curve algorithms it inherits learn nothing from
// it; its grid points are what it is for. An affine transformation moves the whole grid; a
// projective one, and the editing operations of the spline base, move the knot points only.
//
// Span indices are checked: a count of a span outside 0 .. numIntervals() - 1 is 0, and a
// range outside them writes nothing. A source with fewer than two distinct knots has no
// spans, and its grid is its knot points.
class ZU_EXPORT ZuImpDiscreteSpline3d : public ZuImpSplineEnt3d {
public:
    // The grid of the curve for the deviation; the curve is left in evaluation mode 1.
    ZuImpDiscreteSpline3d(ZuImpNurbCurve3d& curve, double deviation);
    // The grid of the NURBS curve of that definition, periodic only for the value 1.
    ZuImpDiscreteSpline3d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                          int periodic, double deviation);
    ZuImpDiscreteSpline3d(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                          const WyArray<double>& weights, int periodic, double deviation);
    ZuImpDiscreteSpline3d(const ZuImpDiscreteSpline3d& src);
    ~ZuImpDiscreteSpline3d() override;

    // The other's grid, then the modified event. When the copies cannot be held this spline
    // stays as it was.
    ZuImpDiscreteSpline3d& operator=(const ZuImpDiscreteSpline3d& src);

    // A deviation below the present one or above twice it regrids every span; in any case it
    // becomes the deviation. A NaN deviation changes nothing.
    ZuImpDiscreteSpline3d& setDeviation(double deviation);
    double deviation() const { return mTables.deviation; }
    int numIntervals() const { return spanCount(); }
    // One more than the steps of the span: its points from its start knot point to its end one.
    int numGridPointsAt(int span) const;
    // The grid points of spans first to last and the knot point after last: 1 for last =
    // first - 1 (first up to numIntervals()).
    int numGridPointsAt(int first, int last) const;
    int numGridPoints() const;
    // Writes the points counted by the numGridPoints of the same arguments into out, which
    // must have room for them, and returns that count.
    int evalPointArray(ZuPoint3d* out) const;
    int evalPointArray(int first, int last, ZuPoint3d* out) const;
    // The same into an array sized to fit; the array is empty, and 0 returned, when it cannot
    // be made long enough.
    int evalPointArray(WyArray<ZuPoint3d>& out) const;
    int evalPointArray(int first, int last, WyArray<ZuPoint3d>& out) const;

    // Zu::kDiscreteSpline3d (the served code for the public view), then the spline levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new discrete spline; null when it cannot be allocated whole.
    ZuImpObject* copy() const override;
    // A copy with its knot points mapped by the parallel projection onto the plane along dir;
    // null when it cannot be made. tol is not used.
    ZuImpEntity3d* project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                           const ZuTol& tol) const override;
    // The knot points by the matrix and, for an affine one, the differences and coefficients
    // by its linear part (and its translation times their weight terms when rational), so
    // that the grid is the transformed curve's. The second-derivative bounds stay.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    // No pieces: both outputs stay as they were.
    void getSplitCurves(double t, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    // The origin for every t.
    ZuPoint3d evalPoint(double t) const override;
    using ZuImpSplineEnt3d::evalPoint;
    int degree() const override;
    // The first and the last knot point; the origin without any.
    ZuPoint3d startPoint() const override;
    ZuPoint3d endPoint() const override;
    int hasFitData() const override;

protected:
    // Everything rebuilt from the curve for the deviation; the curve is put into evaluation
    // mode 1. A grid whose tables cannot be held has no spans.
    ZuImpDiscreteSpline3d& set(ZuImpNurbCurve3d& curve, double deviation);
    // g(i) from the grid rule for that deviation; the differences are not recomputed.
    void setGridOnInterval(int span, double deviation);
    // Span i's forward differences for its g(i) from its coefficients.
    void evalForwardDiffValues(int span);
    // The modified event; 1.
    int setKnots();
    // Leaves the record as it was.
    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;

private:
    // The grid's tables, each one block from the library's allocation hooks (null when
    // empty). Counts are ints: a 16-bit knot count would wrap on long curves.
    struct Tables {
        int degree = 0;
        int knotCount = 0;
        int dimension = 3;
        double deviation = 0.0;
        std::int16_t* gridCounts = nullptr;   // per span, 1 to 1001
        double* knotWeights = nullptr;        // per knot, rational only
        double* secondDerivBounds = nullptr;  // per span
        ZuPoint3d* forwardDiffs = nullptr;    // degree per span
        double* weightForwardDiffs = nullptr; // degree per span, rational only
        double* coefficients = nullptr;       // dimension * degree(degree + 1)/2 per span
        ZuPoint3d* workDiffs = nullptr;       // degree
        double* workWeightDiffs = nullptr;    // degree, rational only

        int spans() const { return knotCount > 1 ? knotCount - 1 : 0; }
        int coefficientsPerSpan() const { return dimension * degree * (degree + 1) / 2; }
        // Blocks for the present counts, zero-filled; false, with none held, when one is
        // refused.
        bool allocate();
        // Copies of src's blocks (the working ones new); false, with none held, when one is
        // refused.
        bool copyFrom(const Tables& src);
        void release();
    };

    int spanCount() const { return mTables.spans(); }
    bool isRational() const { return mTables.dimension == 4; }
    // The span polynomial of the definition, then the grid made from it.
    void setFromDefinition(int degree, const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                           const WyArray<double>* weights, int periodic, double deviation);
    // Writes span i's g(i) grid points (its start knot point first) at out; returns g(i).
    int writeSpan(int span, ZuPoint3d* out) const;
    // Whether first..last, with the knot point after it, is a range this grid has.
    bool isRange(int first, int last) const;
    void mapTables(const double linear[3][3], const ZuVector3d& shift);

    Tables mTables;
};

#endif
