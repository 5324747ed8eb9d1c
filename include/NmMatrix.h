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

    // LU decompositions and linear solves. They work in place: a successful decomposition leaves
    // its factors in this matrix, so a caller that needs the matrix afterwards decomposes a copy.
    // A pivot that is zero, infinite or not a number fails every decomposition, whatever the
    // tolerance. The substitution routines do nothing unless the matrix is square and non-empty,
    // b and perm have its order and perm holds row indices of it.

    // Crout form (unit upper factor); 0 when the matrix is not square or empty, perm has not n
    // entries or a row's largest absolute entry is at most 1e-12 (matrix unchanged in these
    // cases), or when a pivot is zero (matrix partly decomposed).
    int LUdecompose(NmIntVec& perm);
    void solveAfterLUdecompose(NmVector& b, const NmIntVec& perm) const;
    // Crout form; 0 when the matrix is not square or empty, or a pivot is below tol (the matrix
    // is then partly decomposed and perm is -1 from the failing column on).
    int decomposeLU(NmIntVec& perm, double tol);
    void solveLU(const NmIntVec& perm, NmVector& b) const;
    // Doolittle form (unit lower factor) with implicit row scaling; sign is the parity of the
    // interchanges. Made for the 4 x 4 inverse, valid for any order.
    int decomposeLUScaling(NmIntVec& perm, double& sign, double tol);
    void solveLUs(const NmIntVec& perm, NmVector& b) const;
    // 0 when the matrix is not square or the decomposition fails; the matrix keeps the factors.
    double determinant(double tol);
    // Replaced by the inverse; unchanged when the matrix cannot be decomposed (there is no
    // result to say so: callers that must know use determinant or invertLUs).
    NmMatrix& invert(double tol);
    // Replaced by the inverse with ok = true; ok = false and unchanged when it cannot be inverted.
    NmMatrix& invertLUs(double tol, bool& ok);
    // Cholesky solve of this symmetric matrix: 0 when solved (b replaced by the solution),
    // otherwise j + 1 for the first column j whose pivot is not above tol (b unchanged); 1 when
    // the matrix is not b.dim() x b.dim().
    int symmetricLU(NmVector& b, double tol);
    // 1 when solved, b replaced by the solution: square systems directly (the matrix keeps the
    // factors), wider ones in the minimum-norm sense, taller ones in the least-squares sense
    // (the matrix unchanged). 0 otherwise, b unchanged.
    int solve(NmVector& b, double tol);

    // Eigen-decomposition of this symmetric matrix (its diagonal and lower triangle are read):
    // 1 with the eigenvalues in values, unsorted, and the unit eigenvector of values[k] in column
    // k; 0 when an eigenvalue needs more than 66 iterations or is not finite, or the matrix is
    // not square (values and the matrix unchanged when it is not square or allocation fails).
    int eigensystem(NmVector& values);

    // Simplex on this tableau: row i reads (variable of row i) = b[i] - sum over j of
    // (i, j) (variable of column j), the column variables at zero. Kinds: 0 must be zero,
    // 1 and 3 nonnegative, 2 retired. The objective (eight-argument forms) reads
    // w = z - sum over j of c[j] (variable of column j). The results are kSimplexFeasible (or
    // optimal), kSimplexInfeasible when no solution exists (or w is unbounded, for optimal), and
    // kSimplexUndecided when the exchange budget is spent, the sizes of the tableau disagree or
    // an entry or tol is not a number: undecided is not a proof of infeasibility.
    enum { kSimplexUndecided = -1, kSimplexInfeasible = 0, kSimplexFeasible = 1 };
    int exequal(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
                NmIntVec& colKinds, NmIntVec& colLabels, double& z, double tol);
    int feasible(NmVector& b, NmIntVec& rowKinds, NmIntVec& colKinds, double tol);
    int feasible(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
                 NmIntVec& colKinds, NmIntVec& colLabels, double& z, double tol);
    int optimal(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
                NmIntVec& colKinds, NmIntVec& colLabels, double& z, double tol);

    // Minimum-norm least-squares solution of this matrix times x = b; b is replaced by x. A square
    // matrix keeps its LU factors, or, when it is singular, the eigenvectors of its normal matrix.
    // Nothing changes when b has not as many elements as the matrix has rows, or when an
    // allocation is refused.
    void force(NmVector& b, double tol);

private:
    int isUpperTriangular() const;
    // The symmetric matrix of the scalar products of a's rows (ofRows) or columns; false when g
    // cannot be allocated.
    static bool gramOf(const NmMatrix& a, bool ofRows, NmMatrix& g);
    void band(NmVector& d, NmVector& e);
    int eigen(NmVector& d, NmVector& e);
    // force on a square matrix; false (nothing changed) when an allocation is refused.
    bool forceSquare(NmVector& b, double tol);
    void pivot(NmVector& b, NmIntVec& rowKinds, NmIntVec& colKinds, int r, int s, double tol);
    void pivot(NmVector& b, NmIntVec& rowKinds, NmIntVec& rowLabels, NmVector& c,
               NmIntVec& colKinds, NmIntVec& colLabels, double& z, int r, int s, double tol);
    int exequal(NmVector& b, NmIntVec& rowKinds, NmIntVec& colKinds, double tol);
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
