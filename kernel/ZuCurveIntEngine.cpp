// The subdivision search for the intersections of two curves and of a curve with itself, over
// the curves' sample trees: pairs of pieces whose blocks are apart or negligible are dropped,
// pairs whose tangent cones are narrow enough go to the local refinement, and the others are
// split in two.

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "NmVector.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuTol.h"
#include "ZuUtil.h"
#include "ZuVector3d.h"
#include "kernel/ZuCurveIntersect.h"
#include "kernel/ZuCurveSampleData.h"
#include "numeric/NmFinite.h"

namespace {

const double kPi = 3.14159265358979323846;
// A piece narrower than this in parameter holds nothing the search can resolve.
const double kTinyWidth = 1e-20;
// Below this width the wider piece of a pair is split, whatever the cones say.
const double kNarrowWidth = 1e-8;
// Cones narrower than this go to the tangential refinement.
const double kTangentialAngle = 0.2;
// Pieces without a usable cone are refined only below this angle.
const double kRoughAngle = 0.1;
// A piece whose tangents lie on one side and turn by less than this cannot meet itself.
const double kNoLoopAngle = 1.0;
// Pieces that turn and are smaller than kCornerBlock tolerances are tested for being apart as
// boxes widened by kCornerSlack tolerances.
const double kCornerBlock = 64.0;
const double kCornerSlack = 2.0;
// The pairs found are taken on to this part of the tolerance, by steps of no more than
// kPolishWindow in either parameter, or than a pair met at a small angle may lie from its
// crossing.
const double kPolishFactor = 1e-3;
const double kPolishWindow = 1e-6;
// The distance from a crossing at which a pair may have been met, in units of tol / sin(angle).
const double kPolishSpread = 4.0;
// The most Newton steps that take a polished pair on to the rounding.
const int kSettleSteps = 3;
// The part of a block's extent by which the stretch of a line along it is widened.
const double kAlongSlack = 1e-3;
// The stand-in ends of an unbounded line in segment mode.
const double kLineBound = 1e6;
// The seam of a closed periodic curve searched over one period.
const double kSeamPeriodSlack = 1.1102230246251565e-15;
const double kSeamParamWindow = 1e-7;
// A parameter this close to an end of a closed range stands for the point at either end.
const double kSeamEndWindow = 1e-6;

// The most samples one search may add to a curve's sample data. A curve that meets the other
// one more often than this allows (a wave over a range of 1e300, say) would otherwise keep the
// search going for as long as the range has halvings; the search gives up instead, as on a user
// break. The bound leaves room for thousands of crossings, and for a polyline of about 3,000
// vertices.
const int kSampleBudget = 1 << 19;

bool userBreak() {
    return ZuUtil::gBreakFunc && ZuUtil::gBreakFunc() != 0;
}

// Whether the search has to stop: a user break, or a curve that took more samples than any
// search may.
bool overBudget(const ZuIntersectionSide& s) {
    return s.data->samples().count - s.samplesAtStart > kSampleBudget;
}

bool mustStop(const ZuIntersectionSide& a, const ZuIntersectionSide& b) {
    return userBreak() || overBudget(a) || overBudget(b);
}

double width(const ZuCurveSamplePiece& p) {
    return p.interval.upperBound() - p.interval.lowerBound();
}

double middle(const ZuCurveSamplePiece& p) {
    return 0.5 * (p.interval.lowerBound() + p.interval.upperBound());
}

// pi for a piece without a cone.
double coneAngle(const ZuCurveSamplePiece& p) {
    return p.cone.isCleared() ? kPi : p.cone.angle();
}

// Whether the piece's cone is too wide or unusable for a refinement from it. A smooth curve's
// pieces lose this as they shrink; a piece that keeps it down to the tolerance holds a point
// where the curve's tangent jumps (the vertex of a polyline, the joint of a composite).
bool turns(const ZuCurveSamplePiece& p) {
    return !p.coneValid || !(coneAngle(p) < kTangentialAngle);
}

// Whether the piece has shrunk below the tolerance s: a point, to the search.
bool isPointLike(const ZuCurveSamplePiece& p, double s) {
    return s * s > p.block.sizeSquared();
}

// The box about the block of a small piece (smaller than kCornerBlock s), widened by
// kCornerSlack s on every side; false, box untouched, for a larger piece, the root, or, unless
// always, a piece that does not turn.
bool smallBox(const ZuIntersectionSide& side, double s, bool always, NmBoundBlock& box) {
    const ZuCurveSamplePiece& P = side.node->piece;
    const double small = kCornerBlock * s;
    if ((!always && !turns(P)) || side.node == side.data->tree().root ||
        !(P.block.sizeSquared() < small * small))
        return false;
    const int n = P.block.dim();
    if (n < 2 || n > 3)
        return false;
    double lo[3], hi[3];
    for (int i = 0; i < n; ++i) {
        lo[i] = hi[i] = P.block.lower()[i];
        if (P.block.isBox()) {
            hi[i] = P.block.upper()[i];
            continue;
        }
        for (int j = 0; j < P.block.edgeCount(); ++j) {
            const double c = P.block.edge(j)[i];
            (c < 0.0 ? lo[i] : hi[i]) += c;
        }
    }
    for (int i = 0; i < n; ++i) {
        lo[i] -= kCornerSlack * s;
        hi[i] += kCornerSlack * s;
    }
    return box.setMinMax(n, lo, hi) != 0;
}

// Whether the blocks of the two sides' pieces (or of a's piece and the given block, when b is
// null) are apart under s. Tests of blocks whose edges are not much longer than the tolerance
// cannot be trusted: a block that holds a corner of its curve may be taken as apart from one
// that the corner lies in. A small piece that turns is therefore tested as its widened box, and
// so is a small piece met by one.
bool areApart(const ZuIntersectionSide& a, const ZuIntersectionSide* b, const NmBoundBlock& other,
              double s) {
    NmBoundBlock boxA, boxB;
    bool boxedA = smallBox(a, s, false, boxA);
    bool boxedB = b && smallBox(*b, s, false, boxB);
    if (boxedA && !boxedB && b)
        boxedB = smallBox(*b, s, true, boxB);
    else if (boxedB && !boxedA)
        boxedA = smallBox(a, s, true, boxA);
    return (boxedA ? boxA : a.node->piece.block).isDisjoint(boxedB ? boxB : other, s) != 0;
}

// The side's node becomes its tree's cursor and gets its block and cone; false when the piece
// is negligible (no block can be had).
bool ensureBlock(ZuIntersectionSide& s) {
    s.data->tree().current = s.node;
    return s.data->ensureBlock(s.node->piece, *s.evaluator) != 0;
}

// Whether the half-range steps of the tree can split the piece: it has a middle sample and a
// double strictly inside its range.
bool canSplit(const ZuCurveSamplePiece& p) {
    const double lo = p.interval.lowerBound(), hi = p.interval.upperBound();
    const double mid = (lo + hi) / 2;
    return p.middleSample >= 0 && lo < mid && mid < hi;
}

// The node of the lower (upper) half of node's piece, made when it does not exist yet; null when
// it cannot be.
ZuCurveSampleNode* half(ZuCurveSampleData& data, ZuCurveSampleNode* node, bool upper) {
    ZuCurveSampleTree& tree = data.tree();
    tree.current = node;
    const int entered =
        upper ? tree.enterSecondHalf(node->piece) : tree.enterFirstHalf(node->piece);
    ZuCurveSampleNode* child = entered ? tree.current : nullptr;
    tree.current = node;
    return child;
}

// Runs search on each half of the side's piece in turn, the side standing on that half, and
// puts the side back; false as soon as a search asks to stop.
template <class Search> bool splitSide(ZuIntersectionSide& s, Search search) {
    ZuCurveSampleNode* parent = s.node;
    for (bool upper : {false, true}) {
        ZuCurveSampleNode* child = half(*s.data, parent, upper);
        if (!child)
            continue;
        s.node = child;
        const bool go = search();
        s.node = parent;
        s.data->tree().current = parent;
        if (!go)
            return false;
    }
    return true;
}

void append(ZuIntersectionSide& s, double t) {
    s.params->append(t);
}

void appendPair(ZuIntersectionSide& a, ZuIntersectionSide& b, const NmVector& x) {
    // Both or neither, so that entry i of either array belongs to one pair.
    if (a.params->append(x[0]) < 0)
        return;
    if (b.params->append(x[1]) < 0)
        a.params->setLogicalLength(a.params->length() - 1);
}

void stopSearch(WyArray<double>& p1, WyArray<double>& p2) {
    p1.setLogicalLength(0);
    p2.setLogicalLength(0);
}

NmVector pair(double x0, double x1) {
    NmVector x(2, 0.0);
    x[0] = x0;
    x[1] = x1;
    return x;
}

NmVector sampleCoordinates(const ZuPoint3d& p, int dimension) {
    NmVector v(dimension, 0.0);
    v[0] = p.x;
    v[1] = p.y;
    if (dimension == 3)
        v[2] = p.z;
    return v;
}

const NmVector kNoSegment;

// What a refinement of two pieces concluded.
enum class Refined {
    kDone,  // the pair needs no more work
    kSplit, // a crossing at a shallow angle: the pieces may hold more, so they are split
};

// Where Newton from the middles of two pieces fails, the damped refinement from there (x is
// then its answer): two curves that meet at a small angle change their gap slowly, so a full
// Newton step from a start far from their crossings leaves both ranges, and the clamped
// iteration gives up at a corner of the ranges although the pieces cross.
bool refineDampedFrom(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                      const ZuImpInterval& rangeA, const ZuImpInterval& rangeB,
                      const NmVector& start, NmVector& x, double tol) {
    NmVector y(start);
    if (!zuiRefineDamped(e1, e2, dimension, rangeA, rangeB, y, tol))
        return false;
    x = y;
    return true;
}

// The tangential refinement of two pieces whose cones are narrow but not apart, from x, with
// the damped fallback when asked. A touch ends the pair; a crossing found there leaves it to
// the halves, where narrower cones part it from any other crossing the pieces may hold (one
// refinement finds one point only).
Refined refineNarrow(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                     int segmentMode, const NmVector& p0, const NmVector& p1,
                     const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                     double tol, bool& found, bool damped = false) {
    int touch = 0;
    const NmVector start(x);
    found = zuiRefineTangential(e1, e2, dimension, segmentMode, p0, p1, rangeA, rangeB, x, tol,
                                &touch) != 0;
    if (!found && damped && !segmentMode &&
        refineDampedFrom(e1, e2, dimension, rangeA, rangeB, start, x, tol))
        found =
            zuiRefineTangential(e1, e2, dimension, 0, p0, p1, rangeA, rangeB, x, tol, &touch) != 0;
    return found && !touch ? Refined::kSplit : Refined::kDone;
}

// A line met as a segment: its block and direction in the sampling space, built once per
// search, and the line itself with the range of its parameters that the segment spans.
struct SegmentSearch {
    int dimension;
    NmVector direction;
    NmBoundBlock block;
    ZuImpPointOnCurve3d* line;
    ZuImpInterval range;
    double tol;
};

// The fractions [w0, w1] of the segment p0 + w d, w in [0, 1], that lie across the block's
// extent along d, widened by the tolerance and a little more; false when none does.
bool alongBlock(const NmBoundBlock& block, const NmVector& p0, const NmVector& d, double tol,
                double& w0, double& w1) {
    const double dd = d * d;
    if (!(dd > 0.0) || block.dim() != d.dim())
        return true;
    double lo = (block.lower() - p0) * d, hi = lo;
    if (block.isBox()) {
        hi = lo = 0.0;
        for (int i = 0; i < d.dim(); ++i) {
            const double a = (block.lower()[i] - p0[i]) * d[i],
                         b = (block.upper()[i] - p0[i]) * d[i];
            lo += std::fmin(a, b);
            hi += std::fmax(a, b);
        }
    } else {
        for (int j = 0; j < block.edgeCount(); ++j) {
            const double e = block.edge(j) * d;
            (e < 0.0 ? lo : hi) += e;
        }
    }
    const double length = std::sqrt(dd);
    // The tolerance, a part of the extent, and the rounding of the products above.
    const double pad = (tol + kAlongSlack * (hi - lo) / length) / length +
                       64.0 * DBL_EPSILON * (1.0 + (std::fabs(lo) + std::fabs(hi)) / dd);
    w0 = std::fmax(0.0, lo / dd - pad);
    w1 = std::fmin(1.0, hi / dd + pad);
    return w0 <= w1;
}

// A curve piece against the line: refined on the line itself, at the line's own parameter,
// which keeps its precision near the piece. (A point given as a fraction of the segment would
// be resolved only to the segment's length times the step of the doubles, coarser than the
// tolerance for a segment 2e6 long.)
// With damped, a failed refinement falls back on the damped one from the same start.
int refineOnLine(ZuIntersectionSide& a, SegmentSearch& seg, const ZuCurveSamplePiece& A, double t,
                 bool tangential, int* touch = nullptr, bool damped = false) {
    const NmVector start = pair(t, 0.5 * (seg.range.lowerBound() + seg.range.upperBound()));
    NmVector x = start;
    int ok = tangential
                 ? zuiRefineTangential(*a.evaluator, *seg.line, seg.dimension, 0, kNoSegment,
                                       kNoSegment, A.interval, seg.range, x, seg.tol, touch)
                 : zuiRefineTransversal(*a.evaluator, *seg.line, seg.dimension, 0, kNoSegment,
                                        kNoSegment, A.interval, seg.range, x, seg.tol);
    if (!ok && damped &&
        refineDampedFrom(*a.evaluator, *seg.line, seg.dimension, A.interval, seg.range, start, x,
                         seg.tol))
        ok = tangential ? zuiRefineTangential(*a.evaluator, *seg.line, seg.dimension, 0, kNoSegment,
                                              kNoSegment, A.interval, seg.range, x, seg.tol, touch)
                        : 1;
    if (ok)
        append(a, x[0]);
    return ok;
}

bool searchSegment(ZuIntersectionSide& a, SegmentSearch& seg) {
    if (mustStop(a, a)) {
        a.params->setLogicalLength(0);
        return false;
    }
    const double s = seg.tol;
    ZuCurveSamplePiece& A = a.node->piece;
    if (!ensureBlock(a) || areApart(a, nullptr, seg.block, s))
        return true;
    if (isPointLike(A, s)) {
        // Split down to the tolerance with its cone still wide, the piece holds a corner of the
        // curve on the line: each side of the corner is refined from its own end. (A curve
        // that is no larger than the tolerance as a whole is left out.)
        if (turns(A) && a.node != a.data->tree().root) {
            refineOnLine(a, seg, A, A.interval.lowerBound(), false);
            refineOnLine(a, seg, A, A.interval.upperBound(), false);
        }
        return true;
    }
    const double angle = coneAngle(A);
    const bool along = A.cone.containsLine(&seg.direction[0], s) != 0;
    bool split = false;
    if (A.coneValid) {
        if (!along) {
            refineOnLine(a, seg, A, middle(A), false, nullptr, true);
        } else if (angle < kTangentialAngle) {
            // A crossing found here may not be the only one: it is left to the halves.
            int touch = 0;
            const size_t before = a.params->length();
            const int found = refineOnLine(a, seg, A, middle(A), true, &touch, true);
            if (found && !touch) {
                a.params->setLogicalLength(static_cast<int>(before));
                split = true;
            }
            // A failure on a piece whose block meets the line's is left to the halves too.
            if (!found)
                split = true;
        } else {
            split = true;
        }
    } else if (angle < kTangentialAngle) {
        refineOnLine(a, seg, A, A.interval.lowerBound(), along);
        refineOnLine(a, seg, A, A.interval.upperBound(), along);
        // A piece that turns back may cross the line more often than its ends show.
        split = true;
    } else {
        split = true;
    }
    if (!split || !canSplit(A))
        return true;
    return splitSide(a, [&] { return searchSegment(a, seg); });
}

// The self search over one tree, with one evaluator for both sides.
struct SelfSearch {
    ZuImpPointOnCurve3d* evaluator;
    int dimension;
    ZuCurveSampleData* data;
    WyArray<double>* params1;
    WyArray<double>* params2;
    double tol;
    ZuIntersectionSide side; // the tree's side of the search, at the node being built
};

bool ensureSelfBlock(SelfSearch& run, ZuCurveSampleNode* node) {
    run.side.node = node;
    return ensureBlock(run.side);
}

bool searchSelf(SelfSearch& run, ZuCurveSampleNode* nodeA, ZuCurveSampleNode* nodeB) {
    if (mustStop(run.side, run.side)) {
        stopSearch(*run.params1, *run.params2);
        return false;
    }
    const double s = run.tol;
    ZuCurveSamplePiece& A = nodeA->piece;
    ZuCurveSamplePiece& B = nodeB->piece;
    if (s > width(A) || s > width(B))
        return true;
    if (!ensureSelfBlock(run, nodeA) || s * s > A.block.sizeSquared())
        return true;
    if (!ensureSelfBlock(run, nodeB) || s * s > B.block.sizeSquared())
        return true;
    const double aLo = A.interval.lowerBound(), aHi = A.interval.upperBound();
    const double bLo = B.interval.lowerBound();
    if (bLo > aHi && A.block.isDisjoint(B.block, s))
        return true;
    const double angleA = coneAngle(A), angleB = coneAngle(B);
    ZuCurveSampleData& data = *run.data;

    if (aLo == bLo) {
        if ((A.coneValid && angleA < kNoLoopAngle) || angleA < kRoughAngle)
            return true;
        if (!canSplit(A))
            return true;
        ZuCurveSampleNode* lower = half(data, nodeA, false);
        ZuCurveSampleNode* upper = half(data, nodeA, true);
        if (lower && !searchSelf(run, lower, lower))
            return false;
        if (lower && upper && !searchSelf(run, lower, upper))
            return false;
        if (upper && !searchSelf(run, upper, upper))
            return false;
        data.tree().current = nodeA;
        return true;
    }

    const bool adjacent = aHi == bLo;
    if (adjacent) {
        if (angleA < kRoughAngle && angleB < kRoughAngle)
            return true;
        // A curve that does not turn back cannot come back to an adjacent piece.
        if (A.coneValid && B.coneValid && B.cone.isDisjoint(A.cone.negated(), s))
            return true;
    }

    bool split = true;
    if (A.coneValid && B.coneValid) {
        NmVector x = pair(middle(A), middle(B));
        bool found = false;
        if (A.cone.isLineDisjoint(B.cone, s)) {
            found = zuiRefineTransversal(*run.evaluator, *run.evaluator, run.dimension, 0,
                                         kNoSegment, kNoSegment, A.interval, B.interval, x, s) != 0;
            split = false;
        } else if (angleA < kTangentialAngle && angleB < kTangentialAngle) {
            split =
                refineNarrow(*run.evaluator, *run.evaluator, run.dimension, 0, kNoSegment,
                             kNoSegment, A.interval, B.interval, x, s, found) == Refined::kSplit;
        }
        if (found && !split) {
            if (run.params1->append(x[0]) >= 0 && run.params2->append(x[1]) < 0)
                run.params1->setLogicalLength(run.params1->length() - 1);
        }
        if (!split)
            return true;
    }

    bool splitA = angleA >= angleB;
    if (splitA && !canSplit(A))
        splitA = false;
    else if (!splitA && !canSplit(B))
        splitA = true;
    if (!canSplit(splitA ? A : B))
        return true;
    ZuCurveSampleNode* node = splitA ? nodeA : nodeB;
    for (bool upper : {false, true}) {
        ZuCurveSampleNode* child = half(data, node, upper);
        if (!child)
            continue;
        const bool go = splitA ? searchSelf(run, child, nodeB) : searchSelf(run, nodeA, child);
        data.tree().current = node;
        if (!go)
            return false;
    }
    return true;
}

// The sampling frame of a planar problem: the plane's normal n, turned to agree with g, becomes
// the z direction, so that the samples keep x and y.
struct PlanarFrame {
    ZuMatrix3d transform;
    double planeOffset = 0.0;
    int dimension = 3;
    ZuVector3d normal;
};

PlanarFrame planarFrame(const ZuImpPlanarEnt& plane, const ZuVector3d& g, const ZuTol& tol) {
    PlanarFrame f;
    f.dimension = 2;
    f.normal = g;
    ZuPoint3d o;
    ZuVector3d u, v;
    plane.get(o, u, v);
    ZuVector3d n = plane.normal();
    if (n.dotProduct(g) < 0.0)
        n = -n;
    if (n.isEqualTo(ZuVector3d::kZAxis, tol) || (-n).isEqualTo(ZuVector3d::kZAxis, tol)) {
        f.planeOffset = o.z;
        return f;
    }
    const ZuVector3d x = n.perpVector().normal(ZuContext::gTol);
    const ZuVector3d y = n.crossProduct(x);
    const ZuVector3d rows[3] = {x, y, n};
    for (unsigned i = 0; i < 3; ++i) {
        f.transform(i, 0) = rows[i].x;
        f.transform(i, 1) = rows[i].y;
        f.transform(i, 2) = rows[i].z;
    }
    f.transform(0, 3) = -o.x;
    f.transform(1, 3) = -o.y;
    f.transform(2, 3) = -o.z;
    f.planeOffset = n.dotProduct(o.asVector()) - o.z;
    f.normal = ZuVector3d(x.dotProduct(g), y.dotProduct(g), n.dotProduct(g));
    return f;
}

void place(ZuImpPointOnCurve3d& e, const PlanarFrame& f) {
    if (!f.transform.isEqualTo(ZuMatrix3d::kIdentity, ZuTol()))
        e.transformBy(f.transform);
}

// The two ends of a range over which a curve closes name one point: a search can meet it from
// either end.
struct Seam {
    bool closed = false;
    double lower = 0.0, upper = 0.0;

    Seam(const ZuImpCurve3d& curve, const ZuImpInterval& range, const ZuTol& tol) {
        if (!range.isBounded())
            return;
        lower = range.lowerBound();
        upper = range.upperBound();
        closed = lower < upper && curve.evalPoint(lower).isEqualTo(curve.evalPoint(upper), tol);
    }
    // t at the other end of the seam from where it is, or t itself.
    double across(double t) const {
        if (closed && std::fabs(t - lower) < kSeamEndWindow)
            return upper + (t - lower);
        if (closed && std::fabs(t - upper) < kSeamEndWindow)
            return lower + (t - upper);
        return t;
    }
};

// The duplicate test, also across the seam of a closed curve: the point found at the start of
// the range is the one found at its end.
bool isKnown(const ZuTol& tol, double t1, double t2, const ZuPoint3d& p, const ZuCurveIntData& r,
             const Seam& seam1, const Seam& seam2) {
    return zuiIsKnownIntersection(tol, t1, t2, p, r) ||
           zuiIsKnownIntersection(tol, seam1.across(t1), t2, p, r) ||
           zuiIsKnownIntersection(tol, t1, seam2.across(t2), p, r) ||
           zuiIsKnownIntersection(tol, seam1.across(t1), seam2.across(t2), p, r);
}

// The pairs found, as points of the result: repeats dropped, configurations from the frame when
// the curves share a plane.
// A pair goes in only where both curves are at one point: the search found them within its
// tolerance, so points further apart come from an evaluation that a refused block left short.
void storePairs(const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2, ZuImpPointOnCurve3d& e1,
                ZuImpPointOnCurve3d& e2, const WyArray<double>& p1, const WyArray<double>& p2,
                bool coplanar, const ZuVector3d& normal, ZuCurveIntData& result, const ZuTol& tol,
                double pointTol, const Seam& seam1, const Seam& seam2) {
    const double apart = 4.0 * std::fmax(pointTol, tol.equalPoint());
    for (int i = 0; i < p1.length() && i < p2.length(); ++i) {
        const double t1 = p1[i], t2 = p2[i];
        const ZuPoint3d point = curve1.evalPoint(t1);
        if (!(point.distanceTo(curve2.evalPoint(t2)) <= apart))
            continue;
        if (isKnown(tol, t1, t2, point, result, seam1, seam2))
            continue;
        Zu::ZuXConfig c1 = Zu::kXNotCoplanar, c2 = Zu::kXNotCoplanar;
        if (coplanar) {
            e1.setParameter(t1);
            e2.setParameter(t2);
            c1 = zuiIntersectionConfig(e2, e1, normal, tol);
            c2 = zuiIntersectionConfig(e1, e2, normal, tol);
        }
        result.addIntPoint(point, t1, t2, c1, c2, pointTol);
    }
}

// A pair met within tol where the curves cross at the angle a lies up to about tol / sin(a)
// from the crossing along each curve: so far may its polish move it, in each parameter that
// distance over the curve's speed, and never less than kPolishWindow.
void polishWindows(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension, double t1,
                   double t2, double tol, double window[2]) {
    window[0] = window[1] = kPolishWindow;
    e1.setParameter(t1);
    e2.setParameter(t2);
    const NmVector d1 = sampleCoordinates(ZuPoint3d() + e1.deriv(1), dimension);
    const NmVector d2 = sampleCoordinates(ZuPoint3d() + e2.deriv(1), dimension);
    const double s1 = std::sqrt(d1 * d1), s2 = std::sqrt(d2 * d2);
    if (!(s1 > 0.0) || !(s2 > 0.0) || !std::isfinite(s1 * s2))
        return;
    const double dot = (d1 * d2) / (s1 * s2);
    const double sine = std::sqrt(std::fmax(0.0, 1.0 - dot * dot));
    const double along = kPolishSpread * tol / sine;
    if (!(sine > 0.0) || !std::isfinite(along))
        return;
    window[0] = std::fmax(kPolishWindow, along / s1);
    window[1] = std::fmax(kPolishWindow, along / s2);
}

// Newton steps from x, at most kSettleSteps, for as long as each brings the curves closer. At a
// small angle a gap of tol * kPolishFactor still leaves the point that gap over the sine of the
// angle away from the crossing along the curves; these steps take it on to the rounding of
// the evaluations.
void settle(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
            const ZuImpInterval& range1, const ZuImpInterval& range2, NmVector& x) {
    const double lo[2] = {range1.lowerBound(), range2.lowerBound()};
    const double hi[2] = {range1.upperBound(), range2.upperBound()};
    NmVector d1[2], d2[2], step;
    auto at = [&](const NmVector& y) {
        e1.setParameter(y[0]);
        e2.setParameter(y[1]);
        d1[1] = sampleCoordinates(ZuPoint3d() + e1.deriv(1), dimension);
        d2[1] = sampleCoordinates(ZuPoint3d() + e2.deriv(1), dimension);
        d1[0] = sampleCoordinates(e1.point(), dimension);
        d2[0] = sampleCoordinates(e2.point(), dimension);
        const NmVector g = d1[0] - d2[0];
        return std::sqrt(g * g);
    };
    double gap = at(x);
    for (int k = 0; k < kSettleSteps && gap > 0.0; ++k) {
        if (!zuiIntersectionNewtonStep(d1, d2, 1, step) || step.dim() != 2)
            return;
        NmVector y(x);
        for (int j = 0; j < 2; ++j)
            y[j] = std::fmin(hi[j], std::fmax(lo[j], x[j] + step[j]));
        const double next = at(y);
        if (!(next < gap))
            return;
        x = y;
        gap = next;
    }
}

// Each pair, met within the tolerance on the pieces that found it, is taken on to a small part
// of it over the whole ranges; the pair stays as found when that fails or moves it further
// than a duplicate could lie. Two pieces that end at one crossing may each find it at their
// ends (a refinement stops at the end of its piece as soon as the curves are within the
// tolerance), points up to the tolerance over the sine of the angle apart: taken on, they are
// one point to the duplicate test, and at a corner it is the corner itself.
void polishPairs(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                 const ZuImpInterval& range1, const ZuImpInterval& range2, WyArray<double>& p1,
                 WyArray<double>& p2, double tol) {
    for (int i = 0; i < p1.length() && i < p2.length(); ++i) {
        NmVector x = pair(p1[i], p2[i]);
        if (x.dim() != 2 || !(x[0] >= range1.lowerBound() && x[0] <= range1.upperBound()) ||
            !(x[1] >= range2.lowerBound() && x[1] <= range2.upperBound()))
            continue;
        double window[2];
        polishWindows(e1, e2, dimension, p1[i], p2[i], tol, window);
        if (zuiRefineTransversal(e1, e2, dimension, 0, kNoSegment, kNoSegment, range1, range2, x,
                                 tol * kPolishFactor)) {
            settle(e1, e2, dimension, range1, range2, x);
            if (std::fabs(x[0] - p1[i]) < window[0] && std::fabs(x[1] - p2[i]) < window[1]) {
                p1[i] = x[0];
                p2[i] = x[1];
            }
        }
    }
}

// The range that the search covers: open ends of a line at the stand-ins.
ZuImpInterval searchedRange(const ZuImpInterval& range) {
    return ZuImpInterval(range.isBoundedBelow() ? range.lowerBound() : -kLineBound,
                         range.isBoundedAbove() ? range.upperBound() : kLineBound);
}

void release(ZuCurveSampleData* data) {
    if (!data)
        return;
    data->tree().current = data->tree().root;
    data->deleteIfNotUsed();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The recursions

namespace {

// A pair within the tolerance of each other in which a piece has shrunk below it (pointA,
// pointB). Smooth pieces get there only along a touch, which the refinements above have
// settled, and are dropped; a piece that still turns there holds a corner of its curve, where
// the search would otherwise lose a crossing. Against a piece narrow enough for a refinement the
// corner is refined from both of its ends, each on its own side of the corner; against a wider
// one that piece is split first; two such points are refined from their middles.
bool meetAtCorner(ZuIntersectionSide& a, ZuIntersectionSide& b, int dimension, double s,
                  bool pointA, bool pointB) {
    ZuCurveSamplePiece& A = a.node->piece;
    ZuCurveSamplePiece& B = b.node->piece;
    if (!turns(A) && !turns(B))
        return true;
    // A curve no larger than the tolerance as a whole is left out.
    if ((pointA && a.node == a.data->tree().root) || (pointB && b.node == b.data->tree().root))
        return true;
    NmVector starts[2];
    int count = 0;
    if (pointA && pointB) {
        starts[count++] = pair(middle(A), middle(B));
    } else {
        ZuIntersectionSide& wide = pointA ? b : a;
        const ZuCurveSamplePiece& W = wide.node->piece;
        if (turns(W)) {
            if (!canSplit(W))
                return true;
            return splitSide(wide, [&] { return zuiIntersectPieces(a, b, dimension, s); });
        }
        const ZuCurveSamplePiece& P = pointA ? A : B;
        for (double t : {P.interval.lowerBound(), P.interval.upperBound()})
            starts[count++] = pointA ? pair(t, middle(B)) : pair(middle(A), t);
    }
    for (int k = 0; k < count; ++k)
        if (zuiRefineTransversal(*a.evaluator, *b.evaluator, dimension, 0, kNoSegment, kNoSegment,
                                 A.interval, B.interval, starts[k], s))
            appendPair(a, b, starts[k]);
    return true;
}

} // namespace

bool zuiIntersectPieces(ZuIntersectionSide& a, ZuIntersectionSide& b, int dimension, double tol) {
    if (mustStop(a, b)) {
        stopSearch(*a.params, *b.params);
        return false;
    }
    const double s = tol;
    ZuCurveSamplePiece& A = a.node->piece;
    ZuCurveSamplePiece& B = b.node->piece;
    const double widthA = width(A), widthB = width(B);
    // Nothing below this width can be resolved; the pair alone is given up, not the search.
    if (!(widthA >= kTinyWidth) || !(widthB >= kTinyWidth))
        return true;
    if (!ensureBlock(a) || !ensureBlock(b) || areApart(a, &b, B.block, s))
        return true;
    const bool pointA = isPointLike(A, s), pointB = isPointLike(B, s);
    if (pointA || pointB)
        return meetAtCorner(a, b, dimension, s, pointA, pointB);
    const double angleA = coneAngle(A), angleB = coneAngle(B);

    bool split = false;
    if (A.coneValid && B.coneValid) {
        const NmVector start = pair(middle(A), middle(B));
        NmVector x = start;
        if (A.cone.isLineDisjoint(B.cone, s)) {
            if (zuiRefineTransversal(*a.evaluator, *b.evaluator, dimension, 0, kNoSegment,
                                     kNoSegment, A.interval, B.interval, x, s) ||
                refineDampedFrom(*a.evaluator, *b.evaluator, dimension, A.interval, B.interval,
                                 start, x, s))
                appendPair(a, b, x);
        } else if (angleA < kTangentialAngle && angleB < kTangentialAngle) {
            bool found = false;
            split = refineNarrow(*a.evaluator, *b.evaluator, dimension, 0, kNoSegment, kNoSegment,
                                 A.interval, B.interval, x, s, found, true) == Refined::kSplit;
            if (found && !split)
                appendPair(a, b, x);
            // Failed on pieces whose blocks meet: they may still cross where neither start
            // leads, as when the iteration runs to a crossing of the curves beyond the pieces.
            // The halves decide; pieces that only pass close by part as their blocks thin.
            if (!found)
                split = true;
        } else {
            split = true;
        }
    } else if (angleA < kRoughAngle && angleB < kRoughAngle) {
        const bool apart = A.cone.isLineDisjoint(B.cone, s) != 0;
        const double aLo = A.interval.lowerBound(), aHi = A.interval.upperBound();
        const double bLo = B.interval.lowerBound(), bHi = B.interval.upperBound();
        NmVector starts[4];
        int count = 0;
        if (A.coneValid) {
            starts[count++] = pair(middle(A), bLo);
            starts[count++] = pair(middle(A), bHi);
        } else if (B.coneValid) {
            starts[count++] = pair(aLo, middle(B));
            starts[count++] = pair(aHi, middle(B));
        } else {
            starts[count++] = pair(aLo, bLo);
            starts[count++] = pair(aHi, bLo);
            starts[count++] = pair(aLo, bHi);
            starts[count++] = pair(aHi, bHi);
        }
        for (int k = 0; k < count; ++k) {
            NmVector& x = starts[k];
            const int ok =
                apart ? zuiRefineTransversal(*a.evaluator, *b.evaluator, dimension, 0, kNoSegment,
                                             kNoSegment, A.interval, B.interval, x, s)
                      : zuiRefineTangential(*a.evaluator, *b.evaluator, dimension, 0, kNoSegment,
                                            kNoSegment, A.interval, B.interval, x, s);
            if (ok)
                appendPair(a, b, x);
        }
        // A piece without a usable cone turns back on itself, narrow as its lines may be (a
        // polyline folding to and fro): it can cross the other piece more often than its starts
        // show, so it is split all the same.
        split = true;
    } else {
        split = true;
    }
    if (!split)
        return true;

    // Where a piece is narrow its cone alone does not decide: the larger one is split, by the
    // size of its block rather than its width, since the parameters of two curves may run at
    // speeds that differ by orders of magnitude (halving the wider one could then go on for as
    // many steps as the ratio has bits, every half still inside the other piece's block).
    bool splitA = widthA < kNarrowWidth || widthB < kNarrowWidth
                      ? A.block.sizeSquared() > B.block.sizeSquared()
                      : angleA >= angleB;
    // A piece that cannot be halved any further leaves the split to the other one.
    if (splitA && !canSplit(A))
        splitA = false;
    else if (!splitA && !canSplit(B))
        splitA = true;
    if (!canSplit(splitA ? A : B))
        return true;
    return splitSide(splitA ? a : b, [&] { return zuiIntersectPieces(a, b, dimension, tol); });
}

bool zuiIntersectPiecesWithSegment(ZuIntersectionSide& a, int dimension, ZuImpPointOnCurve3d& line,
                                   const ZuImpInterval& range, double tol) {
    SegmentSearch seg;
    seg.dimension = dimension;
    seg.tol = tol;
    seg.line = &line;
    seg.range = range;
    NmVector p0 = sampleCoordinates(line.point(range.lowerBound()), dimension);
    const NmVector p1 = sampleCoordinates(line.point(range.upperBound()), dimension);
    seg.direction = p1 - p0;
    if (seg.direction.dim() != dimension || !ensureBlock(a))
        return true;
    // The block stands for the part of the segment along the curve's block only: the whole
    // segment of an open line is 2e6 long, and a test against so long a block is out by more
    // than the tolerance (a corner of the curve on the line would be taken as apart from it).
    double w0 = 0.0, w1 = 1.0;
    if (!alongBlock(a.node->piece.block, p0, seg.direction, tol, w0, w1))
        return true;
    const double lo = range.lowerBound(), span = range.upperBound() - lo;
    NmVector q0 = w0 > 0.0 ? sampleCoordinates(line.point(lo + w0 * span), dimension) : p0;
    const NmVector q1 = w1 < 1.0 ? sampleCoordinates(line.point(lo + w1 * span), dimension) : p1;
    NmVector edge = q1 - q0;
    const double* edges[1] = {&edge[0]};
    if (edge.dim() != dimension || !seg.block.setParallelepiped(dimension, &q0[0], 1, edges))
        return true;
    return searchSegment(a, seg);
}

bool zuiIntersectPiecesSelf(ZuImpPointOnCurve3d& evaluator, int dimension, ZuCurveSampleData& data,
                            ZuCurveSampleNode* nodeA, ZuCurveSampleNode* nodeB,
                            WyArray<double>& params1, WyArray<double>& params2, double tol) {
    if (!nodeA || !nodeB)
        return true;
    SelfSearch run{&evaluator,
                   dimension,
                   &data,
                   &params1,
                   &params2,
                   tol,
                   {&evaluator, &data, nodeA, nullptr, data.samples().count}};
    return searchSelf(run, nodeA, nodeB);
}

// ---------------------------------------------------------------------------------------------
// The drivers

int zuiIntersectCurves(const ZuImpInterval& range1, const ZuImpInterval& range2,
                       const ZuImpCurve3d& curve1, const ZuImpCurve3d& curve2,
                       const ZuVector3d& normal, ZuCurveIntData& result, const ZuTol& tol) {
    result.reset();
    const double s = tol.equalPoint();
    if (!nmi::usableTol(s) || !nmi::usableTol(tol.equalVector()))
        return 0;
    ZuImpPointOnCurve3d e1(curve1), e2(curve2);
    WyArray<double> p1, p2;
    ZuImpPlanarEnt plane;
    const bool coplanar = curve1.isCoplanarWith(curve2, plane, tol) != 0;
    PlanarFrame frame;
    frame.normal = normal;
    if (coplanar) {
        frame = planarFrame(plane, normal, tol);
        place(e1, frame);
        place(e2, frame);
    }
    const int dim = frame.dimension;
    ZuCurveSampleData* data1 =
        zuiGetCurveSampleData(e1, dim, range1, frame.transform, frame.planeOffset);
    if (!data1)
        return 0;
    ZuIntersectionSide side1{&e1, data1, data1->tree().root, &p1, data1->samples().count};
    ZuCurveSampleData* data2 = nullptr;
    if (curve2.isKindOf(Zu::kLinearEnt3d, 0)) {
        // A line is met as the segment between its ends, or its stand-ins for open ones.
        const ZuImpInterval span = searchedRange(range2);
        zuiIntersectPiecesWithSegment(side1, dim, e2, span, s);
        for (int i = 0; i < p1.length(); ++i)
            if (p2.append(curve2.paramOf(curve1.evalPoint(p1[i]), tol)) < 0) {
                p1.setLogicalLength(i);
                break;
            }
    } else {
        data2 = zuiGetCurveSampleData(e2, dim, range2, frame.transform, frame.planeOffset);
        if (!data2) {
            release(data1);
            return 0;
        }
        ZuIntersectionSide side2{&e2, data2, data2->tree().root, &p2, data2->samples().count};
        zuiIntersectPieces(side1, side2, dim, s);
    }
    polishPairs(e1, e2, dim, searchedRange(range1), searchedRange(range2), p1, p2, s);
    storePairs(curve1, curve2, e1, e2, p1, p2, coplanar, frame.normal, result, tol, s,
               Seam(curve1, range1, tol), Seam(curve2, range2, tol));
    release(data1);
    if (data2 != data1)
        release(data2);
    return p1.length() > 0 ? 1 : 0;
}

int zuiIntersectCurveSelf(ZuCurveIntData& result, const ZuTol& tol, const ZuImpCurve3d& curve,
                          const ZuImpInterval& range, const ZuVector3d& normal) {
    result.reset();
    if (!nmi::usableTol(tol.equalPoint()) || !nmi::usableTol(tol.equalVector()))
        return 0;
    ZuImpPointOnCurve3d e1(curve), e2(curve);
    WyArray<double> p1, p2;
    ZuImpPlanarEnt plane;
    const bool planar = curve.isPlanar(plane, tol) != 0;
    PlanarFrame frame;
    frame.normal = normal;
    if (planar) {
        frame = planarFrame(plane, normal, tol);
        place(e1, frame);
        place(e2, frame);
    }
    const int dim = frame.dimension;
    ZuCurveSampleData* data =
        zuiGetCurveSampleData(e1, dim, range, frame.transform, frame.planeOffset);
    if (!data)
        return 0;
    // One parameter tolerance for the whole search: the point tolerance over the fastest
    // sampled speed.
    const NmPointList& samples = data->samples();
    const ZuCurveSamplePiece& root = data->tree().root->piece;
    double fastest = 0.0;
    const int n = zuiRunLength(samples, root.firstSample, root.lastSample);
    for (int k = 0, node = root.firstSample; k < n; ++k, node = samples.next[node]) {
        const double* t = samples.coords + static_cast<long>(node) * samples.dim + dim;
        double tt = 0.0;
        for (int i = 0; i < dim; ++i)
            tt += t[i] * t[i];
        if (std::sqrt(tt) > fastest)
            fastest = std::sqrt(tt);
    }
    const double s = fastest > 0.0 ? tol.equalPoint() / fastest : tol.equalPoint();
    zuiIntersectPiecesSelf(e1, dim, *data, data->tree().root, data->tree().root, p1, p2, s);

    // Over exactly one period the seam of a closed periodic curve meets itself.
    double period = 0.0;
    if (curve.isPeriodic(period, 0) &&
        std::fabs(range.upperBound() - range.lowerBound() - period) < kSeamPeriodSlack) {
        for (int i = p1.length() - 1; i >= 0; --i) {
            if (std::fabs(p1[i] - range.lowerBound()) < kSeamParamWindow &&
                std::fabs(p2[i] - range.upperBound()) < kSeamParamWindow) {
                p1.removeAt(i);
                p2.removeAt(i);
            }
        }
    }
    const Seam seam(curve, range, tol);
    storePairs(curve, curve, e1, e2, p1, p2, planar, frame.normal, result, tol, s, seam, seam);
    release(data);
    return p1.length() > 0 ? 1 : 0;
}
