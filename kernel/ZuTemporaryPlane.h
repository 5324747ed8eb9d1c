#ifndef ZU_KERNEL_ZUTEMPORARYPLANE_H
#define ZU_KERNEL_ZUTEMPORARYPLANE_H

#include "ZuImpEntity3d.h"
#include "ZuPlane.h"

// A public plane that owns a copy of a plane implementation for the length of one call, so that
// the value types' plane operations (matrix factories, projections) can read an implementation
// while the given plane stays as it was.
class ZuTemporaryPlane : public ZuPlane {
public:
    explicit ZuTemporaryPlane(ZuImpEntity3d* imp) : ZuPlane(imp) {}
};

#endif
