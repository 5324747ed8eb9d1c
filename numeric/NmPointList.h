#ifndef NM_POINT_LIST_H
#define NM_POINT_LIST_H

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuAllocated.h"

// Samples of one dimension, chained through next so that a sample goes in between two others
// without moving any coordinates. Node 0 heads the chain; after insertions in the middle, chain
// order and index order differ. The fields are public: callers read them and choose where the
// next sample goes by setting current.
//
// Capacity 0 with no arrays is a valid empty list; the first insert allocates, with the
// dimension of its vector. A refused allocation changes nothing and shows as a 0 result.
class NmPointList : public ZuAllocated {
public:
    // Room at the start; a full list doubles its room, so that insertion stays cheap however
    // many nodes it holds.
    enum { kInitialCapacity = 256 };

    // An empty list without storage; the first insert allocates it.
    NmPointList();
    // An empty list with room for 256 nodes of dimension dim (none when the allocation fails).
    explicit NmPointList(int dim);
    ~NmPointList();
    NmPointList(const NmPointList&) = delete;
    NmPointList& operator=(const NmPointList&) = delete;

    // Empties the list; for another dimension the arrays are taken again for 256 nodes. 0 (list
    // unchanged) for a negative dimension or a refused allocation.
    int reset(int dim);
    // Stores v[0 .. dim - 1] as a new node chained right after current, which then moves to it
    // (as does last, when current was last). 0, nothing changed, when v has fewer than dim
    // entries, current names no node in use, or the arrays cannot grow.
    int insert(const NmVector& v);
    // The node at the centre of the run first .. lastNode along the chain (of an even run, the
    // one before the centre); -1 when either end is no node in use or the chain from first never
    // reaches lastNode.
    int middle(int first, int lastNode) const;
    // Adds v (dim coordinates at least) to every node in use; 0 (unchanged) when v is too short.
    int translateBy(const NmVector& v);
    // Each node x becomes M x, so dim becomes M.rowDim(). 0, nothing changed, when M.colDim() is
    // not dim or storage for the new dimension is refused.
    int transformBy(const NmMatrix& M);

    int dim;        // coordinates per node
    int* next;      // per node: the following node in the chain, -1 at the end
    double* coords; // node i at coords[i * dim .. i * dim + dim - 1]
    int last;       // the node at the end of the chain, -1 when empty
    int current;    // the node after which the next insert links in, -1 when empty
    int count;      // nodes in use, indices 0 .. count - 1 in insertion order
    int capacity;   // nodes the arrays have room for

private:
    // A zero-filled coordinate array for cap nodes of dimension d; null when refused or empty.
    static double* allocateCoords(int cap, int d);
    // Arrays for cap nodes of dimension d, zero-filled; false (nothing taken) when refused.
    static bool allocateArrays(int cap, int d, int*& links, double*& values);
    static void releaseArrays(int* links, double* values);
};

#endif
