#ifndef ZU_IMPPLANARENT_H
#define ZU_IMPPLANARENT_H

#include <cstdint>

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpSurface.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuImpCurve3d;
class ZuImpEllipArc3d;
class ZuImpInterval;
class ZuImpLinearEnt3d;
class ZuImpPointOnCurve3d;
class ZuImpPointOnSurface;
class ZuMatrix3d;
class ZuPointOnSurfaceData;
class ZuTol;

// Planes and bounded planes: evalPoint(u, v) = O + u U + v V, with U and V stored exactly as
// given (not unit, not perpendicular). The normal is U x V made unit, negated on a reversed
// entity. Only the envelope bits say whether, and on which sides, the entity is bounded; the
// code plays no part, and a bounded plane is the plane clipped by its bounded sides.
class ZU_EXPORT ZuImpPlanarEnt : public ZuImpSurface {
public:
    enum EnvelopeBit : std::uint16_t {
        kUBoundedBelow = 0x1,
        kUBoundedAbove = 0x2,
        kVBoundedBelow = 0x4,
        kVBoundedAbove = 0x8
    };

    // The XY plane through the origin, unbounded.
    ZuImpPlanarEnt() noexcept;
    // As the default; a non-zero flag bounds it to [0, 1] x [0, 1].
    explicit ZuImpPlanarEnt(int bounded) noexcept;
    // The code, the normal flag, the geometry, the envelope bits and all four bounds.
    ZuImpPlanarEnt(const ZuImpPlanarEnt& src) noexcept;
    ZuImpPlanarEnt(const ZuPoint3d& origin, const ZuVector3d& normal);
    ZuImpPlanarEnt(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3, int bounded);
    ZuImpPlanarEnt(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis,
                   int bounded);
    // The unbounded plane where a x + b y + c z + d vanishes, stored by its unit normal; a zero
    // (a, b, c) gives a degenerate plane at the origin with both axes zero.
    ZuImpPlanarEnt(double a, double b, double c, double d);
    ~ZuImpPlanarEnt() override;

    // The code, the normal flag, the origin and the axes; the envelope stays this entity's.
    // Like every setter, it ends with the modified event.
    ZuImpPlanarEnt& operator=(const ZuImpPlanarEnt& src);

    // U from the orthogonal-vector hook for the normal, V = normal x U, so that the normal
    // keeps the argument's direction also on a reversed entity; unbounded.
    ZuImpPlanarEnt& set(const ZuPoint3d& origin, const ZuVector3d& normal);
    // O = p2, U = p1 - p2, V = p3 - p2 (V turned round on a reversed entity).
    ZuImpPlanarEnt& set(const ZuPoint3d& p1, const ZuPoint3d& p2, const ZuPoint3d& p3, int bounded);
    ZuImpPlanarEnt& set(double a, double b, double c, double d);
    // Stored exactly as given, the normal flag not compensated.
    ZuImpPlanarEnt& set(const ZuPoint3d& origin, const ZuVector3d& uAxis, const ZuVector3d& vAxis,
                        int bounded);
    // Unbounded on every side, by the envelope bits alone: the stored bounds and the code are
    // kept. Sends the modified event.
    ZuImpPlanarEnt& unbound();

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // Null when the block cannot be allocated.
    ZuImpObject* copy() const override;
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    ZuImpEntity3d& translateBy(const ZuVector3d& v) override;
    // A new handle of this surface from the extension library on each call; null while the
    // library or its entry is missing.
    void* getExternalEntity() const override;

    // The (u, v) of the point's projection along U x V; tol is not used.
    ZuPoint2d paramOf(const ZuPoint3d& p, const ZuTol& tol) const override;
    // The foot of p on the plane when it lies within the bounds, else the nearest point of the
    // boundary lines. A point or a plane that is not a number gives a foot that is not one.
    using ZuImpSurface::closestPointTo;
    ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const override;
    // pointOnThis bound to this entity at the parameters of that point, which it holds.
    using ZuImpSurface::getClosestPointTo;
    void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnSurface& pointOnThis,
                           const ZuTol& tol) const override;
    // The lines along the bounded sides, counter-clockwise about U x V: v lower, u upper,
    // v upper, u lower. An entry that holds a line is filled; a null entry of a bounded side
    // receives a new line, which the caller deletes; the entry of an unbounded side becomes
    // null. Non-zero when any side is bounded.
    int boundary(ZuImpCurve3d* curves[4]) const override;
    void getEnvelope(ZuImpInterval& u, ZuImpInterval& v) const override;
    ZuImpSurface& setEnvelope(const ZuImpInterval& u, const ZuImpInterval& v) override;
    int isPeriodicInU(double& period) const override;
    int isPeriodicInV(double& period) const override;
    ZuPoint3d evalPoint(double u, double v) const override;

    ZuPoint3d pointOnPlane() const { return mOrigin; }
    ZuVector3d normal() const;
    void get(ZuPoint3d& origin, ZuVector3d& uAxis, ZuVector3d& vAxis) const;
    // p1 = O + U, p2 = O, p3 = O + V.
    void get(ZuPoint3d& p1, ZuPoint3d& p2, ZuPoint3d& p3) const;
    // (a, b, c) = normal() and d = -(O . normal()), which makes a x + b y + c z + d vanish
    // on the plane.
    void getCoefficients(double& a, double& b, double& c, double& d) const;
    // O; U made unit; and the unit vector in the plane at right angles to U, on V's side of it.
    // Reversing the normal changes none of the three.
    void getCoordSystem(ZuPoint3d& origin, ZuVector3d& axis1, ZuVector3d& axis2) const;

    // (p - O) . normal(): positive in front of the plane as its normal faces, negative behind.
    double signedDistanceTo(const ZuPoint3d& p) const;
    // Whether the point lies within the envelope, each violated side judged on its own in
    // space; a point off the plane over the inside is within.
    int isWithinBounds(const ZuPoint3d& p, const ZuTol& tol) const;
    // The line runs along the plane: |d . n| within tol's equalVector.
    int isParallelTo(const ZuImpLinearEnt3d& line, const ZuTol& tol) const;
    // The unit normals agree up to sign within tol's equalVector.
    int isParallelTo(const ZuImpPlanarEnt& other, const ZuTol& tol) const;
    // The two planes, taken without their envelopes, coincide within tol.
    int isCoplanarTo(const ZuImpPlanarEnt& other, const ZuTol& tol) const;
    // Non-zero when the line meets the plane within the line's interval and within this
    // entity's bounds; the point of the carrier line on the plane is written whenever the line
    // is not parallel.
    int intersectWith(const ZuImpLinearEnt3d& line, ZuPoint3d& p, const ZuTol& tol) const;
    // The points of the arc on this entity (the arc's cut by the crossing of the two planes,
    // kept within the envelope): count 0, 1 or 2; 0 for an arc in or parallel to the plane.
    int intersectWith(const ZuImpEllipArc3d& arc, int& count, ZuPoint3d& p1, ZuPoint3d& p2,
                      const ZuTol& tol) const;
    // The crossing of two planar entities that are not parallel, written into line: the
    // unbounded line along nThis x nOther (not unit) for two unbounded ones; the part inside
    // a bounded one as a segment, a ray where a half-plane or strip is crossed once, or the
    // whole line where a region open on some side holds it; for two bounded ones the part
    // inside both. 0, line unchanged, for parallel entities, a line that only touches a
    // region at a corner or misses it.
    int intersectWith(const ZuImpPlanarEnt& other, ZuImpLinearEnt3d& line, const ZuTol& tol) const;
    // The unit direction runs along the normal (either sense) within tol's equalVector.
    int isPerpendicularTo(const ZuImpLinearEnt3d& line, const ZuTol& tol) const;
    // The normals are at right angles within tol's equalVector.
    int isPerpendicularTo(const ZuImpPlanarEnt& other, const ZuTol& tol) const;

    // The nearest point of the boundary lines, the origin when there are none.
    ZuPoint3d closestPointToBoundary(const ZuPoint3d& p, const ZuTol& tol) const override;
    // The nearest pair of the curve and the boundary lines, through the closest pairs of two
    // curves: the boundary's point is returned and the curve's goes out; the earlier side on
    // equal distances, and a side the curve touches ends the search. The origin, curvePoint
    // untouched, for an unbounded entity.
    ZuPoint3d closestCurveToBoundary(const ZuImpCurve3d& curve, ZuPoint3d& curvePoint,
                                     const ZuTol& tol) const override;
    // Straight curves and arcs in closed form: their crossing within the envelope, else the
    // nearest of the pair through the boundary and the curve's points of least height (ends,
    // and for arcs the stationary points) whose feet lie within the envelope. Other curves
    // likewise through their samples.
    ZuPoint3d closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& curvePoint,
                             const ZuTol& tol) const override;
    // onThis at the closest point, onCurve bound to the curve at the parameter of its point
    // (found under ZuContext::gTol).
    void getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onCurve,
                           ZuImpPointOnSurface& onThis, const ZuTol& tol) const override;
    // Planar entities through closestPntPlanarEnt; other surfaces get the surface's answer.
    ZuPoint3d closestPointTo(const ZuImpSurface& other, ZuPoint3d& otherPoint,
                             const ZuTol& tol) const override;
    void getClosestPointTo(const ZuImpSurface& other, ZuImpPointOnSurface& onThis,
                           ZuImpPointOnSurface& onOther, const ZuTol& tol) const override;
    // The closest points of two planar entities: a point of their crossing line, the nearest
    // pair through the boundary of the bounded ones, or, for parallel ones, a point within one
    // envelope and its nearest point on the other.
    ZuPoint3d closestPntPlanarEnt(const ZuImpPlanarEnt& other, ZuPoint3d& otherPoint,
                                  const ZuTol& tol) const;

    // The static twins of the coordinate planes, never linked and never released before
    // unload.
    static const ZuImpPlanarEnt kXYPlane;
    static const ZuImpPlanarEnt kYZPlane;
    static const ZuImpPlanarEnt kZXPlane;

protected:
    friend class ZuImpLinearEnt3d;

    void evaluate(int order, ZuPointOnSurfaceData& data, int all) const override;
    void evalNormal(ZuPointOnSurfaceData& data) const override;

    // The closest pair of this entity and a linear entity: the point on the plane is returned
    // and the line's point goes out.
    ZuPoint3d closestPointToLinearEnt(const ZuImpLinearEnt3d& line, ZuPoint3d& linePoint,
                                      const ZuTol& tol) const;
    // The crossing of this bounded entity with other taken without its envelope: the part of
    // the crossing line inside this entity's bounds, from where it crosses the boundary lines.
    int intersectWithBoundedPlane(const ZuImpPlanarEnt& other, ZuImpLinearEnt3d& line,
                                  const ZuTol& tol) const;

private:
    void storeCode(Zu::EntityId code) {
        setEntityType(*this, code, static_cast<Zu::EntityId>(-code));
    }
    void setEnvelopeBits(int bounded);
    int isBounded() const { return (mEnvelope & 0xF) != 0; }
    // The point at the lower (else the upper) bound of each bounded direction, at 0 along an
    // open one: a point of the entity whatever its envelope.
    ZuPoint3d pointWithinEnvelope() const;
    // The closest pair of this entity and an arc: a crossing within the envelope, else the
    // nearest of the pair through the boundary (on a bounded entity) and the arc's stationary
    // points of height and ends whose feet lie within the envelope. The arc's point goes out.
    ZuPoint3d closestPointToArc(const ZuImpEllipArc3d& arc, ZuPoint3d& arcPoint,
                                const ZuTol& tol) const;
    // The parameter of the curve's point least far off the plane, from samples whose chords
    // keep close to the curve: of its crossings of the plane, its ends and its refined local
    // least heights, counting only those whose feet lie within the envelope. false when none
    // does; a curve whose interval is not bounded offers its lower bound's point alone.
    bool leastHeightParam(const ZuImpCurve3d& curve, double& param, const ZuTol& tol) const;
    // The crossing of the two planes taken without envelopes, which the caller knows are not
    // parallel: the unbounded line along nThis x nOther. 0, the line unchanged, when no point
    // of it can be found.
    int intersectUnbounded(const ZuImpPlanarEnt& other, ZuImpLinearEnt3d& line,
                           const ZuTol& tol) const;
    int isReversed() const { return (mSurfaceFlags & kSurfaceNormalReversed) != 0; }

    std::uint16_t mEnvelope;
    double mULower;
    double mUUpper;
    double mVLower;
    double mVUpper;
    ZuPoint3d mOrigin;
    ZuVector3d mVAxis;
    ZuVector3d mUAxis;
};

#endif
