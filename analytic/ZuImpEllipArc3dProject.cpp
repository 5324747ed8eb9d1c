// Arcs projected onto planes along a direction, images mapped back to the arc's parameters,
// and the plane an arc lies in.

#include "ZuImpEllipArc3d.h"

#include <cmath>

#include "NmTrigPoly.h"
#include "NmVector.h"
#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "analytic/ZuAngleTurns.h"
#include "analytic/ZuPlaneProjection.h"
#include "analytic/ZuUsableTol.h"

namespace {

// Points and vectors moved along w onto the plane through o with normal n.
struct Projector {
    ZuPoint3d o;
    ZuVector3d n, w;
    double nw;

    ZuPoint3d operator()(const ZuPoint3d& x) const { return x - ((x - o).dotProduct(n) / nw) * w; }
    ZuVector3d operator()(const ZuVector3d& v) const { return v - (v.dotProduct(n) / nw) * w; }
};

// v's part at right angles to the unit vector u, made as long as v.
ZuVector3d perpendicularPart(const ZuVector3d& v, const ZuVector3d& u) {
    return (v - v.dotProduct(u) * u).normal(ZuContext::gTol) * v.length();
}

} // namespace

ZuImpEntity3d* ZuImpEllipArc3d::project(const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                        const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return nullptr;
    const Projector to{plane.pointOnPlane(), plane.normal(), dir, plane.normal().dotProduct(dir)};
    // A direction along the plane reaches it nowhere.
    if (!(std::fabs(to.nw) > tol.equalVector() * dir.length()))
        return nullptr;
    Zu::EntityId kind = Zu::kEntity3d;
    if (isDegenerate(kind, tol)) {
        // A collapsed arc is the point where it stands; a short arc far from its centre stands
        // at its start, not at the centre.
        if (kind == Zu::kPosition3d || kind == Zu::kPosition2d)
            return new ZuImpPosition3d(to(startPoint()));
        ZuImpEntity3d* segment = nullptr;
        isDegenerate(segment, tol);
        if (!segment)
            return nullptr;
        ZuImpEntity3d* image = static_cast<ZuImpCurve3d*>(segment)->project(plane, dir, tol);
        delete segment;
        return image;
    }
    const ZuVector3d a = mMajorRadius * mMajorAxis, b = mMinorRadius * mMinorAxis;
    const ZuVector3d n = normal().normal(ZuContext::gTol);
    ZuVector3d a1 = to(a), b1 = to(b);
    const double eps = tol.equalVector();
    if (!dir.isPerpendicularTo(n, tol) && !a1.isEqualTo(ZuVector3d::kIdentity, tol) &&
        !b1.isEqualTo(ZuVector3d::kIdentity, tol)) {
        // a1 and b1 are conjugate semi-diameters of the image ellipse.
        const ZuVector3d ua = a1.normal(ZuContext::gTol), ub = b1.normal(ZuContext::gTol);
        if (std::fabs(ua.dotProduct(ub)) > eps && std::fabs(a1.dotProduct(b1)) < eps &&
            std::fabs(b1.lengthSqrd() - a1.lengthSqrd()) < eps)
            b1 = perpendicularPart(b1, ua);
        ZuVector3d a2 = a1, b2 = b1;
        if (a1.isPerpendicularTo(b1, tol)) {
            if (!(a1.lengthSqrd() > b1.lengthSqrd())) {
                a2 = b1;
                b2 = a1;
            }
        } else {
            // The principal axes stand where the radius vector cos t a1 + sin t b1 is
            // stationary in length.
            const double j = a1.dotProduct(b1);
            const NmTrigPoly stationary(j, b1.lengthSqrd() - a1.lengthSqrd(), -j, 0.0, 0.0, 0.0,
                                        eps);
            NmVector cosines, sines;
            stationary.solve(cosines, sines);
            double c = 1.0, s = 0.0; // no root (a tiny image): the pair as it is
            if (cosines.dim() > 0 && sines.dim() > 0 && std::isfinite(cosines[0]) &&
                std::isfinite(sines[0])) {
                c = cosines[0];
                s = sines[0];
            }
            a2 = c * a1 + s * b1;
            b2 = c * b1 - s * a1;
            if (b2.lengthSqrd() > a2.lengthSqrd()) {
                const ZuVector3d t = a2;
                a2 = b2;
                b2 = t;
            }
        }
        if (!a2.isEqualTo(ZuVector3d::kIdentity, tol) &&
            !b2.isEqualTo(ZuVector3d::kIdentity, tol)) {
            // The new pair runs the image the way the projected pair does, so that the new
            // arc's point at t is the image of this arc's point at t.
            if (a1.crossProduct(b1).dotProduct(a2.crossProduct(b2)) < 0.0)
                b2.negate();
            const ZuVector3d ua2 = a2.normal(ZuContext::gTol);
            if (std::fabs(ua2.dotProduct(b2.normal(ZuContext::gTol))) >
                ZuContext::gTol.equalVector())
                b2 = perpendicularPart(b2, ua2);
            const ZuPoint3d q0 = to(evalPoint(-mParamOffset));
            ZuImpEllipArc3d* image =
                new ZuImpEllipArc3d(to(mCenter), a2, b2, a2.length(), b2.length());
            if (!image)
                return nullptr;
            image->setAngles(mStartParam, mEndParam, 1);
            double off = image->paramOf(q0, ZuContext::gTol) + mParamOffset;
            zuiTurnsDown(off, kZuPi);
            zuiTurnsUp(off, -kZuPi);
            image->mParamOffset = off;
            const bool circle = (b2.normal(ZuContext::gTol) * a2.length()).isEqualTo(b2, tol);
            if (circle && (entity3d(0) || entity2d(0)))
                image->setEntityType(*image, Zu::kCircArc3d, Zu::kCircArc2d);
            return image;
        }
    }
    // Seen edge-on (or an image axis vanished): the segment between the points whose tangent
    // runs along dir, each replaced by the nearer image of an end when the arc does not pass
    // it.
    const ZuVector3d m = dir.crossProduct(n);
    const double k1 = -m.dotProduct(a), k2 = m.dotProduct(b);
    const double h = std::sqrt(k1 * k1 + k2 * k2);
    const ZuPoint3d s1 = to(startPoint()), e1 = to(endPoint());
    ZuPoint3d ends[2] = {s1, e1};
    if (h > 0.0) {
        const ZuVector3d x = (k1 / h) * a - (k2 / h) * b;
        const ZuPoint3d xs[2] = {mCenter + x, mCenter - x};
        for (int i = 0; i < 2; ++i) {
            ends[i] = to(xs[i]);
            if (!isWithinBounds(xs[i], tol))
                ends[i] = ends[i].distanceTo(s1) < ends[i].distanceTo(e1) ? s1 : e1;
        }
    }
    return new ZuImpLinearEnt3d(ends[0], ends[1], 1, 1);
}

int ZuImpEllipArc3d::reverseMap(const ZuPoint3d& q, const ZuMatrix3d& m,
                                ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return 0;
    const ZuPoint3d o = m * mCenter;
    const ZuVector3d a = m * (mMajorRadius * mMajorAxis), b = m * (mMinorRadius * mMinorAxis);
    if (o.isEqualTo(o + a, tol) || o.isEqualTo(o + b, tol))
        return 0;
    // Least squares for q - o = cos f a + sin f b.
    const ZuVector3d d = q - o;
    const double i = d.dotProduct(a), j = a.dotProduct(b), k = d.dotProduct(b);
    const double l = b.lengthSqrd(), m2 = a.lengthSqrd();
    const double det = j * j - l * m2;
    // An image seen edge-on has parallel axes: no angle to find.
    if (!(std::fabs(det) > tol.equalVector() * l * m2))
        return 0;
    const double f = std::atan2((i * j - k * m2) / det, (k * j - i * l) / det);
    onThis.setCurve(*this);
    onThis.setParameter(f - mParamOffset);
    return (m * onThis.point()).isEqualTo(q, tol) ? 1 : 0;
}

void ZuImpEllipArc3d::reverseProject(const ZuImpPointOnCurve3d& onProjection,
                                     const ZuImpPlanarEnt& plane, const ZuVector3d& dir,
                                     ZuImpPointOnCurve3d& onThis, const ZuTol& tol) const {
    ZuMatrix3d m;
    if (!zuiProjectionOnto(plane, dir, m))
        return; // no face for the plane: onThis stays as it was
    reverseMap(onProjection.point(), m, onThis, tol);
}

void ZuImpEllipArc3d::getPlane(ZuImpPlanarEnt& plane) const {
    plane.set(mCenter + mMajorAxis, mCenter, mCenter + mMinorAxis, 0);
}
