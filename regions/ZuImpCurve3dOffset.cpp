// The exact offset that every curve without an offset construction of its own inherits, the
// closing of an offset whose curve closes at a corner, and the source of an offset result.

#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLink.h"
#include "ZuTol.h"
#include "ZuVector3d.h"
#include "analytic/ZuUsableTol.h"

namespace {

// The pieces of the reversal analysis given to the offset curve.
const int kReversalPieces = 21;

} // namespace

ZuImpEntity3d* ZuImpCurve3d::exactOffset(double distance, const ZuVector3d& planeNormal,
                                         WyArray<double>* reversalStarts,
                                         WyArray<double>* reversalEnds, Zu::OffsetCrvExtType,
                                         const ZuTol& tol) const {
    if (!zuiUsableTol(tol))
        return nullptr;
    // The chain is kept: an offset curve offset again lies over it, not over its base.
    ZuImpOffsetCurve3d* offset = new ZuImpOffsetCurve3d(*this, planeNormal, distance, 1);
    if (!offset)
        return nullptr;
    if (!offset->curve()) {
        // The link to this curve was refused.
        delete offset;
        return nullptr;
    }
    setEntityType(*offset, Zu::kOffsetCurve3d, Zu::kOffsetCurve2d);
    return closeOffset(offset, reversalStarts, reversalEnds, tol);
}

ZuImpEntity3d* ZuImpCurve3d::closeOffset(ZuImpOffsetCurve3d* offset,
                                         WyArray<double>* reversalStarts,
                                         WyArray<double>* reversalEnds, const ZuTol& tol) const {
    const bool lists = reversalStarts && reversalEnds;
    if (lists && !offset->vanishDerivs(*reversalStarts, *reversalEnds, kReversalPieces)) {
        // Nothing else holds the offset: it goes with the interrupted analysis.
        offset->deleteIfNotUsed();
        return nullptr;
    }
    if (!isClosed(tol) || offset->isClosed(tol))
        return offset;

    ZuImpInterval interval;
    getInterval(interval, 0, 0);
    const double lo = interval.lowerBound(), hi = interval.upperBound();
    ZuImpPointOnCurve3d onThis(ZuImpPointOnCurve3d::kScratchPoint, this);
    ZuImpPointOnCurve3d onOffset(ZuImpPointOnCurve3d::kScratchPoint, offset);
    // The joint P, and the offset's displacement v from it at the end.
    const ZuPoint3d P = onThis.point(hi);
    const ZuVector3d v = onOffset.point(hi) - P;
    ZuVector3d T = onThis.deriv(1, hi);
    const ZuVector3d D = onThis.deriv(1, lo);
    const double r = v.length();
    if (!(r > tol.equalPoint()))
        return offset;
    // Where the start runs along the displacement, the gap lies inside the corner: the arc
    // turns back along the end's tangent.
    const bool inward = D.dotProduct(v) > 0.0;
    if (inward)
        T.negate();
    const ZuVector3d w = onOffset.point(lo) - P;
    const ZuVector3d N = v.crossProduct(T);
    double sweep = v.angleTo(w, N);
    if (sweep == 0.0)
        sweep = (v - w).length() / r;

    ZuImpEllipArc3d* arc = new ZuImpEllipArc3d(P, v, T, r, r, 0.0, sweep);
    WyArray<void*> members;
    members.append(offset);
    if (arc)
        members.append(arc);
    ZuImpCompositeCurve3d* closed =
        arc && members.length() == 2 ? new ZuImpCompositeCurve3d(members, 0) : nullptr;
    if (arc)
        setEntityType(*arc, Zu::kCircArc3d, Zu::kCircArc2d);
    if (closed)
        setEntityType(*closed, Zu::kCompositeCurve3d, Zu::kCompositeCurve2d);
    // The composite's member links keep both; without the composite both go.
    offset->deleteIfNotUsed();
    if (arc)
        arc->deleteIfNotUsed();
    if (!closed)
        return nullptr;
    if (lists) {
        for (int i = 0; i < reversalStarts->length(); ++i)
            (*reversalStarts)[i] = closed->localToGlobalParam((*reversalStarts)[i], 0);
        for (int i = 0; i < reversalEnds->length(); ++i)
            (*reversalEnds)[i] = closed->localToGlobalParam((*reversalEnds)[i], 0);
        if (inward) {
            reversalStarts->append(closed->localToGlobalParam(0.0, 1));
            reversalEnds->append(closed->localToGlobalParam(sweep, 1));
        }
    }
    return closed;
}

ZuImpCurve3d* ZuImpCurve3d::offsetBaseCurve() const {
    for (ZuLink* link = firstLink(kLinkOffsetBase); link; link = nextLink(link, kLinkOffsetBase)) {
        if (link->owner() == this)
            return static_cast<ZuImpCurve3d*>(link->member());
    }
    return nullptr;
}
