#ifndef ZU_IMPSURFACE_H
#define ZU_IMPSURFACE_H

#include <cstdint>

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpEntity3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"

class ZuImpCurve3d;
class ZuImpInterval;
class ZuImpPointOnCurve3d;
class ZuImpPointOnSurface;
class ZuMatrix3d;
class ZuPointOnSurfaceData;
class ZuTol;

// The abstract implementation of every surface: the planar entities of this library and the
// surfaces of the extension library. A kind supplies evaluation, its envelope, its boundary
// curves and its closest points; the point test, the parameter search, the boundary and
// closest-point queries and the distances below are built on those. The normal-reversed flag
// lives here; the other bits of the flag word belong to the derived classes.
//
// The order of the virtual functions is part of the binary layout that hosts link against: each
// virtual function still to be built goes in at its own place in it.
class ZU_EXPORT ZuImpSurface : public ZuImpEntity3d {
public:
    enum SurfaceFlag : std::uint16_t { kSurfaceNormalReversed = 0x1 };

    ~ZuImpSurface() override;

    // Surface level: Zu::kSurface; then the entity levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override = 0;
    ZuImpObject* copy() const override = 0;

    // The same object; otherwise the same public kind, the same normal flag and equal u and v
    // envelopes. The geometry itself is compared by the kinds.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // Pure: the kind transforms its geometry, calls this body and notifies. The body toggles
    // the normal flag when m reverses orientation.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override = 0;
    // isOn(p, scratch parameter pair, tol).
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;

    // The parameter pair of the point that getClosestPointTo(p, ...) places.
    virtual ZuPoint2d paramOf(const ZuPoint3d& p, const ZuTol& tol) const;
    // uv = paramOf(p, tol); whether p equals evalPoint(uv) within tol and uv lies within the
    // envelope.
    virtual int isOn(const ZuPoint3d& p, ZuPoint2d& uv, const ZuTol& tol) const;
    // The curves along the envelope's sides, one entry per side and null for an open side;
    // non-zero when at least one side is bounded. Generic callers pass four null entries and
    // delete the new curves they get; a kind's own code may pass curves of its own to be
    // filled in.
    virtual int boundary(ZuImpCurve3d* curves[4]) const = 0;

    // The nearest point of the boundary curves to p, the earlier curve on equal distances; the
    // origin when boundary gives none. The curves are made for the call and deleted.
    virtual ZuPoint3d closestPointToBoundary(const ZuPoint3d& p, const ZuTol& tol) const;
    // The nearest pair of the curve and the boundary curves: the boundary's point is returned
    // and the curve's goes to pntOnCurve; the earlier boundary curve on equal distances, and no
    // later one once a pair meets within tol. The origin, pntOnCurve untouched, when boundary
    // gives none. The curves are made for the call and deleted.
    virtual ZuPoint3d closestCurveToBoundary(const ZuImpCurve3d& curve, ZuPoint3d& pntOnCurve,
                                             const ZuTol& tol) const;

    // The closest points through getClosestPointTo, each evaluated as needed.
    virtual ZuPoint3d closestPointTo(const ZuImpSurface& other, ZuPoint3d& pntOnOther,
                                     const ZuTol& tol) const;
    virtual ZuPoint3d closestPointTo(const ZuImpCurve3d& curve, ZuPoint3d& pntOnCurve,
                                     const ZuTol& tol) const;
    virtual ZuPoint3d closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const;
    // The generic surface places nothing: the points are left as they come.
    virtual void getClosestPointTo(const ZuImpSurface& other, ZuImpPointOnSurface& pntOnThis,
                                   ZuImpPointOnSurface& pntOnOther, const ZuTol& tol) const;
    virtual void getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& pntOnCurve,
                                   ZuImpPointOnSurface& pntOnSurface, const ZuTol& tol) const;
    virtual void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnSurface& pntOnSurface,
                                   const ZuTol& tol) const;
    // The distance between the two points of the matching closestPointTo.
    virtual double distanceTo(const ZuImpSurface& other, const ZuTol& tol) const;
    virtual double distanceTo(const ZuImpCurve3d& curve, const ZuTol& tol) const;
    virtual double distanceTo(const ZuPoint3d& p, const ZuTol& tol) const;
    virtual int isNormalReversed() const;
    // Toggles the normal flag and notifies the dependants.
    virtual ZuImpSurface& reverseNormal();
    virtual void getEnvelope(ZuImpInterval& u, ZuImpInterval& v) const = 0;
    virtual ZuImpSurface& setEnvelope(const ZuImpInterval& u, const ZuImpInterval& v) = 0;
    virtual int isPeriodicInU(double& period) const = 0;
    virtual int isPeriodicInV(double& period) const = 0;
    virtual ZuPoint3d evalPoint(double u, double v) const = 0;

    // Whether the u (v) interval is bounded on both sides and the points on its two edges
    // coincide within tol at two fixed samples of the other direction.
    int isClosedInU(const ZuTol& tol) const;
    int isClosedInV(const ZuTol& tol) const;

    // Hands the handle of an external surface back to the extension library; nothing when the
    // library or its delete entry is missing.
    static void deleteExternalEntity(void* handle);

protected:
    friend class ZuImpPointOnSurface;
    friend class ZuSurface;

    explicit ZuImpSurface(int normalReversed = 0) noexcept;
    // The code and the normal flag; no links, no public object.
    ZuImpSurface(const ZuImpSurface& src) noexcept;
    ZuImpSurface& operator=(const ZuImpSurface& src) noexcept;

    // Fills the record at its parameter pair, for the surface as the record's pending matrix
    // transforms it: the point when its bit is clear; order 1 the first derivatives; order 2
    // the second derivatives and the mixed partial, and with all non-zero every lower order
    // too. The kind keeps its own evaluator data in the record.
    virtual void evaluate(int order, ZuPointOnSurfaceData& data, int all) const = 0;
    // Stores the normal in the record.
    virtual void evalNormal(ZuPointOnSurfaceData& data) const = 0;

    // Whether (u, v) lies within the envelope, or else gives the same point as its twin
    // clamped into the envelope.
    int isWithinEnvelope(double u, double v, const ZuTol& tol) const;
    // Binds pnt to this surface and stores uv in it together with the point already known
    // there; returns pnt.
    ZuImpPointOnSurface& setPoint(ZuImpPointOnSurface& pnt, const ZuPoint2d& uv,
                                  const ZuPoint3d& p) const;
    // The searches over four given curves behind the boundary queries above; null entries are
    // skipped and the curves stay the caller's. A kind whose boundary fills curves of its own
    // runs them on those.
    //
    // The nearest of the curves' closest points to p, the earlier curve on equal distances; the
    // origin when every entry is null.
    ZuPoint3d closestPointToBoundary(const ZuPoint3d& p, ZuImpCurve3d* const curves[4],
                                     const ZuTol& tol) const;
    // The nearest pair of the curve and the four curves, as closestCurveToBoundary finds it.
    ZuPoint3d closestCurveToBoundary(const ZuImpCurve3d& curve, ZuPoint3d& pntOnCurve,
                                     ZuImpCurve3d* const curves[4], const ZuTol& tol) const;

    // Bit kSurfaceNormalReversed is this class's; the derived classes keep their own bits in
    // the rest of the word.
    std::uint16_t mSurfaceFlags;
};

#endif
