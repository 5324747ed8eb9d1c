#ifndef ZU_SPLINES_ZUEVALDATAPOLYLINE_H
#define ZU_SPLINES_ZUEVALDATAPOLYLINE_H

#include "ZuEvaluatorDataCurve.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

class ZuTol;

// A point array seen as a polyline, segment k from point k to point k + 1, with the scans the
// NURBS point queries run over the sampled knot spans. Point i is at points[i * dimension] on;
// the scans read the first three coordinates. The queries keep the view on their stack over
// samples they hold; a view that owns its buffer gives it back through ZuContext::gFreeMem.
class ZuEvalDataPolyline : public ZuEvaluatorDataCurve {
public:
    ZuEvalDataPolyline(int dimension, int count, const double* points, int ownsPoints) noexcept
        : mDimension(dimension), mCount(count), mPoints(points), mOwnsPoints(ownsPoints) {}
    ~ZuEvalDataPolyline() override;
    ZuEvalDataPolyline(const ZuEvalDataPolyline&) = delete;
    ZuEvalDataPolyline& operator=(const ZuEvalDataPolyline&) = delete;

    int count() const { return mCount; }

    // Continues after segment k (from the first one for k = -1) to the next segment that passes
    // within a of x, its foot not beyond its end and not before its start unless the start is
    // within a: 1 with k and fraction, the distance of x from the segment's start over its
    // length (0 for a segment shorter than a, at most 1). Past the last segment the last point
    // within a counts, as the end of the last segment (fraction 1). 0 when there is none.
    int findSegmentNear(double a, const ZuPoint3d& x, int& k, double& fraction) const;
    // The distance of x from the polyline, with the segment k and fraction of its nearest
    // place: the foot inside a segment, a segment's start where the foot falls before it, and
    // the end of a segment shorter than tol.equalPoint. The first place wins ties; the first
    // point is the place before any segment, and the last point the place after all of them.
    double closestSegment(const ZuTol& tol, const ZuPoint3d& x, int& k, double& fraction) const;
    // A well of the distance along the polyline: the nearest place of a segment (its foot, or
    // the nearer end) no farther than that of either neighbour.
    struct Well {
        int k;
        double fraction;
        double distance;
    };
    // closestSegment, with the wells closer than limit found on the same pass: the first max
    // of them into wells, in order, and their number into wellCount (more than max when some
    // did not fit).
    double closestSegment(const ZuTol& tol, const ZuPoint3d& x, int& k, double& fraction,
                          double limit, Well* wells, int max, int& wellCount) const;
    // Continues after segment k to the next segment whose nearest place to x (its foot, or the
    // nearer end) lies closer than limit and no farther than that of either neighbour: a well
    // of the distance along the polyline. 1 with k, fraction and the distance; 0 when there is
    // none.
    int nextWellWithin(double limit, const ZuPoint3d& x, int& k, double& fraction,
                       double& distance) const;

private:
    ZuPoint3d pointAt(int i) const {
        const double* c = mPoints + static_cast<long>(i) * mDimension;
        return ZuPoint3d(c[0], c[1], c[2]);
    }
    // The squared distance of x from segment s and the fraction of its nearest place.
    double segmentDistance(int s, const ZuPoint3d& x, double& fraction) const {
        const ZuPoint3d p = pointAt(s), q = pointAt(s + 1);
        const ZuVector3d d = q - p, w = x - p;
        const double L = d.lengthSqrd(), R = d.dotProduct(w);
        if (!(R > 0.0) || !(L > 0.0)) {
            fraction = 0.0;
            return w.lengthSqrd();
        }
        if (R >= L) {
            fraction = 1.0;
            return (x - q).lengthSqrd();
        }
        fraction = R / L;
        const double h = w.lengthSqrd() - R * fraction;
        return h > 0.0 ? h : 0.0;
    }

    int mDimension;
    int mCount;
    const double* mPoints;
    int mOwnsPoints;
};

#endif
