/*
 * Implements a run-time sized vector of doubles and a plain array of ints. A vector of up to
 * kInline elements lives in store inside the object; a longer one lives in a block from
 * ZuContext's allocation hooks, and n alone tells which of the two e points at. Operators that
 * return a new vector copy the left operand and apply the in-place form. A refused allocation
 * shows only in the length: a constructor ends at 0, a reset or resize keeps the old contents.
 */
#include "NmVector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ZuContext.h"

double* NmVector::allocate(int count) {
    // count > kInline here; refuse sizes whose byte count would not fit.
    if (static_cast<std::size_t>(count) > SIZE_MAX / sizeof(double))
        return nullptr;
    return static_cast<double*>(ZuContext::gAllocMem(sizeof(double) * count));
}

void NmVector::release(double* block) {
    if (block)
        ZuContext::gFreeMem(block);
}

// Points e at storage for dim elements but fills none of them and releases nothing, so a caller
// that owns a heap block must release it first. Afterwards n is dim, or n is 0 with e null; a
// refused allocation gives the latter.
void NmVector::attach(int dim) {
    if (dim <= 0) {
        n = 0;
        e = nullptr;
    } else if (dim <= kInline) {
        n = dim;
        e = store;
    } else {
        e = allocate(dim);
        n = e ? dim : 0;
    }
}

NmVector::NmVector(int dim) : n(0), e(nullptr), store{0.0, 0.0, 0.0, 0.0} {
    attach(dim);
    // The loop runs to n, not dim, so a refused allocation, which leaves n at 0, writes nothing
    // through the null e.
    for (int i = 0; i < n; ++i)
        e[i] = 0.0;
}

NmVector::NmVector(int dim, double value) : n(0), e(nullptr), store{0.0, 0.0, 0.0, 0.0} {
    attach(dim);
    for (int i = 0; i < n; ++i)
        e[i] = value;
}

NmVector::NmVector(int dim, const double* values) : n(0), e(nullptr), store{0.0, 0.0, 0.0, 0.0} {
    attach(dim);
    for (int i = 0; i < n; ++i)
        e[i] = values[i];
}

NmVector::NmVector(const NmVector& v) : n(0), e(nullptr), store{0.0, 0.0, 0.0, 0.0} {
    attach(v.n);
    for (int i = 0; i < n; ++i)
        e[i] = v.e[i];
}

NmVector& NmVector::reset(int dim) {
    if (dim > kInline && dim != n) {
        // Take the new array before giving up the old one (or clearing the inline elements):
        // a refused allocation leaves the vector as it was.
        double* block = allocate(dim);
        if (!block)
            return *this;
        if (n > kInline)
            release(e);
        store[0] = store[1] = store[2] = store[3] = 0.0;
        n = dim;
        e = block;
        for (int i = 0; i < n; ++i)
            e[i] = 0.0;
        return *this;
    }
    // Left here are sizes that fit inline and a heap vector's current size. Clearing store first
    // makes the inline elements zero, because attach does not fill them.
    store[0] = store[1] = store[2] = store[3] = 0.0;
    if (dim == n || (dim <= 0 && n == 0))
        return *this;
    if (n > kInline)
        release(e);
    attach(dim);
    return *this;
}

NmVector& NmVector::reset(int dim, double value) {
    reset(dim);
    // A refusal leaves n at its old value, which differs from dim, so this test keeps the fill
    // from overwriting the old elements.
    if (n == (dim < 0 ? 0 : dim))
        for (int i = 0; i < n; ++i)
            e[i] = value;
    return *this;
}

NmVector& NmVector::reset(int dim, const double* values) {
    if (dim <= 0) {
        reset(dim);
        return *this;
    }
    // values may point into this vector's own storage: copy them aside first when they do.
    const bool aliased = values >= store && values < store + kInline;
    if (aliased || (n > kInline && values >= e && values < e + n)) {
        // reset(dim) would clear store or free the block before the values were read. If the copy
        // cannot be made, this vector stays untouched.
        NmVector copy(dim, values);
        if (copy.n != dim)
            return *this;
        return reset(copy);
    }
    reset(dim);
    if (n == dim)
        for (int i = 0; i < n; ++i)
            e[i] = values[i];
    return *this;
}

NmVector& NmVector::reset(const NmVector& v) {
    // Without this, reset(v.n) would zero an inline vector's elements before copying them onto
    // themselves.
    if (&v == this)
        return *this;
    reset(v.n);
    if (n == v.n)
        for (int i = 0; i < n; ++i)
            e[i] = v.e[i];
    return *this;
}

// Fills without changing the length. The argument type picks the overload: reset(2) makes the
// length 2, reset(2.0) sets the present elements to 2.0.
NmVector& NmVector::reset(double x) {
    for (int i = 0; i < n; ++i)
        e[i] = x;
    return *this;
}

NmVector& NmVector::resize(int dim) {
    if (dim < 0)
        dim = 0;
    if (dim == n)
        return *this;
    // The order matters: take the new storage, copy the kept elements, release the old block, and
    // only then change n, since the release test needs the old one. Shrinking a heap vector to 2
    // elements copies two doubles into store and then frees the block.
    double* target = nullptr;
    if (dim > kInline) {
        target = allocate(dim);
        if (!target)
            return *this;
    } else if (dim > 0) {
        target = store;
    }
    const int keep = n < dim ? n : dim;
    if (target != e && keep > 0)
        std::memmove(target, e, sizeof(double) * keep);
    if (n > kInline)
        release(e);
    e = target;
    n = dim;
    return *this;
}

NmVector& NmVector::negate() {
    for (int i = 0; i < n; ++i)
        e[i] = -e[i];
    return *this;
}

NmVector NmVector::operator+(const NmVector& v) const {
    NmVector r(*this);
    r += v;
    return r;
}

NmVector NmVector::operator-(const NmVector& v) const {
    NmVector r(*this);
    r -= v;
    return r;
}

NmVector NmVector::operator-() const {
    NmVector r(*this);
    r.negate();
    return r;
}

NmVector NmVector::operator*(double s) const {
    NmVector r(*this);
    r *= s;
    return r;
}

NmVector NmVector::operator/(double s) const {
    NmVector r(*this);
    r /= s;
    return r;
}

// v must have at least n elements, as its length is not checked; further ones are ignored.
NmVector& NmVector::operator+=(const NmVector& v) {
    for (int i = 0; i < n; ++i)
        e[i] += v.e[i];
    return *this;
}

NmVector& NmVector::operator-=(const NmVector& v) {
    for (int i = 0; i < n; ++i)
        e[i] -= v.e[i];
    return *this;
}

NmVector& NmVector::operator*=(double s) {
    for (int i = 0; i < n; ++i)
        e[i] *= s;
    return *this;
}

NmVector& NmVector::operator/=(double s) {
    for (int i = 0; i < n; ++i)
        e[i] /= s;
    return *this;
}

double NmVector::operator*(const NmVector& v) const {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += e[i] * v.e[i];
    return sum;
}

NmVector NmVector::coord(double (*f)(double)) const {
    NmVector r(*this);
    r.coordSet(f);
    return r;
}

NmVector& NmVector::coordSet(double (*f)(double)) {
    for (int i = 0; i < n; ++i)
        e[i] = f(e[i]);
    return *this;
}

namespace {
const double kEqualTol = 1e-12; // absolute, by definition of vector equality

// A difference of 5e-13 counts as equal and 2e-12 does not, whatever the size of the operands. A
// NaN is near nothing.
inline bool near(double a, double b) {
    double d = a - b;
    return (d < 0 ? -d : d) <= kEqualTol;
}
} // namespace

int NmVector::operator==(const NmVector& v) const {
    for (int i = 0; i < n; ++i)
        if (!near(e[i], v.e[i]))
            return 0;
    return 1;
}

int NmVector::operator!=(const NmVector& v) const {
    return operator==(v) ? 0 : 1;
}

// The ordering operators hold only if every element pair satisfies them, so they form no total
// order: for (1, 3) and (2, 2), all of <, <=, > and >= return 0. An empty left operand gives 1.
int NmVector::operator<(const NmVector& v) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] < v.e[i]))
            return 0;
    return 1;
}

int NmVector::operator<=(const NmVector& v) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] <= v.e[i]))
            return 0;
    return 1;
}

int NmVector::operator>(const NmVector& v) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] > v.e[i]))
            return 0;
    return 1;
}

int NmVector::operator>=(const NmVector& v) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] >= v.e[i]))
            return 0;
    return 1;
}

int NmVector::operator==(double x) const {
    for (int i = 0; i < n; ++i)
        if (!near(e[i], x))
            return 0;
    return 1;
}

int NmVector::operator!=(double x) const {
    return operator==(x) ? 0 : 1;
}

int NmVector::operator<(double x) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] < x))
            return 0;
    return 1;
}

int NmVector::operator<=(double x) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] <= x))
            return 0;
    return 1;
}

int NmVector::operator>(double x) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] > x))
            return 0;
    return 1;
}

int NmVector::operator>=(double x) const {
    for (int i = 0; i < n; ++i)
        if (!(e[i] >= x))
            return 0;
    return 1;
}

double NmVector::vecMax() const {
    if (n <= 0)
        return 0.0;
    double m = e[0];
    for (int i = 1; i < n; ++i)
        if (e[i] > m)
            m = e[i];
    return m;
}

double NmVector::vecMin() const {
    if (n <= 0)
        return 0.0;
    double m = e[0];
    for (int i = 1; i < n; ++i)
        if (e[i] < m)
            m = e[i];
    return m;
}

// Largest absolute value: (-5, 3) gives 5, where vecMax gives 3.
double NmVector::vecAbs() const {
    if (n <= 0)
        return 0.0;
    double m = e[0] < 0 ? -e[0] : e[0];
    for (int i = 1; i < n; ++i) {
        double a = e[i] < 0 ? -e[i] : e[i];
        if (a > m)
            m = a;
    }
    return m;
}

NmIntVec::NmIntVec(int count) : n(0), entries(nullptr) {
    reset(count < 0 ? 0 : count);
    // reset(0) on a fresh object allocates nothing, so a one-int block is taken here while n stays
    // 0. A negative count leaves entries null.
    if (!entries && n == 0 && count >= 0) {
        // The entry array exists after construction even for no entries.
        entries = static_cast<int*>(ZuContext::gAllocMem(sizeof(int)));
    }
}

NmIntVec::NmIntVec(int count, int value) : NmIntVec(count) {
    for (int i = 0; i < n; ++i)
        entries[i] = value;
}

NmIntVec::~NmIntVec() {
    if (entries)
        ZuContext::gFreeMem(entries);
}

// An unchanged count reuses the block and only zeroes it. Going down to 0 frees the block and
// leaves entries null; a refused allocation keeps the old entries and count.
NmIntVec& NmIntVec::reset(int count) {
    if (count < 0)
        count = 0;
    if (count != n || (count > 0 && !entries)) {
        int* block = nullptr;
        if (count > 0) {
            if (static_cast<std::size_t>(count) > SIZE_MAX / sizeof(int))
                return *this;
            block = static_cast<int*>(ZuContext::gAllocMem(sizeof(int) * count));
            if (!block)
                return *this;
        }
        if (entries)
            ZuContext::gFreeMem(entries);
        entries = block;
        n = count;
    }
    for (int i = 0; i < n; ++i)
        entries[i] = 0;
    return *this;
}
