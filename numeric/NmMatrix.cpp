/*
 * Keeps a dense matrix of doubles in one heap block that each object owns, and implements its
 * resizing, copying, transposition and arithmetic. A change of shape goes either through
 * replaceStorage or through a swap of blocks with a temporary, whose destructor then frees the old
 * one. A refused allocation is not reported: the matrix keeps its former shape and entries, so
 * code that needs a given size compares the dimensions afterwards, as the products and transpose
 * do here.
 */
#include "NmMatrix.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ZuContext.h"

double* NmMatrix::allocate(int rows, int cols) {
    if (rows <= 0 || cols <= 0)
        return nullptr;
    // The limit is tested by division, so the test itself cannot overflow; c is at least 1 here.
    // For 50000 x 50000, INT32_MAX / 50000 is 42949, less than r, and the size is refused.
    const std::size_t r = static_cast<std::size_t>(rows), c = static_cast<std::size_t>(cols);
    // Refuse sizes whose entry count overflows an int index or whose byte count overflows.
    if (r > static_cast<std::size_t>(INT32_MAX) / c || r * c > SIZE_MAX / sizeof(double))
        return nullptr;
    return static_cast<double*>(ZuContext::gAllocMem(sizeof(double) * r * c));
}

// An empty shape counts as success: 3 x 0 gets a null block and still records its 3 rows. Entries
// of the new block are not set here; the callers fill them.
bool NmMatrix::replaceStorage(int rows, int cols) {
    double* block = nullptr;
    if (rows > 0 && cols > 0) {
        block = allocate(rows, cols);
        if (!block)
            return false;
    }
    // The old block goes only once the new one is in hand, so a refusal leaves the matrix intact.
    if (mEntries)
        ZuContext::gFreeMem(mEntries);
    mEntries = block;
    mRows = rows;
    mCols = cols;
    return true;
}

NmMatrix::NmMatrix(int n) : NmMatrix(n, n) {}

// The members must be zeroed before reset, which compares against the old shape and frees any old
// block. If the allocation is refused, the matrix stays 0 x 0.
NmMatrix::NmMatrix(int rows, int cols) : mRows(0), mCols(0), mEntries(nullptr) {
    reset(rows, cols);
}

// The type of the second argument picks the constructor: (3, 1) makes a 3 x 1 zero matrix, (3,
// 1.0) the 3 x 3 identity.
NmMatrix::NmMatrix(int n, double d) : mRows(0), mCols(0), mEntries(nullptr) {
    reset(n, n);
    setDiagonal(d);
}

NmMatrix::NmMatrix(const NmVector& v) : mRows(0), mCols(0), mEntries(nullptr) {
    reset(v.dim(), v.dim());
    *this = v;
}

NmMatrix::NmMatrix(const NmMatrix& m) : mRows(0), mCols(0), mEntries(nullptr) {
    *this = m;
}

NmMatrix::~NmMatrix() {
    if (mEntries)
        ZuContext::gFreeMem(mEntries);
}

NmMatrix& NmMatrix::reset(int rows, int cols) {
    if (rows < 0)
        rows = 0;
    if (cols < 0)
        cols = 0;
    // The block is reused only for an identical shape; going from 3 x 4 to 2 x 6 reallocates
    // although both hold 12 entries.
    if (rows != mRows || cols != mCols) {
        if (!replaceStorage(rows, cols))
            return *this;
    }
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] = 0.0;
    return *this;
}

NmMatrix& NmMatrix::reset(int n) {
    return reset(n, n);
}

// Makes a plane rotation in the current size: the identity except in rows and columns i and j.
// Applied to a vector v, it turns component i into c v[i] - s v[j] and component j into s v[i] + c
// v[j]. An index outside the diagonal leaves the plain identity.
NmMatrix& NmMatrix::reset(int i, int j, double c, double s) {
    setDiagonal(1.0);
    const int n = mRows < mCols ? mRows : mCols;
    if (i < 0 || j < 0 || i >= n || j >= n)
        return *this;
    (*this)(i, i) = c;
    (*this)(j, j) = c;
    (*this)(i, j) = -s;
    (*this)(j, i) = s;
    return *this;
}

NmMatrix& NmMatrix::setDiagonal(double d) {
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] = 0.0;
    const int n = mRows < mCols ? mRows : mCols;
    for (int i = 0; i < n; ++i)
        (*this)(i, i) = d;
    return *this;
}

NmMatrix& NmMatrix::operator=(const NmMatrix& m) {
    if (&m == this)
        return *this;
    if (m.mRows != mRows || m.mCols != mCols) {
        if (!replaceStorage(m.mRows, m.mCols))
            return *this;
    }
    // Empty matrices have null blocks, which memcpy must not be given.
    if (mEntries && m.mEntries)
        std::memcpy(mEntries, m.mEntries, sizeof(double) * count());
    return *this;
}

// Fills the whole matrix, unlike setDiagonal, which clears everything off the diagonal.
NmMatrix& NmMatrix::operator=(double x) {
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] = x;
    return *this;
}

NmMatrix& NmMatrix::operator=(const NmVector& v) {
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] = 0.0;
    // Only as many diagonal entries as both the matrix and the vector have.
    int n = mRows < mCols ? mRows : mCols;
    if (v.dim() < n)
        n = v.dim();
    for (int i = 0; i < n; ++i)
        (*this)(i, i) = v[i];
    return *this;
}

NmVector NmMatrix::row(int i) const {
    NmVector r(mCols);
    if (r.dim() == mCols && i >= 0 && i < mRows)
        for (int j = 0; j < mCols; ++j)
            r[j] = (*this)(i, j);
    return r;
}

NmVector NmMatrix::column(int j) const {
    NmVector c(mRows);
    if (c.dim() == mRows && j >= 0 && j < mCols)
        for (int i = 0; i < mRows; ++i)
            c[i] = (*this)(i, j);
    return c;
}

// The result has one entry per row; in a 3 x 2 matrix only the first two are taken from the
// diagonal.
NmVector NmMatrix::diagonal() const {
    NmVector d(mRows);
    const int n = d.dim() < mCols ? d.dim() : mCols;
    for (int i = 0; i < n; ++i)
        d[i] = (*this)(i, i);
    return d;
}

// A wrong index or length leaves the matrix unchanged.
NmMatrix& NmMatrix::setRow(int i, const NmVector& v) {
    if (i < 0 || i >= mRows || v.dim() != mCols)
        return *this;
    for (int j = 0; j < mCols; ++j)
        (*this)(i, j) = v[j];
    return *this;
}

NmMatrix& NmMatrix::setColumn(int j, const NmVector& v) {
    if (j < 0 || j >= mCols || v.dim() != mRows)
        return *this;
    for (int i = 0; i < mRows; ++i)
        (*this)(i, j) = v[i];
    return *this;
}

NmMatrix transpose(const NmMatrix& m) {
    NmMatrix t(m.colDim(), m.rowDim());
    if (t.rowDim() != m.colDim() || t.colDim() != m.rowDim())
        return t;
    for (int i = 0; i < m.rowDim(); ++i)
        for (int j = 0; j < m.colDim(); ++j)
            t(j, i) = m(i, j);
    return t;
}

NmMatrix& NmMatrix::transpose() {
    if (mRows == mCols) {
        // Visiting only j < i swaps each pair once; a full sweep would swap everything back.
        for (int i = 0; i < mRows; ++i)
            for (int j = 0; j < i; ++j) {
                double tmp = (*this)(i, j);
                (*this)(i, j) = (*this)(j, i);
                (*this)(j, i) = tmp;
            }
        return *this;
    }
    // The :: is needed because the member of the same name hides the free function.
    NmMatrix t = ::transpose(*this);
    if (t.mRows == mCols && t.mCols == mRows) {
        // t takes over the old block with its old shape and frees it on return.
        double* block = t.mEntries;
        t.mEntries = mEntries;
        t.mRows = mRows;
        t.mCols = mCols;
        mEntries = block;
        const int r = mRows;
        mRows = mCols;
        mCols = r;
    }
    return *this;
}

NmMatrix NmMatrix::operator+(const NmMatrix& m) const {
    NmMatrix r(*this);
    r += m;
    return r;
}

NmMatrix NmMatrix::operator-(const NmMatrix& m) const {
    NmMatrix r(*this);
    r -= m;
    return r;
}

// Entries are paired by their position in the blocks, so m must have the same shape as this
// matrix.
NmMatrix& NmMatrix::operator+=(const NmMatrix& m) {
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] += m.mEntries[k];
    return *this;
}

NmMatrix& NmMatrix::operator-=(const NmMatrix& m) {
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] -= m.mEntries[k];
    return *this;
}

NmMatrix& NmMatrix::operator*=(double s) {
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] *= s;
    return *this;
}

NmMatrix& NmMatrix::operator/=(double s) {
    const int total = count();
    for (int k = 0; k < total; ++k)
        mEntries[k] /= s;
    return *this;
}

NmVector NmMatrix::operator*(const NmVector& v) const {
    NmVector r(mRows);
    if (r.dim() != mRows)
        return r;
    for (int i = 0; i < mRows; ++i) {
        double sum = 0.0;
        for (int j = 0; j < mCols; ++j)
            sum += (*this)(i, j) * v[j];
        r[i] = sum;
    }
    return r;
}

// Gives the transpose times v without forming the transpose; v needs mRows entries.
NmVector NmMatrix::transposeTimes(const NmVector& v) const {
    NmVector r(mCols);
    if (r.dim() != mCols)
        return r;
    for (int j = 0; j < mCols; ++j) {
        double sum = 0.0;
        for (int i = 0; i < mRows; ++i)
            sum += (*this)(i, j) * v[i];
        r[j] = sum;
    }
    return r;
}

// The column count here must equal b's row count: 2 x 3 times 3 x 4 gives 2 x 4, each entry a sum
// of three products.
NmMatrix NmMatrix::operator*(const NmMatrix& b) const {
    NmMatrix r(mRows, b.mCols);
    if (r.mRows != mRows || r.mCols != b.mCols)
        return r;
    for (int i = 0; i < mRows; ++i)
        for (int j = 0; j < b.mCols; ++j) {
            double sum = 0.0;
            for (int k = 0; k < mCols; ++k)
                sum += (*this)(i, k) * b(k, j);
            r(i, j) = sum;
        }
    return r;
}

NmMatrix& NmMatrix::operator*=(const NmMatrix& b) {
    // The product is formed aside and taken over whole, so b may be this matrix itself.
    NmMatrix product = (*this) * b;
    if (product.mRows != mRows || product.mCols != b.mCols || mEntries == nullptr)
        return *this;
    // The blocks trade places, so the product's destructor frees the old entries; the row count
    // stays the same.
    double* block = product.mEntries;
    product.mEntries = mEntries;
    product.mRows = mRows;
    product.mCols = mCols;
    mEntries = block;
    mCols = b.mCols;
    return *this;
}
