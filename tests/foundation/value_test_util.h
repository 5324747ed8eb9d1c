/*
 * Comparison and construction helpers for the value-type tests. The near overloads flatten points,
 * vectors and matrices into plain arrays and pass them to nearTuple, whose assertion result names
 * the first component out of tolerance, so they are meant to be wrapped in EXPECT_TRUE. matrix2
 * and matrix3 build matrices from literal rows, and the allFinite overloads scan the entries of a
 * matrix. ContextGuard stands apart: it holds copies of two ZuContext statics for the length of a
 * scope.
 */
#ifndef ZU_TEST_FOUNDATION_VALUE_TEST_UTIL_H
#define ZU_TEST_FOUNDATION_VALUE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>

#include "ZuContext.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "support/TestConstants.h"

namespace zutest {

inline testing::AssertionResult nearTuple(const double* a, const double* b, int n, double eps) {
    // The negated <= makes a NaN on either side fail, since comparisons with NaN are false. An eps
    // of 0 asks for equality, under which 0.0 and -0.0 still match. Two equal infinities fail,
    // because their difference is NaN.
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(a[i] - b[i]) <= eps)) {
            testing::AssertionResult r = testing::AssertionFailure();
            r << "component " << i << ": " << a[i] << " vs " << b[i] << " (eps " << eps << ")";
            return r;
        }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult near(const ZuPoint2d& a, const ZuPoint2d& b, double eps = 1e-12) {
    const double u[2] = {a.x, a.y}, v[2] = {b.x, b.y};
    return nearTuple(u, v, 2, eps);
}
inline testing::AssertionResult near(const ZuVector2d& a, const ZuVector2d& b, double eps = 1e-12) {
    const double u[2] = {a.x, a.y}, v[2] = {b.x, b.y};
    return nearTuple(u, v, 2, eps);
}
inline testing::AssertionResult near(const ZuPoint3d& a, const ZuPoint3d& b, double eps = 1e-12) {
    const double u[3] = {a.x, a.y, a.z}, v[3] = {b.x, b.y, b.z};
    return nearTuple(u, v, 3, eps);
}
inline testing::AssertionResult near(const ZuVector3d& a, const ZuVector3d& b, double eps = 1e-12) {
    const double u[3] = {a.x, a.y, a.z}, v[3] = {b.x, b.y, b.z};
    return nearTuple(u, v, 3, eps);
}
// Every entry, the projective row included.
inline testing::AssertionResult near(const ZuMatrix2d& a, const ZuMatrix2d& b, double eps = 1e-12) {
    double u[9], v[9];
    for (unsigned int i = 0; i < 9; ++i) {
        // Row-major order: component 5 in a failure message is row 1, column 2.
        u[i] = a(i / 3, i % 3);
        v[i] = b(i / 3, i % 3);
    }
    return nearTuple(u, v, 9, eps);
}
inline testing::AssertionResult near(const ZuMatrix3d& a, const ZuMatrix3d& b, double eps = 1e-12) {
    double u[16], v[16];
    for (unsigned int i = 0; i < 16; ++i) {
        u[i] = a(i / 4, i % 4);
        v[i] = b(i / 4, i % 4);
    }
    return nearTuple(u, v, 16, eps);
}

// Rows left short in the literal are filled with zeros; rows too long do not compile.
inline ZuMatrix3d matrix3(const double (&e)[4][4]) {
    ZuMatrix3d m;
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < 4; ++j)
            m(i, j) = e[i][j];
    return m;
}
inline ZuMatrix2d matrix2(const double (&e)[3][3]) {
    ZuMatrix2d m;
    for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int j = 0; j < 3; ++j)
            m(i, j) = e[i][j];
    return m;
}

inline bool allFinite(const ZuMatrix3d& m) {
    for (unsigned int i = 0; i < 16; ++i)
        if (!std::isfinite(m(i / 4, i % 4)))
            return false;
    return true;
}
inline bool allFinite(const ZuMatrix2d& m) {
    for (unsigned int i = 0; i < 9; ++i)
        if (!std::isfinite(m(i / 3, i % 3)))
            return false;
    return true;
}

// Restores the process-wide default tolerance and orthogonal-vector hook on scope exit.
class ContextGuard {
public:
    // The values are captured here, so the guard must be declared before the test changes either
    // static.
    ContextGuard() : mTol(ZuContext::gTol), mOrtho(ZuContext::gOrthoVector) {}
    ~ContextGuard() {
        ZuContext::gTol = mTol;
        ZuContext::gOrthoVector = mOrtho;
    }
    // A copy would write the saved values back a second time, at the end of another scope.
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;

private:
    ZuTol mTol;
    ZuContext::OrthoVectorFunc mOrtho;
};

} // namespace zutest

#endif
