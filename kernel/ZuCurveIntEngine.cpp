// The subdivision search for the intersections of two curves and of a curve with itself, over
// the curves' sample trees: pairs of pieces whose blocks are apart or negligible are dropped,
// pairs whose tangent cones are narrow enough go to the local refinement, and the others are
// split in two.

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

// The tangential refinement of two pieces whose cones are narrow but not apart. A touch ends the
// pair; a crossing found there leaves it to the halves, where narrower cones part it from any
// other crossing the pieces may hold (one refinement finds one point only).
Refined refineNarrow(ZuImpPointOnCurve3d& e1, ZuImpPointOnCurve3d& e2, int dimension,
                     int segmentMode, const NmVector& p0, const NmVector& p1,
                     const ZuImpInterval& rangeA, const ZuImpInterval& rangeB, NmVector& x,
                     double tol, bool& found) {
    int touch = 0;
    found = zuiRefineTangential(e1, e2, dimension, segmentMode, p0, p1, rangeA, rangeB, x, tol,
                                &touch) != 0;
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

// A curve piece against the line: refined on the line itself, at the line's own parameter,
// which keeps its precision near the piece. (A point given as a fraction of the segment would
// be resolved only to the segment's length times the step of the doubles, coarser than the
// tolerance for a segment 2e6 long.)
int refineOnLine(ZuIntersectionSide& a, SegmentSearch& seg, const ZuCurveSamplePiece& A, double t,
                 bool tangential, int* touch = nullptr) {
    NmVector x = pair(t, 0.5 * (seg.range.lowerBound() + seg.range.upperBound()));
    const int ok = tangential
                       ? zuiRefineTangential(*a.evaluator, *seg.line, seg.dimension, 0, kNoSegment,
                                             kNoSegment, A.interval, seg.range, x, seg.tol, touch)
                       : zuiRefineTransversal(*a.evaluator, *seg.line, seg.dimension, 0, kNoSegment,
                                              kNoSegment, A.interval, seg.range, x, seg.tol);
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
    if (!ensureBlock(a) || s * s > A.block.sizeSquared() || A.block.isDisjoint(seg.block, s))
        return true;
    const double angle = coneAngle(A);
    const bool along = A.cone.containsLine(&seg.direction[0], s) != 0;
    bool split = false;
    if (A.coneValid) {
        if (!along) {
            refineOnLine(a, seg, A, middle(A), false);
        } else if (angle < kTangentialAngle) {
            // A crossing found here may not be the only one: it is left to the halves.
            int touch = 0;
            const size_t before = a.params->length();
            if (refineOnLine(a, seg, A, middle(A), true, &touch) && !touch) {
                a.params->setLogicalLength(static_cast<int>(before));
                split = true;
            }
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

void release(ZuCurveSampleData* data) {
    if (!data)
        return;
    data->tree().current = data->tree().root;
    data->deleteIfNotUsed();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The recursions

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
    if (!ensureBlock(a) || s * s > A.block.sizeSquared())
        return true;
    if (!ensureBlock(b) || s * s > B.block.sizeSquared())
        return true;
    if (A.block.isDisjoint(B.block, s))
        return true;
    const double angleA = coneAngle(A), angleB = coneAngle(B);

    bool split = false;
    if (A.coneValid && B.coneValid) {
        NmVector x = pair(middle(A), middle(B));
        if (A.cone.isLineDisjoint(B.cone, s)) {
            if (zuiRefineTransversal(*a.evaluator, *b.evaluator, dimension, 0, kNoSegment,
                                     kNoSegment, A.interval, B.interval, x, s))
                appendPair(a, b, x);
        } else if (angleA < kTangentialAngle && angleB < kTangentialAngle) {
            bool found = false;
            split = refineNarrow(*a.evaluator, *b.evaluator, dimension, 0, kNoSegment, kNoSegment,
                                 A.interval, B.interval, x, s, found) == Refined::kSplit;
            if (found && !split)
                appendPair(a, b, x);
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
    const double* edges[1] = {&seg.direction[0]};
    if (seg.direction.dim() != dimension ||
        !seg.block.setParallelepiped(dimension, &p0[0], 1, edges))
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
        const ZuImpInterval span(range2.isBoundedBelow() ? range2.lowerBound() : -kLineBound,
                                 range2.isBoundedAbove() ? range2.upperBound() : kLineBound);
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
