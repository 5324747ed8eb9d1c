#ifndef NM_MATRIX_H
#define NM_MATRIX_H

#include "NmVector.h"
#include "ZuExport.h"

// A dense rows x cols matrix of doubles stored row by row, its array taken from
// ZuContext::gAllocMem. When an allocation fails the matrix is left empty (0 x 0), or unchanged
// where it already had the right storage.
class ZU_EXPORT NmMatrix {
public:
    NmMatrix() : mRows(0), mCols(0), mEntries(nullptr) {}
    explicit NmMatrix(int n);
    NmMatrix(int rows, int cols);
    NmMatrix(int n, double d);
    explicit NmMatrix(const NmVector& v);
    NmMatrix(const NmMatrix& m);
    ~NmMatrix();

    int rowDim() const { return mRows; }
    int colDim() const { return mCols; }
    void dim(int& rows, int& cols) const {
        rows = mRows;
        cols = mCols;
    }
    double operator()(int i, int j) const { return mEntries[i * mCols + j]; }
    double& operator()(int i, int j) { return mEntries[i * mCols + j]; }

    NmMatrix& reset(int rows, int cols);
    NmMatrix& reset(int n);
    NmMatrix& reset(int i, int j, double c, double s);
    NmMatrix& setDiagonal(double d);
    NmMatrix& operator=(const NmMatrix& m);
    NmMatrix& operator=(double x);
    NmMatrix& operator=(const NmVector& v);

    NmVector row(int i) const;
    NmVector column(int j) const;
    NmVector diagonal() const;
    NmMatrix& setRow(int i, const NmVector& v);
    NmMatrix& setColumn(int j, const NmVector& v);

    NmMatrix& transpose();
    NmMatrix operator+(const NmMatrix& m) const;
    NmMatrix operator-(const NmMatrix& m) const;
    NmMatrix& operator+=(const NmMatrix& m);
    NmMatrix& operator-=(const NmMatrix& m);
    NmMatrix& operator*=(double s);
    NmMatrix& operator/=(double s);
    NmVector operator*(const NmVector& v) const;
    NmVector transposeTimes(const NmVector& v) const;
    NmMatrix operator*(const NmMatrix& b) const;
    NmMatrix& operator*=(const NmMatrix& b);

private:
    static double* allocate(int rows, int cols);
    // Replaces the array by one of rows x cols entries (contents undefined); false when the
    // allocation fails, leaving the matrix as it was.
    bool replaceStorage(int rows, int cols);
    int count() const { return mRows * mCols; }

    int mRows;
    int mCols;
    double* mEntries;
};

ZU_EXPORT NmMatrix transpose(const NmMatrix& m);

#endif
