// The parameter range of a straight curve that a bound block covers.

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"

// Takes the closest parameter of all eight block corners and returns their span in range; corners
// are enough because the closest parameter on a straight curve never turns back along a block
// edge.
void ZuImpLinearEnt3d::projectBlockTo(const ZuImpBoundBlock3d& block, ZuImpInterval& range) const {
    ZuPoint3d base;
    ZuVector3d e1, e2, e3;
    block.get(base, e1, e2, e3);
    ZuPoint3d foot;
    const double t0 = closestParamTo(base, foot, ZuContext::gTol);
    // Seeding with the base corner drops the caller's old range: corner parameters 2, 5, -1 give
    // [2, 2], [2, 5], [-1, 5].
    range.set(t0, t0);
    const ZuPoint3d corners[7] = {base + e1,          base + e2,      base + e3,
                                  base + e1 + e2,     base + e1 + e3, base + e2 + e3,
                                  base + e1 + e2 + e3};
    for (const ZuPoint3d& c : corners) {
        const double t = closestParamTo(c, foot, ZuContext::gTol);
        if (t < range.lowerBound())
            range.setLower(t);
        else if (t > range.upperBound())
            range.setUpper(t);
    }
}
