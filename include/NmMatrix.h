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

    // LU decompositions and linear solves, in place: the factors overwrite this matrix, so
    // decompose a copy to keep the original. Zero, infinite and NaN pivots fail every
    // decomposition, whatever tol says. A substitution does nothing unless the matrix is square
    // and non-empty and b and perm match its order, perm holding valid row indices.

    // Crout form: the upper factor has the unit diagonal. 0 with the matrix as it was when it is
    // not square or is empty, perm is not of size n, or a row has no entry larger than 1e-12 in
    // magnitude; 0 with the matrix half decomposed at a zero pivot.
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
    // Through decomposeLU(perm, tol), whose factors stay in this matrix (partly, on failure); 0
    // for a matrix that is not square or does not decompose.
    double determinant(double tol);
    // Replaced by the inverse; unchanged when the matrix cannot be decomposed (there is no
    // result to say so: callers that must know use determinant or invertLUs).
    NmMatrix& invert(double tol);
    // Replaced by the inverse with ok = true; ok = false and unchanged when it cannot be inverted.
    NmMatrix& invertLUs(double tol, bool& ok);
    // Solves a symmetric positive definite system by Cholesky: the upper triangle is read and
    // the factor written over the diagonal and the lower triangle. 0 with b the solution;
    // j + 1, b untouched, when the pivot of column j is not above tol (nor above 0); 1 when
    // the matrix is not of size b.dim() square.
    int symmetricLU(NmVector& b, double tol);
    // 1 when solved, b replaced by the solution: square systems directly (the matrix keeps the
    // factors), wider ones in the minimum-norm sense, taller ones in the least-squares sense
    // (the matrix unchanged). 0 otherwise, b unchanged.
    int solve(NmVector& b, double tol);

    // Eigenvalues and unit eigenvectors of this symmetric matrix, of which only the diagonal and
    // the lower triangle are read. 1: values holds them unsorted, and column k of the matrix is
    // the vector of values[k]. 0, both overwritten, when one eigenvalue takes more than 66 QL
    // steps or is not finite; 0, both as they were, for a matrix that is not square or when the
    // scratch vector is refused.
    int eigensystem(NmVector& values);

    // Simplex steps on this tableau. Row i gives its basic variable as b[i] - sum_j (i, j) x_j, the
    // x_j being the column variables, all zero at the current vertex. Kinds: 0 for a variable
    // that has to vanish, 1 and 3 for a non-negative one, 2 for one taken out of play. The
    // eight-argument forms carry the objective w = z - sum_j c[j] x_j as well. Answers:
    // kSimplexFeasible (for optimal: an optimum reached); kSimplexInfeasible when nothing
    // satisfies the rows (for optimal also: w has no bound); kSimplexUndecided when the exchange
    // budget runs out, the tableau's sizes disagree or an entry or tol is NaN. Undecided proves
    // nothing about feasibility.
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
    // Nothing changes when b has not as many elements as the matrix has rows, when the tolerance
    // is negative or not a number, or when an allocation is refused. Entries anywhere in the
    // double range are solved for: the normal matrices are formed of the matrix scaled by a power
    // of two, eigenvalues judged against tol as the unscaled ones would be.
    void force(NmVector& b, double tol);

private:
    int isUpperTriangular() const;
    // The symmetric matrix of the scalar products of a's rows (ofRows) or columns; false when g
    // cannot be allocated.
    static bool gramOf(const NmMatrix& a, bool ofRows, NmMatrix& g);
    void band(NmVector& d, NmVector& e);
    int eigen(NmVector& d, NmVector& e);
    // force on a square matrix that stands for 2^exponent times itself: b receives y and
    // exponent the power of two by which y is scaled to the solution. False (nothing changed)
    // when an allocation is refused.
    bool forceSquare(NmVector& b, double tol, int& exponent);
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
