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

// A polyline whose points carry the first, and optionally the second, derivative vectors of a
// curve at them: point i, knot i, D1 entry i and D2 entry i belong together. It is the public
// ZuAugPolyline3d (code 41), the kernel's cached sampling of a curve (the member of a
// kLinkSampleCache link whose owner is the sampled curve) and temporary sample storage.
//
// An object sampled from a curve keeps that curve as its source, borrowed: an empty derivative
// array with a source means "not computed yet", and every reader fills it from the source first.
// The source must outlive an object whose arrays are still empty; the kernel's cache is kept
// safe by its link. Every copy, assignment, transformation, projection or split first fills
// both arrays, and its result has no source, so that no copy can outlive the curve it would
// read.
//
// Indices outside the points (or outside a derivative array) read as the origin or the zero
// vector and write nothing.
class ZU_EXPORT ZuImpAugPolyline3d : public ZuImpPolyline3d {
public:
    // No points, no source, code 41.
    ZuImpAugPolyline3d();
    // The source's code; D1, D2 (filled first) and the tolerance copied; no source.
    ZuImpAugPolyline3d(const ZuImpAugPolyline3d& src);
    // Knots and points as given, interval [first knot, last knot]; D1 = d1; code 41.
    ZuImpAugPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                       const WyArray<ZuVector3d>& d1);
    // Chord knots, interval [0, last knot]; D1 = d1; code 41.
    ZuImpAugPolyline3d(const WyArray<ZuPoint3d>& points, const WyArray<ZuVector3d>& d1);
    // The curve sampled over [from, to] within approxEps by its own sampling, its parameters
    // as knots; derivatives 1 samples D1 as well, 2 D1 and D2. Code 40; the interval is left
    // for the caller (the kernel's cache sets [from, to]).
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

    // 41 for the implementation view; the public view's code; 40, or 34 in a 2D view.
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
    // Both arrays filled from the source, for a result that keeps no source.
    void fillFromSource() const;
    // Points by m, D1 and D2 by its linear part; no event.
    void transformInPlace(const ZuMatrix3d& m);
    // Leaves the cache of link: deleted now, or as soon as nothing else holds it.
    void dropCache(const ZuLink& link);
};

#endif
