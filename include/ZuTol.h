#ifndef ZU_TOL_H
#define ZU_TOL_H

#include "ZuExport.h"

// Two tolerances: equalPoint for comparing points, equalVector for vectors, matrix columns and
// scale factors. With the relative flag, which only ZuTolA sets, both grow with the magnitude of
// the coordinates being compared.
class ZU_EXPORT ZuTol {
public:
    constexpr ZuTol() noexcept : mEqualPoint(1e-10), mEqualVector(1e-12), mRelative(0) {}

    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double val) { mEqualPoint = val; }
    void setEqualVector(double val) { mEqualVector = val; }

    ZuTol& operator=(const ZuTol& src) = default;
    ZuTol(const ZuTol& src) = default;

protected:
    constexpr explicit ZuTol(int relative) noexcept
        : mEqualPoint(1e-10), mEqualVector(1e-12), mRelative(relative) {}

    double mEqualPoint;
    double mEqualVector;
    int mRelative;

private:
    // The comparison rule for two coordinate tuples of n doubles: |a - b|^2 <= e^2, where e is t,
    // or t times the largest of 1 and every |coordinate| of both when relative. NaN never passes.
    bool isWithin(double t, const double* a, const double* b, int n) const {
        double e = t;
        if (mRelative) {
            double m = 1.0;
            for (int i = 0; i < n; ++i) {
                double aa = a[i] < 0 ? -a[i] : a[i];
                double bb = b[i] < 0 ? -b[i] : b[i];
                if (aa > m)
                    m = aa;
                if (bb > m)
                    m = bb;
            }
            e = t * m;
        }
        double d2 = 0.0;
        for (int i = 0; i < n; ++i) {
            double d = a[i] - b[i];
            d2 += d * d;
        }
        return d2 <= e * e;
    }
    bool pointsEqual(const double* a, const double* b, int n) const {
        return isWithin(mEqualPoint, a, b, n);
    }
    bool vectorsEqual(const double* a, const double* b, int n) const {
        return isWithin(mEqualVector, a, b, n);
    }

    // The value types compare through the rule above; nothing else may see the flag.
    friend class ZuPoint2d;
    friend class ZuPoint3d;
    friend class ZuVector2d;
    friend class ZuVector3d;
    friend class ZuMatrix2d;
    friend class ZuMatrix3d;
    friend class ZuScale2d;
    friend class ZuScale3d;
    friend class ZuTolA;
};

#endif
