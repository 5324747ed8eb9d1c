#ifndef ZU_CURVE_SAMPLE_DATA_H
#define ZU_CURVE_SAMPLE_DATA_H

#include "ZuAllocated.h"
#include "ZuImpInterval.h"
#include "ZuImpObject.h"
#include "ZuMatrix3d.h"
#include "numeric/NmBoundBlock.h"
#include "numeric/NmDirCone.h"
#include "numeric/NmPointList.h"

class ZuImpPointOnCurve3d;

// One span of a curve's parameter range in the sample tree: the run of samples that covers it,
// and, once built, the bounding block of those samples and the cone of their tangents.
class ZuCurveSamplePiece : public ZuAllocated {
public:
    // [0, 0] with tolerance 1e-12 and no bound flags; no block, no cone, no samples.
    ZuCurveSamplePiece();
    ZuCurveSamplePiece(const ZuCurveSamplePiece& src);
    // Copies the interval (bounds, tolerance, bound flags; not the back pointer), the block, the
    // cone, both valid flags and the three sample indices. A block or cone whose copy is refused
    // is marked not valid, so a copy never claims a block it does not hold.
    ZuCurveSamplePiece& operator=(const ZuCurveSamplePiece& src);

    ZuImpInterval interval;
    NmBoundBlock block;
    NmDirCone cone;
    int blockValid;   // 1 when the block has been built for this piece
    int coneValid;    // 1 when the cone has been built and is usable
    int firstSample;  // node of the sample list at the piece's lower end, -1 when not yet set
    int lastSample;   // node at the upper end, -1 when not yet set
    int middleSample; // node halfway along the chain from first to last, -1 when not yet set
};

// A piece with its two halves, null until the piece is split.
class ZuCurveSampleNode : public ZuAllocated {
public:
    explicit ZuCurveSampleNode(const ZuCurveSamplePiece& p)
        : piece(p), firstChild(nullptr), secondChild(nullptr) {}
    ZuCurveSampleNode(const ZuCurveSampleNode&) = delete;
    ZuCurveSampleNode& operator=(const ZuCurveSampleNode&) = delete;

    // Destroys this one node's piece and frees the node; the children are the caller's.
    void destroy();

    ZuCurveSamplePiece piece;
    ZuCurveSampleNode* firstChild;  // lower half of the range
    ZuCurveSampleNode* secondChild; // upper half of the range

private:
    ~ZuCurveSampleNode() = default;
};

// The binary tree of pieces: the root (owned, with every node below it) and a cursor that the
// recursive searches move down into a child and back.
class ZuCurveSampleTree {
public:
    ZuCurveSampleTree() : root(nullptr), current(nullptr) {}
    ~ZuCurveSampleTree() { clear(); }
    ZuCurveSampleTree(const ZuCurveSampleTree&) = delete;
    ZuCurveSampleTree& operator=(const ZuCurveSampleTree&) = delete;

    // A copy of the current node's piece (a fresh piece when there is no current node).
    ZuCurveSamplePiece currentPiece() const;
    // Stores p as the current node's piece, so that what a search built is kept for later visits.
    void storeCurrentPiece(const ZuCurveSamplePiece& p);
    // A new node holding a copy of p becomes that child of the current node and the current
    // node. 0, tree unchanged, without a current node, when the slot is taken, or when the
    // node cannot be allocated.
    int addFirstChild(const ZuCurveSamplePiece& p);
    int addSecondChild(const ZuCurveSamplePiece& p);
    // Moves the cursor into the lower (upper) half of the current node, whose piece is parent,
    // creating that child when it does not exist yet: the half range with both bounds set and
    // the parent's first and middle (middle and last) samples, nothing built. 0, cursor
    // unchanged, when the parent has no middle sample, when its range has no double strictly
    // between its bounds (the halves would be the piece itself, so splitting ends there), or
    // when the child cannot be allocated.
    int enterFirstHalf(const ZuCurveSamplePiece& parent);
    int enterSecondHalf(const ZuCurveSamplePiece& parent);
    // Frees the subtree hanging in slot, children before parents, and sets slot to null; a
    // cursor that pointed into it is reset to null.
    void deleteSubtree(ZuCurveSampleNode*& slot);
    // Deletes the whole tree and forgets root and cursor.
    void clear();

    ZuCurveSampleNode* root;
    ZuCurveSampleNode* current; // not owned

private:
    int addChild(ZuCurveSampleNode* ZuCurveSampleNode::*slot, const ZuCurveSamplePiece& p);
    int enterHalf(const ZuCurveSamplePiece& parent, bool upper);
};

// The sample picture of one curve over one parameter range: a chain of samples (position and
// unnormalised tangent, in sampling coordinates) and the tree of pieces over it. It is the cache
// of kind kLinkSampleDataCache that the intersection engine and the bound and containment
// queries work on.
//
// Samples are the sampling transform applied to the curve; in dimension 2 the dropped third
// coordinate of every sample is the plane offset.
class ZuCurveSampleData : public ZuImpObject {
public:
    // Samples the curve of the evaluator nine times over the prototype's range (the sampling
    // transform is already the evaluator's pending matrix) and makes a root holding the
    // prototype with the sample indices. The object is usable() unless a block was refused.
    ZuCurveSampleData(const ZuCurveSamplePiece& prototype, int dimension,
                      ZuImpPointOnCurve3d& evaluator, const ZuMatrix3d& transform,
                      double planeOffset);
    ~ZuCurveSampleData() override;
    ZuCurveSampleData(const ZuCurveSampleData&) = delete;
    ZuCurveSampleData& operator=(const ZuCurveSampleData&) = delete;

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // The cache is never copied: null.
    ZuImpObject* copy() const override;
    // Any change of the curve invalidates the samples: the object deletes itself.
    void eventModified(const ZuLink& link) override;
    // The link's removal deletes the pending object.
    void eventDeleted(const ZuLink& link) override;
    // Brings samples, blocks and cones in line with the curve transformed by m; deletes itself
    // when m is not an invertible affine map.
    void eventTransformed(const ZuLink& link, const ZuMatrix3d& m) override;
    void eventSetInterval(const ZuLink& link) override;

    // A root with its samples: what a caller needs before it can work on the tree.
    int usable() const;

    const ZuMatrix3d& samplingTransform() const { return mTransform; }
    NmPointList& samples() { return mSamples; }
    const NmPointList& samples() const { return mSamples; }
    ZuCurveSampleTree& tree() { return mTree; }
    const ZuCurveSampleTree& tree() const { return mTree; }
    double planeOffset() const { return mPlaneOffset; }
    int dimension() const { return mDimension; }

    // Makes sure the piece, the current node's, has its block and cone: the run is refined
    // until the principal block of its samples can be built (with the engine's margin); then
    // the cone is fitted, the middle sample set, and the piece stored back into the current
    // node. 1 when the block is valid; 0 when it cannot be built (a run that cannot be refined,
    // samples that are not finite, a refused block); the piece then has no block and the
    // callers treat it as negligible.
    int ensureBlock(ZuCurveSamplePiece& piece, ZuImpPointOnCurve3d& evaluator);

private:
    friend int zuiRetransformSampleData(ZuCurveSampleData& data, const ZuMatrix3d& transform,
                                        int dimension, double planeOffset);

    // Maps samples and tree from the stored sampling coordinates by r (a map of the whole
    // space), keeping newDim coordinates. 0, nothing changed, when the samples cannot be mapped.
    int mapBy(const ZuMatrix3d& r, int newDim);
    void deleteSelf();
    // The cone of the piece's tangents with an allowance for their turn between samples; the
    // fit's result (1 when every tangent points to the side of the first).
    int fitCone(ZuCurveSamplePiece& piece) const;

    ZuMatrix3d mTransform;
    NmPointList mSamples;
    ZuCurveSampleTree mTree;
    double mPlaneOffset;
    int mDimension;
};

// The number of nodes on the chain of samples from first to last, both included; 0 when last
// cannot be reached from first.
int zuiRunLength(const NmPointList& samples, int first, int last);

// Into an empty list: nine evenly spaced samples of the evaluator's curve over [a, b], with
// first, middle and last set to their nodes. Into a list that holds the run first .. last, taken
// as evenly spaced over [a, b]: one more sample halfway along each gap, middle moving to the new
// centre. 1 when the whole run is done; 0 for a dimension other than 2 or 3, a run that is no
// chain of the list, or a refused insertion (the run then stays as far as it got).
int zuiSampleCurveSpan(double a, double b, int dimension, int& first, int& middle, int& last,
                       ZuImpPointOnCurve3d& evaluator, NmPointList& samples);

// The sample data of the evaluator's curve for the interval in the dimension: the cached one
// (cursor at its root, re-transformed in dimension 2 when the transform differs), or a new one,
// linked to the curve while ZuUtil::exactOffset is set. The caller ends its use with
// deleteIfNotUsed. Null without a curve, for a dimension other than 2 or 3, for a bound that is
// not finite, or when the object cannot be allocated.
ZuCurveSampleData* zuiGetCurveSampleData(ZuImpPointOnCurve3d& evaluator, int dimension,
                                         const ZuImpInterval& interval, const ZuMatrix3d& transform,
                                         double planeOffset);

// Brings the data from its stored sampling transform, dimension and plane offset to the new
// ones. 0, data unchanged, when the samples cannot be mapped (a refused block); a node whose
// block cannot be mapped loses it and builds it again when next asked.
int zuiRetransformSampleData(ZuCurveSampleData& data, const ZuMatrix3d& transform, int dimension,
                             double planeOffset);
// Every node, itself first, then its first and its second subtree: valid blocks by map and
// then translation, valid cones by map (no longer valid when no half-width is left).
void zuiTransformSampleTree(ZuCurveSampleTree& tree, const NmMatrix& map,
                            const NmVector& translation);
// Every sample (position, tangent) becomes (map position + translation, map tangent); 0,
// samples unchanged, when the map does not fit them or a block is refused.
int zuiTransformSamplePoints(const NmMatrix& map, NmPointList& samples,
                             const NmVector& translation);

#endif
