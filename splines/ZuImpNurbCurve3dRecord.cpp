// The NURBS record dump: one binary record of the definition appended to a file.

#include "ZuImpNurbCurve3d.h"
#include "platform/ZuRecordFile.h"

void ZuImpNurbCurve3d::record(const wchar_t* path) const {
    if (!path)
        return;
    const int k = mKnots.length();
    const int n = mControlPoints.length();
    double period = 0.0;
    const int periodic = isPeriodic(period, 0) ? 1 : 0;
    // Weights are written only when there is one per point: a reader takes the rational flag
    // as the promise of them.
    const int rational = (mFlags & kSplineRational) && mWeights.length() == n ? 1 : 0;
    ZuRecordFile out;
    out.putInt32(degree());
    out.putInt32(periodic);
    if (periodic)
        out.putDouble(period);
    out.putInt32(k);
    for (int i = 0; i < k; ++i)
        out.putDouble(mKnots[i]);
    out.putInt32(rational);
    out.putInt32(n);
    for (int i = 0; i < n; ++i) {
        const ZuPoint3d& p = mControlPoints[i];
        out.putDouble(p.x);
        out.putDouble(p.y);
        out.putDouble(p.z);
        if (rational)
            out.putDouble(mWeights[i]);
    }
    out.appendTo(path);
}
