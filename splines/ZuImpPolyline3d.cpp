// The polyline: construction, chord knots, fit-point editing, copying, splitting and
// evaluation with its cached evaluator data.

#include "ZuImpPolyline3d.h"

#include <cmath>

#include "ZuContext.h"
#include "ZuInterval.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "foundation/ZuReserve.h"
#include "kernel/ZuExternalBridge.h"
#include "numeric/NmFinite.h"
#include "splines/ZuPolylineEvalData.h"

// ---------------------------------------------------------------------------------------------
// ZuPolylineEvalData

ZuPolylineEvalData::ZuPolylineEvalData() noexcept
    : target(nullptr), transformedCopy(), spanRecord(1e-12), span(spanRecord, 0),
      copiedFrom(nullptr) {}

ZuPolylineEvalData::~ZuPolylineEvalData() {}

// Picks the curve whose vertices an evaluation reads: the curve itself when there is no matrix,
// otherwise the transformed copy held in this cache. Null means the copy came out incomplete, and
// evaluate() then maps the results by the matrix instead of the vertices.
const ZuImpPolyline3d* ZuPolylineEvalData::targetFor(const ZuImpPolyline3d& curve,
                                                     const ZuMatrix3d* m) {
    if (!m) {
        target = &curve;
        return target;
    }
    if (target == &transformedCopy && copiedFrom == &curve)
        return target;
    // Both keys are cleared before copying, so a copy that fails is not matched by the next call,
    // which tries again.
    target = nullptr;
    copiedFrom = nullptr;
    transformedCopy = curve;
    // The assignment reports no failure itself; a differing vertex count is the sign that not
    // everything was copied.
    if (transformedCopy.numControlPoints() != curve.numControlPoints())
        return nullptr;
    transformedCopy.transformBy(*m);
    target = &transformedCopy;
    copiedFrom = &curve;
    return target;
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

ZuImpPolyline3d::ZuImpPolyline3d() {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
}

ZuImpPolyline3d::ZuImpPolyline3d(const ZuImpPolyline3d& src) : ZuImpSplineEnt3d(src) {}

// Takes the knots as given, so they need not start at zero nor match the vertices in number;
// usableCount() bounds later access for that reason.
ZuImpPolyline3d::ZuImpPolyline3d(const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points)
    : ZuImpSplineEnt3d(knots, points, 0) {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    const int count = mKnots.length();
    if (count > 0)
        mInterval.set(mKnots[0], mKnots[count - 1]);
}

ZuImpPolyline3d::ZuImpPolyline3d(const WyArray<ZuPoint3d>& points, int periodic)
    : ZuImpSplineEnt3d(points) {
    setEntityType(*this, Zu::kPolyline3d, Zu::kPolyline3d);
    // Only the value 1 sets the periodic flag; any other nonzero argument counts as not periodic.
    mFlags = periodic == 1 ? static_cast<std::uint16_t>(kSplinePeriodic) : std::uint16_t(0);
    // Vertices whose copy or whose knots were refused leave no half-built polyline.
    if (mControlPoints.length() != points.length() || !ZuImpPolyline3d::setKnots())
        becomeEmpty();
    const int count = mKnots.length();
    if (count > 0)
        mInterval.set(0.0, mKnots[count - 1]);
}

ZuImpPolyline3d::~ZuImpPolyline3d() {}

ZuImpPolyline3d& ZuImpPolyline3d::operator=(const ZuImpPolyline3d& src) {
    if (this == &src)
        return *this;
    // The base class does the copying; the notification after it tells dependents that this object
    // now holds other geometry. Self-assignment returns earlier and notifies nobody.
    ZuImpSplineEnt3d::operator=(src);
    notifyModified();
    return *this;
}

ZuImpObject* ZuImpPolyline3d::copy() const {
    ZuImpPolyline3d* c = new ZuImpPolyline3d(*this);
    // A copy that lacks part of the source is deleted and reported as null, so the caller owns
    // either a full copy or nothing.
    if (c && !c->isCompleteCopyOf(*this)) {
        delete c;
        return nullptr;
    }
    return c;
}

void* ZuImpPolyline3d::getExternalEntity() const {
    return zuiCreateExternalCurve(kZuExtCreateCurvePolyline, *this);
}

// ---------------------------------------------------------------------------------------------
// Kind and the answers of a degree-1 spline

int ZuImpPolyline3d::isKindOf(Zu::EntityId id, int flag) const {
    if (flag && id == type(1))
        return 1;
    // With flag set, a negative stored entity code makes this object answer as the 2d polyline
    // instead of the 3d one. Without flag the stored code is ignored and the 3d kind matches.
    if (id == (flag && entityType() < 0 ? Zu::kPolyline2d : Zu::kPolyline3d))
        return 1;
    return ZuImpSplineEnt3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpPolyline3d::type(int flag) const {
    if (!flag)
        return Zu::kPolyline3d;
    const int code = entityType();
    // The sign of the stored code serves only as a marker here, so it is dropped before the value
    // is returned as an entity id.
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

// One knot per vertex: order 1 makes the span search find the segment that holds a parameter,
// and the domain the whole knot range.
int ZuImpPolyline3d::degree() const {
    return 1;
}

int ZuImpPolyline3d::order() const {
    return 1;
}

int ZuImpPolyline3d::hasFitData() const {
    return 1;
}

ZuPoint3d ZuImpPolyline3d::startPoint() const {
    const int n = mControlPoints.length();
    return n > 0 ? mControlPoints[0] : ZuPoint3d::kOrigin;
}

ZuPoint3d ZuImpPolyline3d::endPoint() const {
    const int n = mControlPoints.length();
    return n > 0 ? mControlPoints[n - 1] : ZuPoint3d::kOrigin;
}

// ---------------------------------------------------------------------------------------------
// Fit points and knots

int ZuImpPolyline3d::setKnots() {
    // Gives each vertex the chord length travelled up to it. Vertices (0,0,0), (3,4,0), (3,4,2)
    // get knots 0, 5, 7. Coincident neighbours get equal knots, hence segments without parameter
    // length, which the evaluation and the split both have to handle. Returns 0 before writing any
    // knot if the space is refused.
    const int n = mControlPoints.length();
    if (!zuiReserve(mKnots, n))
        return 0;
    mKnots.setLogicalLength(n);
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            s += mControlPoints[i].distanceTo(mControlPoints[i - 1]);
        mKnots[i] = s;
    }
    notifyModified();
    return 1;
}

void ZuImpPolyline3d::getFitPoints(WyArray<ZuPoint3d>& points) const {
    // The fit points are the control points themselves, since a polyline passes through its
    // vertices.
    points = mControlPoints;
}

ZuImpSplineEnt3d& ZuImpPolyline3d::setFitPointAt(int i, const ZuPoint3d& p) {
    if (i < 0 || i >= mControlPoints.length())
        return *this;
    resetLinFlags();
    setControlPointAt(i, p);
    notifyModified();
    return *this;
}

ZuImpSplineEnt3d& ZuImpPolyline3d::setControlPoint(int i, const ZuPoint3d& p) {
    if (i < 0 || i >= mControlPoints.length())
        return *this;
    mControlPoints[i] = p;
    resetLinFlags();
    notifyModified();
    // Moving one vertex changes the length of the segments beside it and so can shift each knot
    // from there on. The whole vector is rebuilt from chord lengths, which also replaces knots
    // supplied to the constructor.
    setKnots();
    notifyModified();
    return *this;
}

void ZuImpPolyline3d::addFitPointAt(int i, const ZuPoint3d& p) {
    const int n = mControlPoints.length();
    // An index equal to the vertex count is accepted and appends.
    if (i < 0 || i > n)
        return;
    mControlPoints.insertAt(i, p);
    // An unchanged length means the insertion was refused; knots and flags then still fit the old
    // vertices and are left alone.
    if (mControlPoints.length() == n)
        return;
    setKnots();
    mFlags = 0;
    notifyModified();
}

void ZuImpPolyline3d::deleteFitPointAt(int i) {
    if (i < 0 || i >= mControlPoints.length())
        return;
    mControlPoints.removeAt(i);
    setKnots();
    // Clearing the flags also drops the periodic flag, so an edited polyline is no longer marked
    // periodic.
    mFlags = 0;
    notifyModified();
}

// Drops vertices lying within tolerance of the last one kept, compacting in place; kept never
// exceeds k, so no unread vertex is overwritten. Along one axis with tolerance 1, the vertices 0,
// 0.5, 2, 2.4 become 0, 2.4: 0.5 is too near 0, 2 is kept, and 2.4 then replaces it.
void ZuImpPolyline3d::compressFitData(const ZuTol& tol) {
    const int n = mControlPoints.length();
    const double eps = tol.equalPoint();
    if (n == 0 || !nmi::usableTol(eps))
        return;
    ZuPoint3d* v = mControlPoints.asArrayPtr();
    int kept = 1; // v[kept - 1] is the last vertex kept
    for (int k = 1; k < n - 1; ++k) {
        if (v[k].distanceTo(v[kept - 1]) > eps)
            v[kept++] = v[k];
    }
    // The final vertex is treated apart so that the polyline still ends exactly where it did. If
    // it is too near the last kept vertex it takes that place, and two coincident vertices shrink
    // to one.
    if (n > 1) {
        const ZuPoint3d last = v[n - 1];
        if (last.distanceTo(v[kept - 1]) > eps)
            v[kept++] = last;
        else
            v[kept - 1] = last;
    }
    mControlPoints.setLogicalLength(kept);
    setKnots();
    mFlags = 0;
    notifyModified();
}

// ---------------------------------------------------------------------------------------------
// Segments

int ZuImpPolyline3d::usableCount() const {
    // Vertices and knots can differ in number, so index loops and segment searches use the smaller
    // count, for which both arrays have entries.
    const int n = mControlPoints.length();
    const int k = mKnots.length();
    return n < k ? n : k;
}

// Returns the index i of the segment between vertices i and i + 1 and leaves its parameter range
// in span, or returns -1 when fewer than two vertices have knots. Callers must test for -1 or rule
// it out beforehand.
int ZuImpPolyline3d::segmentAt(double t, ZuInterval& span) const {
    const int count = usableCount();
    if (count < 2)
        return -1;
    int i = mKnots.getInterval(1, t, span);
    if (i > count - 2) {
        // More knots than vertices: the search ran over knots that have no segment.
        i = count - 2;
        // The search left the range of a knot span without vertices in span, so it is rewritten to
        // match the corrected index. With 3 vertices and 5 knots, index 3 becomes 1 and the range
        // runs from knot 1 to knot 2.
        ZuImpInterval* record = ZuImpInterval::impInterval(span);
        if (record)
            record->set(mKnots[i], mKnots[i + 1]);
    }
    return i;
}

bool ZuImpPolyline3d::findSplit(double t, SplitPlace& place) const {
    const int count = usableCount();
    if (count < 2)
        return false;
    const double first = mKnots[0];
    const double last = mKnots[count - 1];
    const double tol = mKnots.tolerance();
    // Written as a negated test so that a NaN parameter, for which each comparison is false, is
    // refused too.
    if (!(t >= first - tol && t <= last + tol))
        return false;
    // A parameter outside the range by no more than the tolerance is moved onto the end knot, so
    // no piece reaches past the original.
    place.param = t < first ? first : (t > last ? last : t);
    ZuImpInterval spanRecord;
    ZuInterval span(spanRecord, 0);
    const int a = segmentAt(place.param, span);
    const double dk = mKnots[a + 1] - mKnots[a];
    // With knots 0, 5, 7 and parameter 6, segment 1 has dk 2 and the fraction is 0.5. A segment of
    // zero parameter length would divide by zero, so it splits at its start.
    double f = dk != 0.0 ? (place.param - mKnots[a]) / dk : 0.0;
    if (f < 0.0)
        f = 0.0;
    if (f > 1.0)
        f = 1.0;
    place.segment = a;
    place.fraction = f;
    // Exact comparison is enough, as the clamping above yields exactly 0 or 1 at the limits. The
    // two marks keep splitInto() from storing a vertex twice.
    place.atStart = f == 0.0;
    place.atEnd = f == 1.0;
    return true;
}

bool ZuImpPolyline3d::splitInto(const SplitPlace& place, ZuImpPolyline3d& left,
                                ZuImpPolyline3d& right) const {
    const int count = usableCount();
    const int a = place.segment;
    const ZuPoint3d& va = mControlPoints[a];
    const ZuPoint3d split = va + (mControlPoints[a + 1] - va) * place.fraction;
    // The split point is an extra vertex of a piece unless it coincides with the vertex already
    // there. For knots 0, 5, 7 split at 6, the left piece gets 3 vertices and the right 2; split
    // at 7, the right piece is the single end vertex.
    const int leftCount = a + 1 + (place.atStart ? 0 : 1);
    const int rightCount = count - a - 1 + (place.atEnd ? 0 : 1);
    // Space for all four arrays is obtained before anything is written, so a refusal leaves no
    // partly filled piece.
    if (!zuiReserve(left.mControlPoints, leftCount) || !zuiReserve(left.mKnots, leftCount) ||
        !zuiReserve(right.mControlPoints, rightCount) || !zuiReserve(right.mKnots, rightCount))
        return false;

    left.mControlPoints.setLogicalLength(leftCount);
    left.mKnots.setLogicalLength(leftCount);
    for (int i = 0; i <= a; ++i) {
        left.mControlPoints[i] = mControlPoints[i];
        left.mKnots[i] = mKnots[i];
    }
    if (!place.atStart) {
        left.mControlPoints[a + 1] = split;
        left.mKnots[a + 1] = place.param;
    }

    right.mControlPoints.setLogicalLength(rightCount);
    right.mKnots.setLogicalLength(rightCount);
    int w = 0;
    if (!place.atEnd) {
        right.mControlPoints[0] = split;
        // The pieces keep the parameters of the original: split at 6, knots 0, 5, 7 give 0, 5, 6
        // on the left and 6, 7 on the right.
        right.mKnots[0] = place.param;
        w = 1;
    }
    for (int i = a + 1; i < count; ++i, ++w) {
        right.mControlPoints[w] = mControlPoints[i];
        right.mKnots[w] = mKnots[i];
    }

    left.mFlags = 0;
    right.mFlags = 0;
    left.mInterval.set(left.mKnots[0], left.mKnots[leftCount - 1]);
    right.mInterval.set(right.mKnots[0], right.mKnots[rightCount - 1]);
    return true;
}

void ZuImpPolyline3d::getSplitCurves(double t, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const {
    // Both results start as null and are set together at the end, so the caller receives two
    // pieces to own or none.
    piece1 = nullptr;
    piece2 = nullptr;
    SplitPlace place;
    if (!findSplit(t, place))
        return;
    ZuImpPolyline3d* left = new ZuImpPolyline3d;
    ZuImpPolyline3d* right = new ZuImpPolyline3d;
    if (!left || !right || !splitInto(place, *left, *right)) {
        delete left;
        delete right;
        return;
    }
    setEntityType(*left, Zu::kPolyline3d, Zu::kPolyline2d);
    setEntityType(*right, Zu::kPolyline3d, Zu::kPolyline2d);
    piece1 = left;
    piece2 = right;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

namespace {

// The point and first derivative at t on segment i of the vertices v (the polyline's own, or
// their image under the pending matrix); the knots are the polyline's own, count of them in use.
void segmentPoint(const ZuPoint3d* v, int vertexCount, const double* knots, int count, int i,
                  double t, ZuPoint3d& point, ZuVector3d& d1) {
    point = ZuPoint3d::kOrigin;
    d1 = ZuVector3d();
    if (i < 0) {
        // Fewer than two vertices: the one there is, standing still.
        if (vertexCount > 0)
            point = v[0];
        return;
    }
    const double dk = knots[i + 1] - knots[i];
    if (dk != 0.0) {
        // The parameter is not clamped here: a value beyond the segment's knots continues along
        // its straight line.
        point = v[i] + (v[i + 1] - v[i]) * ((t - knots[i]) / dk);
        d1 = (v[i + 1] - v[i]) / dk;
        return;
    }
    // A segment without parameter length: its start, moving as the nearest segment that has
    // one does.
    point = v[i];
    // Searches outward on both sides at once, and at equal distance the earlier segment wins. With
    // knots 0, 5, 5, 7 and segment 1, the derivative comes from segment 0. If no segment has
    // parameter length, d1 keeps its initial value.
    for (int j = i - 1, k = i + 1; j >= 0 || k < count - 1; --j, ++k) {
        if (j >= 0 && knots[j + 1] != knots[j]) {
            d1 = (v[j + 1] - v[j]) / (knots[j + 1] - knots[j]);
            return;
        }
        if (k < count - 1 && knots[k + 1] != knots[k]) {
            d1 = (v[k + 1] - v[k]) / (knots[k + 1] - knots[k]);
            return;
        }
    }
}

// The record filled from segment i; with after given, v are the untransformed vertices and the
// results are mapped by it.
void fillRecord(ZuPointOnCurve3dData& data, const ZuPoint3d* v, int vertexCount,
                const double* knots, int count, int i, const ZuMatrix3d* after) {
    ZuPoint3d point;
    ZuVector3d d1;
    segmentPoint(v, vertexCount, knots, count, i, data.parameter, point, d1);
    if (after) {
        point = *after * point;
        d1.transformBy(*after);
    }
    data.setPoint(point);
    data.setDeriv(1, d1);
    // A segment is linear in the parameter, so the derivatives above the first do not depend on
    // the vertices.
    data.setDeriv(2, ZuVector3d::kIdentity);
    data.setDeriv(3, ZuVector3d::kIdentity);
}

} // namespace

// Neither unnamed argument is used: the record gets its point and three derivatives whatever was
// asked for.
void ZuImpPolyline3d::evaluate(int, ZuPointOnCurve3dData& data, int) const {
    auto evaluateWith = [this, &data](ZuPolylineEvalData& cache) {
        const ZuImpPolyline3d* target = cache.targetFor(*this, data.pendingMatrix);
        const ZuMatrix3d* after = target ? nullptr : data.pendingMatrix;
        if (!target)
            target = this;
        // Segment and knots come from this polyline even when the vertices are the transformed
        // copy's, so a parameter means the same with or without a matrix. If scaling by 2 turns a
        // chord of 5 into 10, the knot step stays 5 and the derivative has length 2.
        const int i = segmentAt(data.parameter, cache.span);
        fillRecord(data, target->mControlPoints.asArrayPtr(), target->mControlPoints.length(),
                   mKnots.asArrayPtr(), usableCount(), i, after);
    };
    ZuPolylineEvalData* cache = static_cast<ZuPolylineEvalData*>(data.evaluatorData);
    if (!cache) {
        cache = new ZuPolylineEvalData;
        // The cache stays attached to the record for later evaluations. The cast above requires
        // that this pointer be null or a cache of this same type.
        data.evaluatorData = cache;
    }
    if (cache) {
        evaluateWith(*cache);
        return;
    }
    // No block for the cache: this one evaluation runs on a cache of its own.
    ZuPolylineEvalData local;
    evaluateWith(local);
}

ZuPoint3d ZuImpPolyline3d::evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    // Straight from the vertices: no evaluation cache or record is built per call.
    ZuImpInterval spanRecord;
    ZuInterval span(spanRecord, 0);
    ZuPoint3d point;
    ZuVector3d d1;
    segmentPoint(mControlPoints.asArrayPtr(), mControlPoints.length(), mKnots.asArrayPtr(),
                 usableCount(), segmentAt(t, span), t, point, d1);
    // Requests are limited to three derivatives: 5 yields three entries, and a negative number
    // yields none.
    const int n = numDeriv < 0 ? 0 : (numDeriv > 3 ? 3 : numDeriv);
    // Emptying the array first keeps old entries of the caller from surviving a refused growth.
    derivs.setLogicalLength(0);
    derivs.setLogicalLength(n);
    // An array that could not grow is left empty.
    if (derivs.logicalLength() == n)
        for (int k = 0; k < n; ++k)
            derivs[k] = k == 0 ? d1 : ZuVector3d::kIdentity;
    return point;
}
