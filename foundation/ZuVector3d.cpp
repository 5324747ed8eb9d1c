#include "ZuVector3d.h"

#include "ZuContext.h"

// The initial orthogonal-vector hook: Y x v for directions near the Z axis, Z x v otherwise.
// The result is not normalised; callers that need a unit vector normalise it themselves.
void zuiDefaultOrthoVector(const ZuVector3d& v, ZuVector3d& result) {
    const double x = v.x, y = v.y, z = v.z; // result may alias v
    const double nearZ = 1.0 / 64.0;
    if ((x < 0 ? -x : x) < nearZ && (y < 0 ? -y : y) < nearZ) {
        // The fixed absolute zero test: squared length above (1e-12)^2.
        if (z * z + x * x > 1e-24) {
            result.set(z, 0.0, -x);
            return;
        }
    }
    result.set(-y, x, 0.0);
}
