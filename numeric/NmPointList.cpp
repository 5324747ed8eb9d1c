/*
 * Keeps points of one dimension in a flat coordinate array, with a parallel array of node indices
 * that gives their order. New points go to the end of both arrays and are spliced into the order
 * by rewriting two links, so coordinates move only when the arrays grow. Insertion, reset and a
 * change of dimension all take new storage before giving up the old, so a refused allocation
 * leaves the list as it was. Translation and transformation run over the nodes by index, since
 * chain order does not matter to them.
 */
#include "numeric/NmPointList.h"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "ZuContext.h"

double* NmPointList::allocateCoords(int cap, int d) {
    if (cap <= 0 || d <= 0)
        return nullptr;
    const std::size_t c = static_cast<std::size_t>(cap), n = static_cast<std::size_t>(d);
    // Coordinate offsets are computed in long from int indices: refuse what they cannot address.
    if (c > static_cast<std::size_t>(INT_MAX) / n || c * n > SIZE_MAX / sizeof(double))
        return nullptr;
    double* values = static_cast<double*>(ZuContext::gAllocMem(sizeof(double) * c * n));
    if (values)
        for (std::size_t i = 0; i < c * n; ++i)
            values[i] = 0.0;
    return values;
}

bool NmPointList::allocateArrays(int cap, int d, int*& links, double*& values) {
    links = nullptr;
    values = nullptr;
    if (cap <= 0 || d < 0 || static_cast<std::size_t>(cap) > SIZE_MAX / sizeof(int))
        return false;
    // Dimension 0 is valid: the links are allocated and values stays null, which counts as
    // success.
    if (d > 0) {
        values = allocateCoords(cap, d);
        if (!values)
            return false;
    }
    links = static_cast<int*>(ZuContext::gAllocMem(sizeof(int) * static_cast<std::size_t>(cap)));
    if (!links) {
        // The coordinates were taken first, so they go back here; the caller then sees two null
        // pointers and owns nothing.
        releaseArrays(nullptr, values);
        values = nullptr;
        return false;
    }
    for (int i = 0; i < cap; ++i)
        links[i] = 0;
    return true;
}

void NmPointList::releaseArrays(int* links, double* values) {
    if (links)
        ZuContext::gFreeMem(links);
    if (values)
        ZuContext::gFreeMem(values);
}

NmPointList::NmPointList()
    : dim(0), next(nullptr), coords(nullptr), last(-1), current(-1), count(0), capacity(0) {}

NmPointList::NmPointList(int d)
    : dim(d < 0 ? 0 : d), next(nullptr), coords(nullptr), last(-1), current(-1), count(0),
      capacity(0) {
    // On failure capacity stays 0 and both arrays null. The first insert then tries again, with
    // the dimension of its vector rather than d.
    if (allocateArrays(kInitialCapacity, dim, next, coords))
        capacity = kInitialCapacity;
}

NmPointList::~NmPointList() {
    releaseArrays(next, coords);
}

int NmPointList::reset(int d) {
    if (d < 0)
        return 0;
    if (d != dim) {
        int* links;
        double* values;
        if (!allocateArrays(kInitialCapacity, d, links, values))
            return 0;
        releaseArrays(next, coords);
        next = links;
        coords = values;
        capacity = kInitialCapacity;
        dim = d;
    } else {
        // The same dimension keeps the arrays at whatever size they have grown to; only their
        // contents are cleared. With capacity 0 nothing is allocated here.
        for (int i = 0; i < capacity; ++i)
            next[i] = 0;
        const long total = static_cast<long>(capacity) * dim;
        for (long i = 0; i < total; ++i)
            coords[i] = 0.0;
    }
    last = -1;
    current = -1;
    count = 0;
    return 1;
}

int NmPointList::insert(const NmVector& v) {
    if (capacity == 0) {
        // Storage never set up (or refused before): take it now, for the dimension of v.
        int* links;
        double* values;
        if (!allocateArrays(kInitialCapacity, v.dim(), links, values))
            return 0;
        releaseArrays(next, coords);
        next = links;
        coords = values;
        capacity = kInitialCapacity;
        dim = v.dim();
        last = -1;
        current = -1;
        count = 0;
    }
    // A longer vector is accepted and its surplus entries are ignored.
    if (v.dim() < dim)
        return 0;
    // A cursor that names no node in use would link the chain to garbage.
    if (count > 0 && (current < 0 || current >= count))
        return 0;
    if (count == capacity) {
        // Doubling: n inserts copy fewer than n nodes in all.
        if (capacity == INT_MAX)
            return 0;
        const int grown = capacity > INT_MAX / 2 ? INT_MAX : 2 * capacity;
        int* links;
        double* values;
        if (!allocateArrays(grown, dim, links, values))
            return 0;
        // Links are indices, not pointers, so they stay valid when copied to the new array.
        for (int i = 0; i < count; ++i)
            links[i] = next[i];
        const long used = static_cast<long>(count) * dim;
        for (long i = 0; i < used; ++i)
            values[i] = coords[i];
        releaseArrays(next, coords);
        next = links;
        coords = values;
        capacity = grown;
    }
    const int node = count;
    // Taken only after any growth, because growing replaces coords.
    double* target = coords + static_cast<long>(node) * dim;
    for (int i = 0; i < dim; ++i)
        target[i] = v[i];
    if (count == 0) {
        // The links are zero-filled, and 0 would make node 0 its own successor, so the end mark
        // must be written.
        next[0] = -1;
        current = last = 0;
        count = 1;
        return 1;
    }
    // The new node must take over the old successor before current is redirected, or the rest of
    // the chain is lost. With chain 0, 1, 2 and current 0, node 3 gets next[3] = 1, then next[0] =
    // 3: the chain reads 0, 3, 1, 2 and last stays 2.
    next[node] = next[current];
    next[current] = node;
    if (current == last)
        last = node;
    current = node;
    ++count;
    return 1;
}

int NmPointList::middle(int first, int lastNode) const {
    if (first < 0 || first >= count || lastNode < 0 || lastNode >= count)
        return -1;
    // Count the run; a chain never has more than count nodes, which also stops a corrupted cycle.
    int b = 1;
    for (int node = first; node != lastNode;) {
        node = next[node];
        // A link of -1 ends the walk here too, as when lastNode comes before first in the chain.
        if (node < 0 || node >= count || ++b > count)
            return -1;
    }
    // For b = 4, h is 2 and one step leads to the second node; for b = 5, h is 3 and two steps
    // lead to the third. When first equals lastNode, b is 1 and first is returned. The links
    // followed were already checked by the counting walk.
    const int h = (b + 1) / 2;
    int node = first;
    for (int step = 1; step < h; ++step)
        node = next[node];
    return node;
}

int NmPointList::translateBy(const NmVector& v) {
    if (v.dim() < dim)
        return 0;
    // Slots from count on are left alone, since insert overwrites all dim coordinates of a slot it
    // takes.
    for (int i = 0; i < count; ++i) {
        double* x = coords + static_cast<long>(i) * dim;
        for (int j = 0; j < dim; ++j)
            x[j] += v[j];
    }
    return 1;
}

int NmPointList::transformBy(const NmMatrix& M) {
    const int rows = M.rowDim();
    if (M.colDim() != dim)
        return 0;
    if (rows == dim) {
        // In place: each product is formed aside first, since it reads the whole old node.
        enum { kStackRow = 16 };
        double stackRow[kStackRow];
        double* row = stackRow;
        if (dim > kStackRow) {
            row = static_cast<double*>(ZuContext::gAllocMem(sizeof(double) * dim));
            if (!row)
                return 0;
        }
        for (int i = 0; i < count; ++i) {
            double* x = coords + static_cast<long>(i) * dim;
            for (int r = 0; r < rows; ++r) {
                double sum = 0.0;
                for (int j = 0; j < dim; ++j)
                    sum += M(r, j) * x[j];
                row[r] = sum;
            }
            for (int r = 0; r < rows; ++r)
                x[r] = row[r];
        }
        if (row != stackRow)
            ZuContext::gFreeMem(row);
        return 1;
    }
    double* values = nullptr;
    if (capacity > 0 && rows > 0) {
        // Sized for capacity, not count, so that capacity still holds for the next insert, which
        // writes without allocating while count is below it.
        values = allocateCoords(capacity, rows);
        if (!values)
            return 0;
        for (int i = 0; i < count; ++i) {
            const double* x = coords + static_cast<long>(i) * dim;
            double* y = values + static_cast<long>(i) * rows;
            for (int r = 0; r < rows; ++r) {
                double sum = 0.0;
                for (int j = 0; j < dim; ++j)
                    sum += M(r, j) * x[j];
                y[r] = sum;
            }
        }
    }
    // Only the coordinates are replaced. The links do not depend on the dimension, so next, last
    // and current stay valid. With capacity 0 or no rows, coords becomes null and only dim carries
    // the new dimension.
    if (coords)
        ZuContext::gFreeMem(coords);
    coords = values;
    dim = rows;
    return 1;
}
