#ifndef ZU_IMPAUGPOLYLINE3D_H
#define ZU_IMPAUGPOLYLINE3D_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpCurve3d;
class ZuImpPlanarEnt;
class ZuLink;
class ZuMatrix3d;
class ZuTol;

// A polyline whose points also carry a curve's first derivative there, and optionally its
// second: point i, knot i, D1[i] and D2[i] go together. It is the public ZuAugPolyline3d
// (Zu::kAugPolyline3d), the kernel's cached sampling of a curve (member of a kLinkSampleCache
// link owned by that curve), and temporary sample storage.
//
// Sampled from a curve, the object borrows that curve as its source: a derivative array that
// is empty while a source is set means "not computed yet", and readers fill it from the source
// first. The source must therefore outlive such an object; the kernel's cache is safe through
// its link. Copies, assignments, transformations, projections and splits fill both arrays first
// and give results without a source, so that no copy can outlive the curve it would read.
//
// An index outside the points, or outside a derivative array, reads as the origin or the zero
// vector, and a write there does nothing.
class ZU_EXPORT ZuImpAugPolyline3d : public ZuImpPolyline3d {
public:
    // No points, no source; Zu::kAugPolyline3d.
    ZuImpAugPolyline3d();
    // The source's code; D1, D2 (filled first) and the tolerance copied; no source.
    ZuImpAugPolyline3d(const ZuImpAugPolyline3d& src);
    // Knots and points as given, interval [first knot, last knot]; D1 = d1; Zu::kAugPolyline3d.
    ZuImpAugPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                       const WyArray<ZuVector3d>& d1);
    // Chord knots, interval [0, last knot]; D1 = d1; Zu::kAugPolyline3d.
    ZuImpAugPolyline3d(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& d1);
    // The curve sampled over [from, to] within approxEps by its own sampling, its parameters
    // as knots; derivatives 1 samples D1 as well, 2 D1 and D2. Stored code Zu::kPolyline3d; the
    // interval is left for the caller (the kernel's cache sets [from, to]).
    ZuImpAugPolyline3d(const ZuImpCurve3d& curve, double from, double to, double approxEps,
                       int derivatives);
    ~ZuImpAugPolyline3d() override;

    // Base assignment with the code, the modified event, then D1, D2 and the tolerance copied
    // (the source's arrays filled first, no source kept), and the modified event again. When
    // the copies cannot be held this object stays as it was.
    ZuImpAugPolyline3d& operator=(const ZuImpAugPolyline3d& src);

    ZuPoint3d getPoint(int i) const { return controlPointAt(i); }
    // Point i := p, the cached answers forgotten, the modified event; the knots stay.
    ZuImpAugPolyline3d& setPoint(int i, const ZuPoint3d& p);
    void getPoints(WyArray<ZuPoint3d>& points) const;
    ZuVector3d getVector(int i) const;
    ZuImpAugPolyline3d& setVector(int i, const ZuVector3d& v);
    void getD1Vectors(WyArray<ZuVector3d>& vectors) const;
    ZuVector3d getD2Vector(int i) const;
    ZuImpAugPolyline3d& setD2Vector(int i, const ZuVector3d& v);
    void getD2Vectors(WyArray<ZuVector3d>& vectors) const;
    double approxTol() const { return mApproxTol; }
    ZuImpAugPolyline3d& setApproxTol(double tol);

    // Kinds: Zu::kAugPolyline3d and Zu::kPolyline3d for the implementation view; the served
    // code and Zu::kPolyline3d (Zu::kPolyline2d in a 2D view) for the public view; then the
    // spline levels. type: Zu::kAugPolyline3d, or the served code for the public view.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    ZuImpObject* copy() const override;
    // As the sample cache: a modified event over the cache link deletes the object.
    void eventModified(const ZuLink& link) override;
    // As the sample cache: a transformation that stretches some axis beyond 1.1 deletes the
    // object; any other moves the points and the derivatives in place, without an event.
    void eventTransformed(const ZuLink& link, const ZuMatrix3d& m) override;
    // The same public kind, points within tol, the D1 vectors as stored within tol.equalVector;
    // knots, D2, the source and the tolerance are not compared.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // Points by m, D1 and D2 by its linear part, knots kept; the transformed event.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    // Two new objects split at the point of param, with the D1 vector interpolated there; each
    // keeps the parameters it had here and takes its knot range as interval. Both null with
    // fewer than two points or a param outside the knot range.
    void getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;

    // Chord knots of the points; the interval stays.
    using ZuImpPolyline3d::setKnots;

protected:
    friend class ZuImpCurve3d; // its cached sampling hands out the derivative arrays

    // Fill D1 (D2, and an empty D1 with it) from the source at every knot, once.
    void computeD1Vectors() const;
    void computeD2Vectors() const;

    mutable WyArray<ZuVector3d> mD1;
    mutable WyArray<ZuVector3d> mD2;
    const ZuImpCurve3d* mSource; // borrowed, null for objects not sampled from a curve
    double mApproxTol;

private:
    // becomeEmpty, and no derivative arrays either: what a constructor leaves when a block it
    // needs is refused.
    void becomeEmptyWithDerivatives();
    // Both arrays filled from the source, for a result that keeps no source.
    void fillFromSource() const;
    // Points by m, D1 and D2 by its linear part; no event.
    void transformInPlace(const ZuMatrix3d& m);
    // Leaves the cache of link: deleted now, or as soon as nothing else holds it.
    void dropCache(const ZuLink& link);
};

#endif
