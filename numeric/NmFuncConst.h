#ifndef NM_FUNC_CONST_H
#define NM_FUNC_CONST_H

// Constants and sign tests shared by the root finders, minimisers and integrators of the function
// objects.
namespace nmfunc {

// The golden weights as the library has always stored them (not the exact ratio).
const double kGoldenLong = 0.618034;
const double kGoldenShort = 0.381966;
// 2^-52, the double-precision machine epsilon.
const double kEps = 2.220446049250313e-16;
// Absolute bracket width at which the weighted bisection stops (1000 eps).
const double kRootWidth = 2.220446049250313e-13;
// Iteration cap of the Newton loops.
const int kNewtonCap = 66;
// Iteration cap of the one-dimensional minimisers.
const int kMinimiserCap = 44;
// Backstop for the weighted bisection: far above the ~1600 passes that shrink the widest finite
// bracket to the stopping width.
const int kRootPassCap = 4096;
// Doublings of the confirmation window: enough to grow from the smallest double to the largest.
const int kWindowCap = 2200;

// Strict sign tests that neither overflow nor underflow as a product would.
inline bool oppositeSigns(double u, double v) {
    return (u < 0.0 && v > 0.0) || (u > 0.0 && v < 0.0);
}

inline bool sameStrictSign(double u, double v) {
    return (u > 0.0 && v > 0.0) || (u < 0.0 && v < 0.0);
}

} // namespace nmfunc

#endif
