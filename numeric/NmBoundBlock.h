#ifndef NM_BOUND_BLOCK_H
#define NM_BOUND_BLOCK_H

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuAllocated.h"

class NmPointList;

// An n-dimensional bounding volume: an axis-aligned box (lo, hi), or the parallelepiped of the
// points lo + sum of lambda_j edge_j with 0 <= lambda_j <= 1 (hi empty; with no edges, the point
// lo). A new block is empty (dimension 0).
//
// Setters and updates return 1, or 0 for bad input (non-finite coordinates, bad counts) or a
// refused allocation, leaving the block as it was. Tests never fail: when the simplex gives up,
// or the input is unusable, they give the answer that loses nothing for the callers (contained,
// not disjoint, hit), since the intersection engine drops whatever is reported apart.
class NmBoundBlock : public ZuAllocated {
public:
    // Above this many samples setPrincipal no longer tests the sampling for coarseness, so a
    // failure there is not cured by sampling more finely.
    enum { kCoarsenessTestLimit = 1000 };

    NmBoundBlock();
    NmBoundBlock(const NmBoundBlock& other);
    ~NmBoundBlock();
    NmBoundBlock& operator=(const NmBoundBlock& other);

    int dim() const { return lo.dim(); }
    int isBox() const { return hi.dim() > 0; }
    int edgeCount() const { return m; }
    const NmVector& lower() const { return lo; }
    const NmVector& upper() const { return hi; }
    const NmVector& edge(int j) const { return edges[j]; }

    int setBase(int n, const double* base);
    int setMinMax(int n, const double* c1, const double* c2);
    int setParallelepiped(int n, const double* base, int count, const double* const* edgeCoords);
    int setFromVectors(const NmVector& base, int count, const NmVector* edgeVectors);
    // Oriented block around the samples first..last of the list (position in coordinates
    // 0..n-1, derivative in n..2n-1, parameter spacing h), with room for the curve between
    // the samples; 0 when the sampling is too coarse for that room to be small.
    int setPrincipal(NmPointList& samples, int n, int first, int last, double h, double margin);

    double size() const;
    double sizeSquared() const;
    int translateBy(const NmVector& v);
    int transformBy(const NmMatrix& M);
    int extend(const double* p);

    // A tolerance that is negative or not a number decides nothing: contains and isDisjoint
    // answer 0, isHitByAxisRay 1, as when the tableau gives up.
    int contains(const double* p, double tol) const;
    int isDisjoint(const NmBoundBlock& other, double tol) const;
    int isHitByAxisRay(const NmVector& p, double tol) const;

private:
    // The edge array: count vectors of dimension n from coordinate rows; null when refused.
    static NmVector* makeEdges(int count, int n, const double* const* rows);
    static NmVector* copyEdges(int count, const NmVector* from);
    static void releaseEdges(NmVector* array, int count);
    // Installs the new state: the corners, and the edge array of count vectors (taken over, also
    // on failure). 0 when refused, the block then unchanged except in the case the source names.
    int install(const NmVector& newLo, const NmVector& newHi, int count, NmVector* array);
    // The tableau tests of parallelepipeds, with the simplex's three answers
    // (NmMatrix::kSimplexFeasible when they share a point, kSimplexInfeasible when they provably
    // do not, kSimplexUndecided when that cannot be told).
    int sharesPointWith(const NmBoundBlock& other, double tol) const;
    int holdsPoint(const NmVector& p, double tol) const;
    // The block of setPrincipal from the candidate axes (the columns of S) onwards.
    int principalAxes(const NmPointList& samples, int n, int first, int last, int k, double h,
                      double margin, const NmMatrix& S, const NmVector& values, bool decomposed,
                      const NmVector& c, int* loNode, int* hiNode, int* spread, int* axis);
    // This box as a parallelepiped: one edge (extent_i) unit_i per coordinate whose extent
    // exceeds minExtent (every coordinate when minExtent is negative), in coordinate order.
    int toParallelepiped(NmBoundBlock& out, double minExtent) const;

    NmVector lo;
    NmVector hi;
    int m;
    NmVector* edges;
};

#endif
