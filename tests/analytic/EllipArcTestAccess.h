/*
 * Forwards static calls to the arc's private steps and reads its stored parameter bounds, so that
 * tests can check each step alone. It holds no state, and it compiles only while ZuImpEllipArc3d
 * grants it access.
 */
#ifndef ZU_TEST_ELLIPARCTESTACCESS_H
#define ZU_TEST_ELLIPARCTESTACCESS_H

#include "ZuImpEllipArc3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"

class ZuImpPointOnCurve3d;
class ZuMatrix3d;

// The private steps of the arc, as its own operations reach them; one definition for every
// test file of the arc.
struct ZuEllipArcTestAccess {
    static double adjust(double x) { return ZuImpEllipArc3d::adjustParam(x); }
    // normalizeParam changes its argument in place; t is a by-value copy, so the caller's variable
    // stays untouched and the result is returned.
    static double normalized(const ZuImpEllipArc3d& a, double t) {
        a.normalizeParam(t);
        return t;
    }
    static void normalizeAngles(ZuImpEllipArc3d& a) { a.normalizeAngles(); }
    static int within(const ZuImpEllipArc3d& a, const ZuPoint3d& p, const ZuTol& tol) {
        return a.isWithinBounds(p, tol);
    }
    static void evaluate(const ZuImpEllipArc3d& a, int order, ZuPointOnCurve3dData& d) {
        a.evaluate(order, d, 0);
    }
    static double s(const ZuImpEllipArc3d& a) { return a.mStartParam; }
    static double e(const ZuImpEllipArc3d& a) { return a.mEndParam; }
    static int reverseMap(const ZuImpEllipArc3d& a, const ZuPoint3d& q, const ZuMatrix3d& m,
                          ZuImpPointOnCurve3d& p, const ZuTol& tol) {
        return a.reverseMap(q, m, p, tol);
    }
};

#endif
