#ifndef ZU_TEST_BRUTEINTERSECT_H
#define ZU_TEST_BRUTEINTERSECT_H

// The meetings of two curves in the XY plane found without the library's search: both curves are
// sampled densely into polylines (through the curves' own evalPoint, with their breaks among the
// samples), every crossing of the two polylines is polished by Newton's method on the curves, and
// the roots are merged. An oracle for the intersection tests.

#include <vector>

#include "ZuPoint3d.h"

class ZuImpCurve3d;

namespace zutest {

struct BruteRange {
    const ZuImpCurve3d* curve;
    double lo, hi;
    std::vector<double> breaks; // parameters that must be samples (corners, joints)
};

struct BruteMeeting {
    double t1, t2;
    ZuPoint3d point;
    double angle; // between the tangent lines, in [0, pi / 2]
};

// Crossings of the two curves over their ranges with n samples each (plus the breaks); a root
// is kept when Newton brings both curves within 1e-11 of each other inside the ranges.
std::vector<BruteMeeting> bruteIntersections(const BruteRange& a, const BruteRange& b, int n);

// The angle between the tangent lines of the two curves at t1 and t2.
double meetingAngle(const ZuImpCurve3d& a, double t1, const ZuImpCurve3d& b, double t2);

} // namespace zutest

#endif
