#ifndef ZU_TEST_REGIONFIXTURES_H
#define ZU_TEST_REGIONFIXTURES_H

// Small builders for the composite and offset curve tests: heap segments and arcs, curve lists,
// and the chains whose lengths and areas have closed forms.

#include <initializer_list>

#include "WyArray.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace zutest {

const double kRegionPi = 3.14159265358979323846;

// The segment from p to q over [0, 1].
inline ZuImpLinearEnt3d* newSegment(const ZuPoint3d& p, const ZuPoint3d& q) {
    return new ZuImpLinearEnt3d(p, q, 1, 1);
}

// The circular arc about c of radius r from angle a to angle b, counter-clockwise in the plane
// with axes u and v (the XY plane by default).
inline ZuImpEllipArc3d* newArc(const ZuPoint3d& c, double r, double a, double b,
                               const ZuVector3d& u = ZuVector3d::kXAxis,
                               const ZuVector3d& v = ZuVector3d::kYAxis) {
    return new ZuImpEllipArc3d(c, u, v, r, r, a, b);
}

inline WyArray<void*> curveList(std::initializer_list<ZuImpCurve3d*> curves) {
    WyArray<void*> list;
    for (ZuImpCurve3d* c : curves)
        list.append(c);
    return list;
}

// Hands every curve of the list over to whoever links it: unlinked ones go at once.
inline void handOver(const WyArray<void*>& list) {
    for (int i = 0; i < list.length(); ++i)
        static_cast<ZuImpCurve3d*>(list[i])->deleteIfNotUsed();
}

// A composite over the curves that owns them.
inline ZuImpCompositeCurve3d* ownedComposite(std::initializer_list<ZuImpCurve3d*> curves,
                                             int explode = 1) {
    const WyArray<void*> list = curveList(curves);
    ZuImpCompositeCurve3d* c = new ZuImpCompositeCurve3d(list, explode);
    handOver(list);
    return c;
}

// The 2 x 2 square from the origin with its top side bulged out into a semicircle of radius 1,
// run counter-clockwise from (0, 0) along +x: length 6 + pi, area 4 + pi / 2.
inline ZuImpCompositeCurve3d* squareWithSemicircle() {
    return ownedComposite({newSegment(ZuPoint3d(0, 0, 0), ZuPoint3d(2, 0, 0)),
                           newSegment(ZuPoint3d(2, 0, 0), ZuPoint3d(2, 2, 0)),
                           newArc(ZuPoint3d(1, 2, 0), 1.0, 0.0, kRegionPi),
                           newSegment(ZuPoint3d(0, 2, 0), ZuPoint3d(0, 0, 0))});
}

} // namespace zutest

#endif
