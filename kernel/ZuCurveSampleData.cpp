#include "kernel/ZuCurveSampleData.h"

#include <cmath>

#include "ZuImpCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuLink.h"
#include "ZuUtil.h"
#include "ZuVector3d.h"
#include "kernel/ZuIntervalCaches.h"
#include "kernel/ZuStatics.h"

namespace {

// Tangents shorter than this have no usable direction; the sampler falls back to the next
// derivative, then to the x axis.
const double kTangentThreshold = 1e-12;
// The relative enlargement of the blocks of the intersection engine.
const double kPieceBlockMargin = 1e-7;
// The substitute bounds of an unbounded line.
const double kLineBound = 1e6;

} // namespace

int zuiRunLength(const NmPointList& samples, int first, int last) {
    if (first < 0 || first >= samples.count || last < 0 || last >= samples.count)
        return 0;
    int n = 1;
    for (int node = first; node != last;) {
        node = samples.next[node];
        if (node < 0 || node >= samples.count || ++n > samples.count)
            return 0;
    }
    return n;
}

namespace {

// Fills entry (position, tangent) with the sample at t.
void evaluateSample(double t, int dimension, ZuImpPointOnCurve3d& evaluator, NmVector& entry) {
    evaluator.setParameter(t);
    ZuVector3d tangent = evaluator.deriv(1);
    const ZuPoint3d p = evaluator.point();
    if (tangent.length() < kTangentThreshold) {
        tangent = evaluator.deriv(2);
        if (tangent.length() < kTangentThreshold)
            tangent = ZuVector3d::kXAxis;
    }
    const double position[3] = {p.x, p.y, p.z};
    const double direction[3] = {tangent.x, tangent.y, tangent.z};
    for (int i = 0; i < dimension; ++i) {
        entry[i] = position[i];
        entry[dimension + i] = direction[i];
    }
}

int isAffine(const ZuMatrix3d& m) {
    return m(3, 0) == 0.0 && m(3, 1) == 0.0 && m(3, 2) == 0.0 && m(3, 3) == 1.0;
}

int isFiniteMatrix(const ZuMatrix3d& m) {
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            if (!std::isfinite(m(i, j)))
                return 0;
    return 1;
}

void transformNode(ZuCurveSampleNode* node, const NmMatrix& map, const NmVector& translation) {
    for (; node; node = node->secondChild) {
        ZuCurveSamplePiece& p = node->piece;
        if (p.blockValid && !(p.block.transformBy(map) && p.block.translateBy(translation)))
            p.blockValid = 0; // built again from the mapped samples when next asked
        if (p.coneValid) {
            p.cone.transformBy(map);
            if (p.cone.isCleared() || p.cone.halfWidthCount() == 0)
                p.coneValid = 0;
        }
        transformNode(node->firstChild, map, translation);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pieces, nodes and the tree

ZuCurveSamplePiece::ZuCurveSamplePiece()
    : blockValid(0), coneValid(0), firstSample(-1), lastSample(-1), middleSample(-1) {}

ZuCurveSamplePiece::ZuCurveSamplePiece(const ZuCurveSamplePiece& src) : ZuCurveSamplePiece() {
    *this = src;
}

ZuCurveSamplePiece& ZuCurveSamplePiece::operator=(const ZuCurveSamplePiece& src) {
    if (&src == this)
        return *this;
    interval = ZuImpInterval(src.interval);
    block = src.block;
    cone = src.cone;
    blockValid = src.blockValid;
    coneValid = src.coneValid;
    if (block.dim() != src.block.dim() || block.edgeCount() != src.block.edgeCount() ||
        block.isBox() != src.block.isBox())
        blockValid = 0;
    if (cone.dim() != src.cone.dim())
        coneValid = 0;
    firstSample = src.firstSample;
    lastSample = src.lastSample;
    middleSample = src.middleSample;
    return *this;
}

void ZuCurveSampleNode::destroy() {
    delete this;
}

ZuCurveSamplePiece ZuCurveSampleTree::currentPiece() const {
    return current ? current->piece : ZuCurveSamplePiece();
}

void ZuCurveSampleTree::storeCurrentPiece(const ZuCurveSamplePiece& p) {
    if (current)
        current->piece = p;
}

int ZuCurveSampleTree::addChild(ZuCurveSampleNode* ZuCurveSampleNode::*slot,
                                const ZuCurveSamplePiece& p) {
    if (!current || current->*slot)
        return 0;
    ZuCurveSampleNode* node = new ZuCurveSampleNode(p);
    if (!node)
        return 0;
    current->*slot = node;
    current = node;
    return 1;
}

int ZuCurveSampleTree::addFirstChild(const ZuCurveSamplePiece& p) {
    return addChild(&ZuCurveSampleNode::firstChild, p);
}

int ZuCurveSampleTree::addSecondChild(const ZuCurveSamplePiece& p) {
    return addChild(&ZuCurveSampleNode::secondChild, p);
}

int ZuCurveSampleTree::enterHalf(const ZuCurveSamplePiece& parent, bool upper) {
    if (!current)
        return 0;
    ZuCurveSampleNode* child = upper ? current->secondChild : current->firstChild;
    if (child) {
        current = child;
        return 1;
    }
    const double lo = parent.interval.lowerBound(), hi = parent.interval.upperBound();
    const double mid = (lo + hi) / 2;
    // A range without a double strictly inside would split into copies of itself forever.
    if (parent.middleSample < 0 || !(lo < mid && mid < hi))
        return 0;
    ZuCurveSamplePiece half;
    if (upper) {
        half.interval.set(mid, hi);
        half.firstSample = parent.middleSample;
        half.lastSample = parent.lastSample;
        return addSecondChild(half);
    }
    half.interval.set(lo, mid);
    half.firstSample = parent.firstSample;
    half.lastSample = parent.middleSample;
    return addFirstChild(half);
}

int ZuCurveSampleTree::enterFirstHalf(const ZuCurveSamplePiece& parent) {
    return enterHalf(parent, false);
}

int ZuCurveSampleTree::enterSecondHalf(const ZuCurveSamplePiece& parent) {
    return enterHalf(parent, true);
}

void ZuCurveSampleTree::deleteSubtree(ZuCurveSampleNode*& slot) {
    ZuCurveSampleNode* node = slot;
    if (!node)
        return;
    deleteSubtree(node->firstChild);
    deleteSubtree(node->secondChild);
    if (current == node)
        current = nullptr;
    node->destroy();
    slot = nullptr;
}

void ZuCurveSampleTree::clear() {
    deleteSubtree(root);
    current = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sampling

int zuiSampleCurveSpan(double a, double b, int dimension, int& first, int& middle, int& last,
                       ZuImpPointOnCurve3d& evaluator, NmPointList& samples) {
    if (dimension != 2 && dimension != 3)
        return 0;
    NmVector entry(2 * dimension);
    if (entry.dim() != 2 * dimension)
        return 0;
    if (samples.count == 0) {
        const double step = (b - a) * 0.125;
        double t = a;
        for (int k = 0; k < 9; ++k, t += step) {
            evaluateSample(t, dimension, evaluator, entry);
            samples.current = samples.last;
            if (!samples.insert(entry))
                break;
            if (k == 4)
                middle = samples.current;
        }
        if (samples.count == 0)
            return 0;
        first = 0;
        last = samples.last;
        return samples.count == 9;
    }
    if (samples.dim != 2 * dimension)
        return 0;
    const int n = zuiRunLength(samples, first, last);
    if (n == 0)
        return 0;
    const int gaps = n - 1;
    const double step = gaps > 1 ? (b - a) / gaps : b - a;
    samples.current = first;
    double t = a + step / 2;
    for (int i = 0; i < gaps; ++i, t += step) {
        evaluateSample(t, dimension, evaluator, entry);
        if (samples.current == -1 || !samples.insert(entry))
            return 0;
        samples.current = samples.next[samples.current];
        if (i + 1 == gaps / 2)
            middle = samples.current;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The sample data object

ZuCurveSampleData::ZuCurveSampleData(const ZuCurveSamplePiece& prototype, int dimension,
                                     ZuImpPointOnCurve3d& evaluator, const ZuMatrix3d& transform,
                                     double planeOffset)
    : mPlaneOffset(planeOffset), mDimension(dimension) {
    mTree.root = new ZuCurveSampleNode(prototype);
    mTree.current = mTree.root;
    if (!mTree.root)
        return;
    ZuCurveSamplePiece p(prototype);
    zuiSampleCurveSpan(p.interval.lowerBound(), p.interval.upperBound(), dimension, p.firstSample,
                       p.middleSample, p.lastSample, evaluator, mSamples);
    mTree.root->piece = p;
    mTransform = transform;
}

ZuCurveSampleData::~ZuCurveSampleData() {
    mTree.clear();
}

int ZuCurveSampleData::isKindOf(Zu::EntityId id, int flag) const {
    if (id == Zu::kImpObject)
        return 1;
    return flag ? id == type(flag) : id == Zu::kCurveSampleData;
}

Zu::EntityId ZuCurveSampleData::type(int) const {
    return Zu::kCurveSampleData;
}

ZuImpObject* ZuCurveSampleData::copy() const {
    return nullptr;
}

void ZuCurveSampleData::deleteSelf() {
    delete this;
}

void ZuCurveSampleData::eventModified(const ZuLink&) {
    deleteSelf();
}

void ZuCurveSampleData::eventDeleted(const ZuLink&) {}

void ZuCurveSampleData::eventSetInterval(const ZuLink&) {}

void ZuCurveSampleData::eventTransformed(const ZuLink&, const ZuMatrix3d& m) {
    // Only an invertible affine map keeps the samples meaningful; anything else (a projection,
    // a perspective) is treated like a modification.
    ZuMatrix3d inverse;
    if (!isFiniteMatrix(m) || !isAffine(m) || !m.inverse(inverse, 1e-12)) {
        deleteSelf();
        return;
    }
    if (mDimension == 3) {
        // Requests in space do not compare transforms, so the samples themselves must follow
        // the curve: in sampling coordinates the curve moved by S m S^-1.
        const ZuMatrix3d relative = mTransform * m * mTransform.inverse();
        if (!mapBy(relative, 3))
            deleteSelf();
        return;
    }
    // In a plane the samples stay as they are: they are now the transform S m^-1 applied to
    // the moved curve, and a request for another plane maps them from there.
    const ZuMatrix3d moved = mTransform * inverse;
    if (!(std::fabs(moved.det()) > 1e-20) || !isFiniteMatrix(moved)) {
        deleteSelf();
        return;
    }
    mTransform = moved;
}

int ZuCurveSampleData::usable() const {
    const ZuCurveSampleNode* root = mTree.root;
    return root && root->piece.firstSample >= 0 && root->piece.lastSample >= 0 &&
           root->piece.middleSample >= 0;
}

int ZuCurveSampleData::mapBy(const ZuMatrix3d& r, int newDim) {
    const int d = mDimension;
    NmMatrix A(newDim, d);
    NmVector t(newDim);
    if (A.rowDim() != newDim || A.colDim() != d || t.dim() != newDim)
        return 0;
    for (int i = 0; i < newDim; ++i) {
        for (int j = 0; j < d; ++j)
            A(i, j) = r(i, j);
        // In a plane the dropped coordinate is the plane offset; in space it is a column of A.
        t[i] = (d == 2 ? mPlaneOffset * r(i, 2) : 0.0) + r(i, 3);
    }
    // The samples first: they are what every block is rebuilt from, so when they cannot be
    // mapped nothing may change.
    if (!zuiTransformSamplePoints(A, mSamples, t))
        return 0;
    zuiTransformSampleTree(mTree, A, t);
    return 1;
}

int ZuCurveSampleData::fitCone(ZuCurveSamplePiece& piece) const {
    // The sampled tangents alone miss a turn of the tangent between two samples, and the
    // engine takes line-disjoint cones as proof of a single crossing. Like the block's
    // allowance between samples, each inner sample adds its unit tangent extrapolated one step
    // towards either neighbour; for a direction that varies quadratically between the samples
    // that covers its turn with a margin of the same size.
    const int d = mDimension;
    const int n = zuiRunLength(mSamples, piece.firstSample, piece.lastSample);
    NmPointList directions(2 * d);
    NmVector entry(2 * d, 0.0);
    if (n == 0 || directions.capacity == 0 || entry.dim() != 2 * d) {
        piece.cone.clear();
        return 0;
    }
    double prev[3] = {0, 0, 0}, cur[3] = {0, 0, 0}, next[3] = {0, 0, 0};
    bool hasPrev = false, hasCur = false;
    auto unitTangent = [&](int node, double* u) {
        const double* t = mSamples.coords + static_cast<long>(node) * mSamples.dim + d;
        double tt = 0.0;
        for (int i = 0; i < d; ++i)
            tt += t[i] * t[i];
        if (!(tt >= kTangentThreshold))
            return false;
        const double len = std::sqrt(tt);
        for (int i = 0; i < d; ++i)
            u[i] = t[i] / len;
        return true;
    };
    auto add = [&](const double* u) {
        for (int i = 0; i < d; ++i)
            entry[d + i] = u[i];
        return directions.insert(entry) != 0;
    };
    bool ok = true;
    int node = piece.firstSample;
    for (int step = 0; step < n && ok; ++step, node = mSamples.next[node]) {
        if (!unitTangent(node, next))
            continue; // too short to have a direction, as in the fit
        if (hasCur && hasPrev) {
            double back[3], ahead[3];
            for (int i = 0; i < d; ++i) {
                back[i] = 2 * cur[i] - next[i];
                ahead[i] = 2 * cur[i] - prev[i];
            }
            ok = add(back) && add(ahead);
        }
        ok = ok && add(next);
        for (int i = 0; i < d; ++i) {
            prev[i] = cur[i];
            cur[i] = next[i];
        }
        hasPrev = hasCur;
        hasCur = true;
    }
    if (!ok || directions.count == 0) {
        piece.cone.clear();
        return 0;
    }
    return piece.cone.fit(directions, d, 0, directions.last);
}

int ZuCurveSampleData::ensureBlock(ZuCurveSamplePiece& piece, ZuImpPointOnCurve3d& evaluator) {
    if (piece.blockValid)
        return 1;
    const double lo = piece.interval.lowerBound(), hi = piece.interval.upperBound();
    for (;;) {
        int n = zuiRunLength(mSamples, piece.firstSample, piece.lastSample);
        if (n < 2)
            return 0; // a run of one sample cannot be refined, nor a broken one
        double h = (hi - lo) / (n - 1);
        if (n < 5) {
            if (!zuiSampleCurveSpan(lo, hi, mDimension, piece.firstSample, piece.middleSample,
                                    piece.lastSample, evaluator, mSamples))
                return 0;
            h /= 2;
            n = 2 * n - 1;
        }
        if (piece.block.setPrincipal(mSamples, mDimension, piece.firstSample, piece.lastSample, h,
                                     kPieceBlockMargin))
            break;
        // Past the coarseness limit the block failed on its data (not finite, or no
        // decomposition), which finer sampling does not mend.
        if (n > NmBoundBlock::kCoarsenessTestLimit)
            return 0;
        if (!zuiSampleCurveSpan(lo, hi, mDimension, piece.firstSample, piece.middleSample,
                                piece.lastSample, evaluator, mSamples))
            return 0;
    }
    piece.blockValid = 1;
    piece.coneValid = fitCone(piece);
    if (piece.middleSample == -1)
        piece.middleSample = mSamples.middle(piece.firstSample, piece.lastSample);
    mTree.storeCurrentPiece(piece);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The cache on the curve

namespace {

// The interval of the root of new data: the request's, with the substitute bounds of a line.
ZuImpInterval rootInterval(const ZuImpCurve3d& curve, const ZuImpInterval& interval) {
    ZuImpInterval r(interval);
    if (curve.isKindOf(Zu::kLinearEnt3d, 0)) {
        if (!r.isBoundedBelow())
            r.setLower(-kLineBound);
        if (!r.isBoundedAbove())
            r.setUpper(kLineBound);
    }
    return r;
}

int finiteBounds(const ZuImpInterval& interval) {
    return (!interval.isBoundedBelow() || std::isfinite(interval.lowerBound())) &&
           (!interval.isBoundedAbove() || std::isfinite(interval.upperBound()));
}

} // namespace

ZuCurveSampleData* zuiGetCurveSampleData(ZuImpPointOnCurve3d& evaluator, int dimension,
                                         const ZuImpInterval& interval, const ZuMatrix3d& transform,
                                         double planeOffset) {
    const ZuImpCurve3d* curve = evaluator.curve();
    if (!curve || (dimension != 2 && dimension != 3) || !finiteBounds(interval))
        return nullptr;
    // A line's root carries its substitute bounds, so the request is matched in that form;
    // otherwise every request for the unbounded line would add one more object to it.
    const ZuImpInterval wanted = rootInterval(*curve, interval);
    ZuTol exact;
    exact.setEqualPoint(0.0);
    exact.setEqualVector(0.0);
    for (ZuLink* link = curve->firstLink(kLinkSampleDataCache); link;
         link = curve->nextLink(link, kLinkSampleDataCache)) {
        ZuImpObject* member = link->member();
        if (link->owner() != curve || !member || !member->isKindOf(Zu::kCurveSampleData, 0))
            continue;
        ZuCurveSampleData* data = static_cast<ZuCurveSampleData*>(member);
        // One object per dimension: changing the dimension of a linked object in place would
        // drop the third coordinate of a curve that does not lie in the requested plane.
        if (!data->usable() || data->dimension() != dimension)
            continue;
        const ZuImpInterval& root = data->tree().root->piece.interval;
        if (!(root.isEqualAtUpper(wanted) && root.isEqualAtLower(wanted)))
            continue;
        data->tree().current = data->tree().root;
        if (dimension == 2 && !transform.isEqualTo(data->samplingTransform(), exact) &&
            !zuiRetransformSampleData(*data, transform, dimension, planeOffset)) {
            // Stale samples must not be served: the object goes, a new one is built below.
            delete data;
            break;
        }
        ZuIntervalCaches::markUsed(*curve, link);
        return data;
    }

    ZuCurveSamplePiece prototype;
    prototype.interval = wanted;
    ZuCurveSampleData* data =
        new ZuCurveSampleData(prototype, dimension, evaluator, transform, planeOffset);
    if (!data)
        return nullptr;
    if (!data->usable()) {
        delete data;
        return nullptr;
    }
    // Never linked to a library constant, which is shared by every thread: such data lives for
    // the caller's use only.
    if (ZuUtil::exactOffset && !zuiIsLibraryConstant(*curve) &&
        curve->createLink(*data, kLinkSampleDataCache)) {
        data->deleteIfNotUsed();
        ZuIntervalCaches::trim(*curve, kLinkSampleDataCache);
    }
    return data;
}

// ---------------------------------------------------------------------------------------------
// Re-transformation

int zuiRetransformSampleData(ZuCurveSampleData& data, const ZuMatrix3d& transform, int dimension,
                             double planeOffset) {
    if (dimension != 2 && dimension != 3)
        return 0;
    const ZuMatrix3d relative = transform * data.mTransform.inverse();
    if (!data.mapBy(relative, dimension))
        return 0;
    data.mTransform = transform;
    data.mPlaneOffset = planeOffset;
    data.mDimension = dimension;
    return 1;
}

void zuiTransformSampleTree(ZuCurveSampleTree& tree, const NmMatrix& map,
                            const NmVector& translation) {
    transformNode(tree.root, map, translation);
}

int zuiTransformSamplePoints(const NmMatrix& map, NmPointList& samples,
                             const NmVector& translation) {
    const int rows = map.rowDim(), cols = map.colDim();
    if (rows <= 0 || cols <= 0 || translation.dim() < rows ||
        (samples.count > 0 && samples.dim != 2 * cols))
        return 0;
    if (samples.count == 0)
        return 1;
    NmMatrix blocks(2 * rows, 2 * cols);
    NmVector shift(2 * rows, 0.0);
    if (blocks.rowDim() != 2 * rows || shift.dim() != 2 * rows)
        return 0;
    blocks = 0.0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            blocks(i, j) = map(i, j);
            blocks(rows + i, cols + j) = map(i, j);
        }
        shift[i] = translation[i];
    }
    if (!samples.transformBy(blocks))
        return 0;
    samples.translateBy(shift);
    return 1;
}
