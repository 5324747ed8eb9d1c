#ifndef NM_POINT_LIST_H
#define NM_POINT_LIST_H

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuAllocated.h"

// A growable list of samples of fixed dimension, linked as a singly linked chain so that a sample
// can be inserted between two others without moving any data. Node 0 is the head of the chain;
// the chain order departs from the index order once nodes are inserted in the middle. Users read
// the fields directly and steer insertions by moving current.
//
// The all-empty state (capacity 0, no arrays) is a valid list: the first insert sets it up. A
// refused allocation leaves the list as it was and is reported by a 0 result.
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
    // Appends a node holding the first dim coordinates of v and links it in after current; the
    // new node becomes current (and last when it follows the last). 0 (list unchanged) when v is
    // shorter than dim, current is not a node in use, or the growth is refused.
    int insert(const NmVector& v);
    // The node halfway along the chain from first to last; -1 when either is not a node in use or
    // lastNode cannot be reached from first.
    int middle(int first, int lastNode) const;
    // Adds v (dim coordinates at least) to every node in use; 0 (unchanged) when v is too short.
    int translateBy(const NmVector& v);
    // Replaces every node x by M x; the dimension becomes M's row count. 0 (unchanged) when M's
    // column count differs from dim or the new storage is refused.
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
