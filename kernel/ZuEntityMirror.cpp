// Mirroring of entities in a plane (3D) or a line (2D).

#include "ZuContext.h"
#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuImpEntity3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLine2d.h"
#include "ZuMatrix3d.h"
#include "ZuPlane.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

namespace {

// A plane that owns a copy of another plane's implementation, so that the matrix factory can
// read it while the given plane stays as it was.
class TemporaryPlane : public ZuPlane {
public:
    explicit TemporaryPlane(ZuImpEntity3d* imp) : ZuPlane(imp) {}
};

} // namespace

ZuImpEntity3d& ZuImpEntity3d::mirror(const ZuImpPlanarEnt& plane) {
    ZuImpEntity3d* copy = static_cast<ZuImpEntity3d*>(plane.copy());
    if (!copy)
        return *this; // no block for the temporary: the entity stays as it was
    ZuMatrix3d m;
    {
        TemporaryPlane temporary(copy);
        m.setToMirroring(temporary);
    }
    return transformBy(m);
}

namespace {

// Both roots mirror through the 3D operation; a mirror without an implementation of its own
// changes nothing.
void mirrorIn(ZuEntityWrapper& w, const ZuImpPlanarEnt& plane) {
    ZuWrapperImp<ZuImpEntity3d>::apply(w, [&](auto& e) { e.mirror(plane); });
}

} // namespace

ZuEntity3d& ZuEntity3d::mirror(const ZuPlane& plane) {
    if (const ZuImpPlanarEnt* imp = ZuWrapperImp<ZuImpPlanarEnt>::of(plane))
        mirrorIn(*this, *imp);
    return *this;
}

ZuEntity2d& ZuEntity2d::mirror(const ZuLine2d& line) {
    const ZuImpLinearEnt3d* imp = ZuWrapperImp<ZuImpLinearEnt3d>::of(line);
    if (!imp)
        return *this;
    const ZuPoint3d p = imp->pointOnLine();
    ZuVector3d d = imp->velocity();
    // A line without a direction has no mirror: the entity stays as it was.
    if (d.x == 0.0 && d.y == 0.0)
        return *this;
    // Only a direction longer than the tolerance is made unit; a shorter one is used as it is.
    const double len = d.length();
    if (len > ZuContext::gTol.equalVector()) {
        d.x /= len;
        d.y /= len;
    }
    ZuImpPlanarEnt plane;
    plane.set(p, ZuVector3d(-d.y, d.x, 0.0));
    mirrorIn(*this, plane);
    return *this;
}
