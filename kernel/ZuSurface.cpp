// The public surface classes: forwarding members of ZuSurface over ZuImpSurface, the evaluation
// with derivatives and normal through a scratch record, and ZuPointOnSurface over
// ZuImpPointOnSurface. The default point on a surface, which binds the constant XY plane, is in
// its own source.

#include "ZuSurface.h"
#include "ZuEvaluatorDataSurface.h"
#include "ZuImpInterval.h"
#include "ZuImpPointOnSurface.h"
#include "ZuImpSurface.h"
#include "ZuInterval.h"
#include "ZuPointOnSurface.h"
#include "ZuPointOnSurfaceData.h"
#include "kernel/ZuPointBinding.h"

namespace {

// The implementation of a public surface; null for a wrapper whose implementation was refused.
const ZuImpSurface* surfaceImp(const ZuEntity3d& s) {
    return static_cast<const ZuImpSurface*>(ZuImpEntity3d::impEntity3d(s));
}

ZuImpSurface* mutableSurfaceImp(const ZuEntity3d& s) {
    return static_cast<ZuImpSurface*>(ZuImpEntity3d::impEntity3d(s));
}

ZuImpPointOnSurface* pointImp(const ZuEntity3d& w) {
    return static_cast<ZuImpPointOnSurface*>(ZuImpEntity3d::impEntity3d(w));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuSurface

ZuPoint2d ZuSurface::paramOf(const ZuPoint3d& p, const ZuTol& tol) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->paramOf(p, tol) : ZuPoint2d();
}

int ZuSurface::isOn(const ZuPoint3d& p, ZuPoint2d& uv, const ZuTol& tol) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->isOn(p, uv, tol) : 0;
}

ZuPoint3d ZuSurface::closestPointTo(const ZuPoint3d& p, const ZuTol& tol) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->closestPointTo(p, tol) : ZuPoint3d();
}

void ZuSurface::getClosestPointTo(const ZuPoint3d& p, ZuPointOnSurface& pnt,
                                  const ZuTol& tol) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    ZuImpPointOnSurface* onSurface = pointImp(pnt);
    if (imp && onSurface)
        imp->getClosestPointTo(p, *onSurface, tol);
}

double ZuSurface::distanceTo(const ZuPoint3d& p, const ZuTol& tol) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->distanceTo(p, tol) : 0.0;
}

int ZuSurface::isNormalReversed() const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->isNormalReversed() : 0;
}

ZuSurface& ZuSurface::reverseNormal() {
    ZuImpSurface* imp = mutableSurfaceImp(*this);
    if (imp)
        imp->reverseNormal();
    return *this;
}

void ZuSurface::getEnvelope(ZuInterval& u, ZuInterval& v) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    ZuImpInterval* ui = ZuImpInterval::impInterval(u);
    ZuImpInterval* vi = ZuImpInterval::impInterval(v);
    if (imp && ui && vi)
        imp->getEnvelope(*ui, *vi);
}

int ZuSurface::isClosedInU(const ZuTol& tol) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->isClosedInU(tol) : 0;
}

int ZuSurface::isClosedInV(const ZuTol& tol) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->isClosedInV(tol) : 0;
}

ZuPoint3d ZuSurface::evalPoint(const ZuPoint2d& uv) const {
    const ZuImpSurface* imp = surfaceImp(*this);
    return imp ? imp->evalPoint(uv.x, uv.y) : ZuPoint3d();
}

ZuPoint3d ZuSurface::evalPoint(const ZuPoint2d& uv, int numDeriv,
                               WyArray<ZuVector3d>& derivatives) const {
    ZuVector3d normal;
    return evalPoint(uv, numDeriv, derivatives, normal);
}

ZuPoint3d ZuSurface::evalPoint(const ZuPoint2d& uv, int numDeriv, WyArray<ZuVector3d>& derivatives,
                               ZuVector3d& normal) const {
    derivatives.setLogicalLength(0);
    const ZuImpSurface* imp = surfaceImp(*this);
    if (!imp)
        return ZuPoint3d();
    // The record holds derivatives of orders 1 and 2 only.
    const int order = numDeriv < 0 ? 0 : numDeriv > 2 ? 2 : numDeriv;
    ZuPointOnSurfaceData record;
    record.parameter = uv;
    imp->evaluate(order, record, 1);
    // The array takes its length at once; one that cannot grow is left empty.
    const int count = 2 * order + (order == 2 ? 1 : 0);
    derivatives.setLogicalLength(count);
    if (derivatives.logicalLength() == count) {
        for (int k = 1; k <= order; ++k) {
            derivatives[k - 1] = record.uDeriv(k);
            derivatives[order + k - 1] = record.vDeriv(k);
        }
        if (order == 2)
            derivatives[4] = record.mixedPartial();
    }
    imp->evalNormal(record);
    normal = record.normal();
    delete record.evaluatorData;
    return record.point();
}

// ---------------------------------------------------------------------------------------------
// ZuPointOnSurface

ZuPointOnSurface::ZuPointOnSurface(const ZuSurface& s)
    : ZuPointEnt3d(surfaceImp(s)
                       ? new ZuImpPointOnSurface(*surfaceImp(s))
                       : new ZuImpPointOnSurface(ZuImpPointOnSurface::kScratchPoint, nullptr)) {}

ZuPointOnSurface::ZuPointOnSurface(const ZuSurface& s, const ZuPoint2d& uv)
    : ZuPointEnt3d(surfaceImp(s)
                       ? new ZuImpPointOnSurface(*surfaceImp(s), uv)
                       : new ZuImpPointOnSurface(ZuImpPointOnSurface::kScratchPoint, nullptr)) {}

ZuEntity3d* ZuPointOnSurface::surface() const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    if (!imp || !imp->surface())
        return nullptr;
    // A constant surface is shared by every thread: it is never given a public object here.
    return imp->surface()->entity3d(imp->mBinding == ZuTargetBinding::kConstant ? 0 : 1);
}

ZuPoint2d ZuPointOnSurface::parameter() const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->parameter() : ZuPoint2d();
}

ZuPoint3d ZuPointOnSurface::point() const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->point() : ZuPoint3d();
}

ZuPoint3d ZuPointOnSurface::point(const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->point(uv) : ZuPoint3d();
}

ZuPoint3d ZuPointOnSurface::point(const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return point(uv);
}

ZuVector3d ZuPointOnSurface::normal() const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->normal() : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::normal(const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->normal(uv) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::normal(const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return normal(uv);
}

ZuVector3d ZuPointOnSurface::uDeriv(int k) const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->uDeriv(k) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::uDeriv(int k, const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->uDeriv(k, uv) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::uDeriv(int k, const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return uDeriv(k, uv);
}

ZuVector3d ZuPointOnSurface::vDeriv(int k) const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->vDeriv(k) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::vDeriv(int k, const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->vDeriv(k, uv) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::vDeriv(int k, const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return vDeriv(k, uv);
}

ZuVector3d ZuPointOnSurface::mixedPartial() const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->mixedPartial() : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::mixedPartial(const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->mixedPartial(uv) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::mixedPartial(const ZuSurface& s, const ZuPoint2d& uv) {
    setSurface(s);
    return mixedPartial(uv);
}

ZuVector3d ZuPointOnSurface::tangentVector(const ZuVector2d& d) const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->tangentVector(d) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::tangentVector(const ZuVector2d& d, const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->tangentVector(d, uv) : ZuVector3d();
}

ZuVector3d ZuPointOnSurface::tangentVector(const ZuVector2d& d, const ZuSurface& s,
                                           const ZuPoint2d& uv) {
    setSurface(s);
    return tangentVector(d, uv);
}

ZuVector2d ZuPointOnSurface::inverseTangentVector(const ZuVector3d& t) const {
    const ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->inverseTangentVector(t) : ZuVector2d();
}

ZuVector2d ZuPointOnSurface::inverseTangentVector(const ZuVector3d& t, const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    return imp ? imp->inverseTangentVector(t, uv) : ZuVector2d();
}

ZuVector2d ZuPointOnSurface::inverseTangentVector(const ZuVector3d& t, const ZuSurface& s,
                                                  const ZuPoint2d& uv) {
    setSurface(s);
    return inverseTangentVector(t, uv);
}

ZuPointOnSurface& ZuPointOnSurface::setSurface(const ZuSurface& s) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    const ZuImpSurface* simp = surfaceImp(s);
    if (imp && simp)
        imp->setSurface(*simp);
    return *this;
}

ZuPointOnSurface& ZuPointOnSurface::setParameter(const ZuPoint2d& uv) {
    ZuImpPointOnSurface* imp = pointImp(*this);
    if (imp)
        imp->setParameter(uv);
    return *this;
}
