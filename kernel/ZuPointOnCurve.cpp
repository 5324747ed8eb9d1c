// The public points on curves, forwarding to ZuImpPointOnCurve3d; the 2D class shares that
// implementation at z = 0. The default constructors, which bind the constant x axes, have a
// source of their own.

#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuPointOnCurve2d.h"
#include "ZuPointOnCurve3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuPointBinding.h"

namespace {

// The implementation of a public curve; null for a wrapper whose implementation was refused.
const ZuImpCurve3d* curveImp(const ZuEntity3d& c) {
    return static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(c));
}

const ZuImpCurve3d* curveImp(const ZuEntity2d& c) {
    return static_cast<const ZuImpCurve3d*>(ZuImpEntity3d::impEntity3d(c));
}

ZuImpPointOnCurve3d* pointImp(const ZuEntity3d& w) {
    return static_cast<ZuImpPointOnCurve3d*>(ZuImpEntity3d::impEntity3d(w));
}

ZuImpPointOnCurve3d* pointImp(const ZuEntity2d& w) {
    return static_cast<ZuImpPointOnCurve3d*>(ZuImpEntity3d::impEntity3d(w));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuPointOnCurve3d

ZuPointOnCurve3d::ZuPointOnCurve3d(const ZuCurve3d& c)
    : ZuPointEnt3d(curveImp(c)
                       ? new ZuImpPointOnCurve3d(*curveImp(c))
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {}

ZuPointOnCurve3d::ZuPointOnCurve3d(const ZuCurve3d& c, double t)
    : ZuPointEnt3d(curveImp(c)
                       ? new ZuImpPointOnCurve3d(*curveImp(c), t)
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {}

ZuEntity3d* ZuPointOnCurve3d::curve() const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    if (!imp || !imp->curve())
        return nullptr;
    // A constant curve is shared by every thread: it is never given a public object here.
    return imp->curve()->entity3d(imp->mBinding == ZuTargetBinding::kConstant ? 0 : 1);
}

double ZuPointOnCurve3d::parameter() const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->parameter() : 0.0;
}

ZuPoint3d ZuPointOnCurve3d::point() const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->point() : ZuPoint3d();
}

ZuPoint3d ZuPointOnCurve3d::point(double t) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->point(t) : ZuPoint3d();
}

ZuPoint3d ZuPointOnCurve3d::point(const ZuCurve3d& c, double t) {
    setCurve(c);
    return point(t);
}

ZuVector3d ZuPointOnCurve3d::deriv(int k) const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->deriv(k) : ZuVector3d();
}

ZuVector3d ZuPointOnCurve3d::deriv(int k, double t) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->deriv(k, t) : ZuVector3d();
}

ZuVector3d ZuPointOnCurve3d::deriv(int k, const ZuCurve3d& c, double t) {
    setCurve(c);
    return deriv(k, t);
}

int ZuPointOnCurve3d::isSingular(const ZuTol& tol) const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->isSingular(tol) : 0;
}

int ZuPointOnCurve3d::curvature(double& k) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->curvature(k) : 0;
}

int ZuPointOnCurve3d::curvature(double t, double& k) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->curvature(t, k) : 0;
}

ZuPointOnCurve3d& ZuPointOnCurve3d::setCurve(const ZuCurve3d& c) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    const ZuImpCurve3d* cimp = curveImp(c);
    if (imp && cimp)
        imp->setCurve(*cimp);
    return *this;
}

ZuPointOnCurve3d& ZuPointOnCurve3d::setParameter(double t) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    if (imp)
        imp->setParameter(t);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// ZuPointOnCurve2d

ZuPointOnCurve2d::ZuPointOnCurve2d(const ZuCurve2d& c)
    : ZuPointEnt2d(curveImp(c)
                       ? new ZuImpPointOnCurve3d(*curveImp(c))
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {
    if (impObj)
        impObj->setEntity2d(this, Zu::kPointOnCurve2d);
}

ZuPointOnCurve2d::ZuPointOnCurve2d(const ZuCurve2d& c, double t)
    : ZuPointEnt2d(curveImp(c)
                       ? new ZuImpPointOnCurve3d(*curveImp(c), t)
                       : new ZuImpPointOnCurve3d(ZuImpPointOnCurve3d::kScratchPoint, nullptr)) {
    if (impObj)
        impObj->setEntity2d(this, Zu::kPointOnCurve2d);
}

ZuEntity2d* ZuPointOnCurve2d::curve() const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    if (!imp || !imp->curve())
        return nullptr;
    return imp->curve()->entity2d(imp->mBinding == ZuTargetBinding::kConstant ? 0 : 1);
}

double ZuPointOnCurve2d::parameter() const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? imp->parameter() : 0.0;
}

ZuPoint2d ZuPointOnCurve2d::point() const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? zuiTo2d(imp->point()) : ZuPoint2d();
}

ZuPoint2d ZuPointOnCurve2d::point(double t) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? zuiTo2d(imp->point(t)) : ZuPoint2d();
}

ZuPoint2d ZuPointOnCurve2d::point(const ZuCurve2d& c, double t) {
    setCurve(c);
    return point(t);
}

ZuVector2d ZuPointOnCurve2d::deriv(int k) const {
    const ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? zuiTo2d(imp->deriv(k)) : ZuVector2d();
}

ZuVector2d ZuPointOnCurve2d::deriv(int k, double t) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    return imp ? zuiTo2d(imp->deriv(k, t)) : ZuVector2d();
}

ZuVector2d ZuPointOnCurve2d::deriv(int k, const ZuCurve2d& c, double t) {
    setCurve(c);
    return deriv(k, t);
}

ZuPointOnCurve2d& ZuPointOnCurve2d::setCurve(const ZuCurve2d& c) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    const ZuImpCurve3d* cimp = curveImp(c);
    if (imp && cimp)
        imp->setCurve(*cimp);
    return *this;
}

ZuPointOnCurve2d& ZuPointOnCurve2d::setParameter(double t) {
    ZuImpPointOnCurve3d* imp = pointImp(*this);
    if (imp)
        imp->setParameter(t);
    return *this;
}
