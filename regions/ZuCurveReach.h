#ifndef ZU_REGIONS_CURVEREACH_H
#define ZU_REGIONS_CURVEREACH_H

class ZuImpCurve3d;

// Whether evaluating `from` would come to `target`: from is target, or a composite holding it
// among its members, or an offset whose base leads to it, at any depth. A curve that contains
// itself this way evaluates without end, so whatever is about to take a curve as a member or a
// base asks this first. A structure too large to search to the end counts as leading there.
bool zuiCurveReaches(const ZuImpCurve3d& from, const ZuImpCurve3d& target);

#endif
