// The public offset curves over ZuImpOffsetCurve3d.

#include "ZuImpOffsetCurve3d.h"
#include "ZuOffsetCurve2d.h"
#include "ZuOffsetCurve3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuStatics.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Offset = ZuWrapperImp<ZuImpOffsetCurve3d>;
using Curve = ZuWrapperImp<ZuImpCurve3d>;

// The offset over the curve's implementation, its chain kept; null for a curve without one.
template <class W>
ZuImpOffsetCurve3d* newOffset(const W& base, const ZuVector3d& normal, double distance) {
    // Both public classes come through here, because Curve::of yields the same 3D implementation
    // type behind a 2D or a 3D base.
    const ZuImpCurve3d* c = Curve::of(base);
    return c ? new ZuImpOffsetCurve3d(*c, normal, distance, 1) : nullptr;
}

// The public object of the immediate base, made when it has none (the library's constants are
// not given one).
const ZuEntityWrapper* baseObject(const ZuImpOffsetCurve3d& o, bool is2d) {
    const ZuImpCurve3d* base = o.curve();
    // An offset whose implementation reports no base gives a null public object, so callers of
    // curve() must test the result.
    if (!base)
        return nullptr;
    const int create = zuiIsLibraryConstant(*base) ? 0 : 1;
    // Both branches are widened to the common wrapper type to give one return type. The caller
    // casts back down, so is2d has to agree with that cast: false for ZuCurve3d, true for
    // ZuCurve2d.
    return is2d ? static_cast<const ZuEntityWrapper*>(base->entity2d(create))
                : static_cast<const ZuEntityWrapper*>(base->entity3d(create));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuOffsetCurve3d

ZuOffsetCurve3d::ZuOffsetCurve3d(const ZuCurve3d& baseCurve, const ZuVector3d& planeNormal,
                                 double offsetDistance)
    : ZuCurve3d(newOffset(baseCurve, planeNormal, offsetDistance)) {}

const ZuCurve3d* ZuOffsetCurve3d::curve() const {
    return Offset::ask(*this,
                       [](auto& o) { return static_cast<const ZuCurve3d*>(baseObject(o, false)); });
}

ZuVector3d ZuOffsetCurve3d::normal() const {
    return Offset::ask(*this, [](auto& o) { return o.normal(); });
}

double ZuOffsetCurve3d::offsetDistance() const {
    return Offset::ask(*this, [](auto& o) { return o.offsetDistance(); });
}

int ZuOffsetCurve3d::paramDirection() const {
    return Offset::ask(*this, [](auto& o) { return o.paramDirection(); });
}

ZuMatrix3d ZuOffsetCurve3d::transformation() const {
    return Offset::ask(*this, [](auto& o) { return o.transformation(); });
}

ZuOffsetCurve3d& ZuOffsetCurve3d::setCurve(const ZuCurve3d& baseCurve) {
    // The implementation is looked up once, outside the lambda. If the new base has none, the
    // offset keeps its old base and the call still returns the object for chaining.
    const ZuImpCurve3d* c = Curve::of(baseCurve);
    return Offset::apply(*this, [c](auto& o) {
        if (c)
            o.setCurve(*c);
    });
}

// The 2D class offers no counterpart: its constructor fixes the normal at the z axis, which keeps
// the offset in the plane.
ZuOffsetCurve3d& ZuOffsetCurve3d::setNormal(const ZuVector3d& planeNormal) {
    return Offset::apply(*this, [&](auto& o) { o.setNormal(planeNormal); });
}

ZuOffsetCurve3d& ZuOffsetCurve3d::setOffsetDistance(double offsetDistance) {
    return Offset::apply(*this, [&](auto& o) { o.setOffsetDistance(offsetDistance); });
}

// ---------------------------------------------------------------------------------------------
// ZuOffsetCurve2d

ZuOffsetCurve2d::ZuOffsetCurve2d(const ZuCurve2d& baseCurve, double offsetDistance)
    : ZuCurve2d(newOffset(baseCurve, ZuVector3d::kZAxis, offsetDistance)) {
    // The shared implementation is a 3D curve, so the 2D object is entered as its 2D entity
    // together with its type code. This runs in the body, once the base class holds the
    // implementation that apply works on.
    Offset::apply(*this, [this](auto& o) { o.setEntity2d(this, Zu::kOffsetCurve2d); });
}

const ZuCurve2d* ZuOffsetCurve2d::curve() const {
    return Offset::ask(*this,
                       [](auto& o) { return static_cast<const ZuCurve2d*>(baseObject(o, true)); });
}

double ZuOffsetCurve2d::offsetDistance() const {
    return Offset::ask(*this, [](auto& o) { return o.offsetDistance(); });
}

int ZuOffsetCurve2d::paramDirection() const {
    return Offset::ask(*this, [](auto& o) { return o.paramDirection(); });
}

// The implementation knows only a 4 by 4 matrix, so the 2D one is cut out of it by skipping row
// and column 2.
ZuMatrix2d ZuOffsetCurve2d::transformation() const {
    const ZuMatrix3d m = Offset::ask(*this, [](auto& o) { return o.transformation(); });
    // The x, y and translation rows and columns: what of the matrix acts within z = 0.
    const unsigned keep[3] = {0, 1, 3};
    ZuMatrix2d r;
    // For example, r(0, 2) takes m(0, 3), the x translation, and r(2, 2) takes m(3, 3). The z row
    // and column are never read.
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            r(i, j) = m(keep[i], keep[j]);
    return r;
}

ZuOffsetCurve2d& ZuOffsetCurve2d::setCurve(const ZuCurve2d& baseCurve) {
    // As in the 3D setter, a base without an implementation leaves the current base in place.
    const ZuImpCurve3d* c = Curve::of(baseCurve);
    return Offset::apply(*this, [c](auto& o) {
        if (c)
            o.setCurve(*c);
    });
}

ZuOffsetCurve2d& ZuOffsetCurve2d::setOffsetDistance(double offsetDistance) {
    return Offset::apply(*this, [&](auto& o) { o.setOffsetDistance(offsetDistance); });
}
