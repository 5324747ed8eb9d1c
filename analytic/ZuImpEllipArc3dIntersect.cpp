// The elliptical arc against other curves: whether two lie on one full ellipse.

#include "ZuImpEllipArc3d.h"
#include "ZuTol.h"

int ZuImpEllipArc3d::unboundedOverlap(const ZuImpCurve3d& other, int& sameDirection,
                                      const ZuTol& tol) const {
    if (!other.isKindOf(Zu::kEllipArc3d, 0))
        return 0;
    const ZuImpEllipArc3d& arc = static_cast<const ZuImpEllipArc3d&>(other);
    if (!mCenter.isEqualTo(arc.mCenter, tol))
        return 0;
    const ZuPoint3d major = mCenter + mMajorAxis * mMajorRadius;
    if (isCircular(tol)) {
        if (!arc.isCircular(tol) ||
            !(mCenter + mMajorAxis * arc.mMajorRadius).isEqualTo(major, tol) ||
            !normal().isParallelTo(arc.normal(), tol))
            return 0;
    } else {
        // The other's scaled axes, each taken in the sense of this arc's axis.
        ZuVector3d a = arc.mMajorAxis * arc.mMajorRadius, b = arc.mMinorAxis * arc.mMinorRadius;
        if (a.dotProduct(mMajorAxis) < 0.0)
            a = -a;
        if (b.dotProduct(mMinorAxis) < 0.0)
            b = -b;
        if (!(arc.mCenter + a).isEqualTo(major, tol) ||
            !(arc.mCenter + b).isEqualTo(mCenter + mMinorAxis * mMinorRadius, tol))
            return 0;
    }
    sameDirection = normal().dotProduct(arc.normal()) > 0.0 ? 1 : 0;
    return 1;
}
