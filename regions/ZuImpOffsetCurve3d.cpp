// The offset curve: construction and chain flattening, the parameter map onto the base,
// evaluation, intervals, events, transformation and copying.

#include "ZuImpOffsetCurve3d.h"

#include <cmath>
#include <cstdlib>

#include "ZuContext.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuLink.h"
#include "ZuLinkType.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "kernel/ZuExternalBridge.h"
#include "kernel/ZuPendingMatrix.h"
#include "kernel/ZuStatics.h"
#include "regions/ZuCurveReach.h"
#include "regions/ZuOffsetCurve3dEvalData.h"

ZuOffsetCurve3dEvalData::~ZuOffsetCurve3dEvalData() {}

namespace {

bool isZero(const ZuVector3d& v) {
    return v.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol);
}

// v made unit, unless it is zero.
ZuVector3d unitOrZero(const ZuVector3d& v) {
    return isZero(v) ? v : v.normal(ZuContext::gTol);
}

bool isIdentity(const ZuMatrix3d& m) {
    return m.isEqualTo(ZuMatrix3d::kIdentity, ZuContext::gTol);
}

// The linear part of m applied to v.
ZuVector3d linear(const ZuMatrix3d& m, const ZuVector3d& v) {
    ZuVector3d r;
    return r.setToProduct(m, v);
}

// The offset's point and first two derivatives from the base's point and first three
// derivatives c[0..3] at one parameter, dn being distance times normal. Where the base stands
// still its tangent is the limit one, along the first derivative of higher order that does not
// vanish, and the derivatives are the base's.
void offsetValues(const ZuPoint3d& c0, const ZuVector3d c[4], const ZuVector3d& dn, bool offset,
                  ZuPoint3d& p, ZuVector3d& d1, ZuVector3d& d2) {
    p = c0;
    d1 = c[1];
    d2 = c[2];
    if (!offset)
        return;
    const double s = c[1].length();
    if (!(s > 0.0) || !std::isfinite(s)) {
        const ZuVector3d limit = c[2].length() > 0.0 ? c[2] : c[3];
        const double l = limit.length();
        if (l > 0.0 && std::isfinite(l))
            p = c0 + dn.crossProduct(limit / l);
        return;
    }
    const ZuVector3d T = c[1] / s;
    const ZuVector3d u = c[2] / s;
    const ZuVector3d w = c[3] / s;
    const double k = u.dotProduct(T);
    const ZuVector3d T1 = u - T * k;
    const double k1 = w.dotProduct(T) + u.lengthSqrd() - 2.0 * k * k;
    const ZuVector3d T2 = w - (T1 + u) * k - T * k1;
    p = c0 + dn.crossProduct(T);
    d1 = c[1] + dn.crossProduct(T1);
    d2 = c[2] + dn.crossProduct(T2);
}

// A curve without a base: the origin, standing still.
void fillWithoutBase(int order, ZuPointOnCurve3dData& data) {
    if (!data.pointIsComputed())
        data.setPoint(ZuPoint3d::kOrigin);
    for (int j = 1; j <= 2 && j <= order; ++j)
        if (!data.derivIsComputed(j))
            data.setDeriv(j, ZuVector3d::kIdentity);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

ZuImpOffsetCurve3d::ZuImpOffsetCurve3d(const ZuImpCurve3d& base, const ZuVector3d& normal,
                                       double distance, int keepChain)
    : mNormal(), mDistance(0.0), mInterval(), mBase(nullptr), mMatrix(nullptr), mDirection(1) {
    setEntityType(*this, Zu::kOffsetCurve3d, Zu::kOffsetCurve3d);
    const ZuImpCurve3d* c = &base;
    int chainDirection = 1;
    if (keepChain || !base.isKindOf(Zu::kOffsetCurve3d, 0)) {
        mNormal = unitOrZero(normal);
        mDistance = distance;
    } else {
        double d;
        ZuVector3d n;
        ZuMatrix3d m;
        c = static_cast<const ZuImpOffsetCurve3d&>(base).curve(d, n, m, chainDirection);
        if (!c)
            return;
        if (isZero(n))
            n = normal;
        if (!isZero(normal) && n.dotProduct(normal) < 0.0) {
            n.negate();
            d = -d;
        }
        mNormal = unitOrZero(n);
        mDistance = d + distance;
        if (!isIdentity(m)) {
            mMatrix = zuiNewMatrix(m);
            if (!mMatrix)
                return;
        }
    }
    c->getInterval(mInterval, 0, 0);
    mInterval.setInterval(nullptr);
    linkBase(*c);
    if (mBase && chainDirection == 0)
        reverseParam();
}

ZuImpOffsetCurve3d::ZuImpOffsetCurve3d(const ZuImpOffsetCurve3d& src)
    : ZuImpCurve3d(src), mNormal(src.mNormal), mDistance(src.mDistance), mInterval(src.mInterval),
      mBase(nullptr), mMatrix(nullptr), mDirection(src.mDirection) {
    mInterval.setInterval(nullptr);
    if (src.mMatrix) {
        mMatrix = zuiNewMatrix(*src.mMatrix);
        if (!mMatrix)
            return;
    }
    if (src.mBase)
        linkBase(*src.mBase);
}

ZuImpOffsetCurve3d::~ZuImpOffsetCurve3d() {
    zuiFreeMatrix(mMatrix);
    mMatrix = nullptr;
}

ZuImpObject* ZuImpOffsetCurve3d::copy() const {
    ZuImpOffsetCurve3d* c = new ZuImpOffsetCurve3d(*this);
    if (c && (!c->mBase != !mBase || !c->mMatrix != !mMatrix)) {
        delete c;
        return nullptr;
    }
    return c;
}

ZuImpOffsetCurve3d& ZuImpOffsetCurve3d::operator=(const ZuImpOffsetCurve3d& src) {
    if (&src == this)
        return *this;
    ZuMatrix3d* matrix = nullptr;
    if (src.mMatrix) {
        matrix = zuiNewMatrix(*src.mMatrix);
        if (!matrix)
            return *this;
    }
    ZuImpCurve3d::operator=(src);
    if (src.mBase)
        setCurve(*src.mBase);
    else
        unlinkBase();
    mNormal = src.mNormal;
    mDistance = src.mDistance;
    zuiFreeMatrix(mMatrix);
    mMatrix = matrix;
    mInterval = src.mInterval;
    mInterval.setInterval(nullptr);
    mDirection = src.mDirection;
    return *this;
}

void ZuImpOffsetCurve3d::linkBase(const ZuImpCurve3d& c) {
    // The library's constants are shared and never go: they are referred to without a link.
    const bool held = zuiIsLibraryConstant(c) || createLink(c, kLinkOffsetBase);
    mBase = held ? const_cast<ZuImpCurve3d*>(&c) : nullptr;
}

void ZuImpOffsetCurve3d::unlinkBase() {
    if (mBase)
        removeLink(*mBase, kLinkOffsetBase);
    mBase = nullptr;
}

bool ZuImpOffsetCurve3d::leadsHere(const ZuImpCurve3d& c) const {
    // Through offsets and through the members of composites alike.
    return zuiCurveReaches(c, *this);
}

// ---------------------------------------------------------------------------------------------
// The chain

const ZuImpCurve3d* ZuImpOffsetCurve3d::curve(double& distance, ZuVector3d& normal, ZuMatrix3d& m,
                                              int& direction) const {
    // The innermost offset first: its base is the chain's, its fields start the accumulation.
    const ZuImpOffsetCurve3d* inner = this;
    while (inner->mBase && inner->mBase->isKindOf(Zu::kOffsetCurve3d, 0))
        inner = static_cast<const ZuImpOffsetCurve3d*>(inner->mBase);
    distance = inner->mDistance;
    normal = inner->mNormal;
    m = inner->mMatrix ? *inner->mMatrix : ZuMatrix3d::kIdentity;
    direction = inner->mDirection;
    // Then outwards, one offset at a time (each is the one whose base is the previous).
    const ZuImpOffsetCurve3d* prev = inner;
    while (prev != this) {
        const ZuImpOffsetCurve3d* o = this;
        while (o->mBase != prev)
            o = static_cast<const ZuImpOffsetCurve3d*>(o->mBase);
        ZuVector3d v = linear(m, prev->mNormal);
        if (isZero(v) && !isZero(normal))
            v = linear(m, normal);
        if (isZero(v) && !isZero(o->mNormal)) {
            // Everything inside is a view without a normal: the chain takes this offset's,
            // brought back through the matrix into the base's space.
            ZuMatrix3d inv;
            ZuVector3d back = o->mNormal;
            if (m.inverse(inv, ZuContext::gTol.equalVector()))
                back = linear(inv, o->mNormal);
            normal = unitOrZero(back);
            v = linear(m, normal);
        }
        double s = o->mDistance;
        if (!isZero(v)) {
            s /= v.length();
            if (o->mNormal.dotProduct(v) < 0.0)
                s = -s;
        }
        if (direction == 0)
            s = -s;
        distance += s;
        if (o->mMatrix)
            m.preMultBy(*o->mMatrix);
        if (o->mDirection == 0)
            direction = 1 - direction;
        prev = o;
    }
    return inner->mBase;
}

ZuMatrix3d ZuImpOffsetCurve3d::transformation() const {
    return mMatrix ? *mMatrix : ZuMatrix3d::kIdentity;
}

double ZuImpOffsetCurve3d::baseParam(double t, int direction, const ZuImpInterval& iv) {
    if (direction)
        return t;
    return iv.isBounded() ? iv.lowerBound() + iv.upperBound() - t : -t;
}

// ---------------------------------------------------------------------------------------------
// Setters

ZuImpOffsetCurve3d& ZuImpOffsetCurve3d::setCurve(const ZuImpCurve3d& base) {
    if (leadsHere(base))
        return *this;
    if (&base != mBase) {
        // The new link first: when it is refused the curve keeps its base.
        if (!zuiIsLibraryConstant(base) && !createLink(base, kLinkOffsetBase))
            return *this;
        if (mBase)
            removeLink(*mBase, kLinkOffsetBase);
        mBase = const_cast<ZuImpCurve3d*>(&base);
    }
    base.getInterval(mInterval, 0, 0);
    mInterval.setInterval(nullptr);
    if (!isZero(mNormal)) {
        ZuImpLinearEnt3d line;
        ZuImpPlanarEnt plane;
        if (base.isLinear(line, ZuContext::gTol) &&
            mNormal.isPerpendicularTo(line.direction(), ZuContext::gTol)) {
            // Every plane through a line holds it: the normal already across it stays.
        } else if (base.isPlanar(plane, ZuContext::gTol)) {
            const ZuVector3d n = plane.normal();
            if (!mNormal.isParallelTo(n, ZuContext::gTol))
                mNormal = n;
        } else {
            mNormal = ZuVector3d::kIdentity;
        }
    }
    mDirection = 1;
    zuiFreeMatrix(mMatrix);
    mMatrix = nullptr;
    return *this;
}

ZuImpOffsetCurve3d& ZuImpOffsetCurve3d::setNormal(const ZuVector3d& normal) {
    mNormal = unitOrZero(normal);
    return *this;
}

ZuImpOffsetCurve3d& ZuImpOffsetCurve3d::setOffsetDistance(double distance) {
    mDistance = distance;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Kind, events, extension library

int ZuImpOffsetCurve3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag ? type(1) : Zu::kOffsetCurve3d))
        return 1;
    return ZuImpCurve3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpOffsetCurve3d::type(int flag) const {
    if (!flag)
        return Zu::kOffsetCurve3d;
    return static_cast<Zu::EntityId>(std::abs(static_cast<int>(entityType())));
}

void ZuImpOffsetCurve3d::eventModified(const ZuLink&) {
    notifyModified();
}

void ZuImpOffsetCurve3d::eventTransformed(const ZuLink&, const ZuMatrix3d&) {
    notifyModified();
}

void ZuImpOffsetCurve3d::eventDeleted(const ZuLink& link) {
    if (link.owner() != this || link.member() != mBase ||
        link.linkType()->linkName() != kLinkOffsetBase)
        return;
    mBase = nullptr;
    // What the dependants kept was the offset of a base that is gone.
    notifyModified();
}

void* ZuImpOffsetCurve3d::getExternalEntity() const {
    return zuiCreateExternalCurve(kZuExtCreateCurveOffset, *this);
}

// ---------------------------------------------------------------------------------------------
// Transformation

ZuImpEntity3d& ZuImpOffsetCurve3d::transformBy(const ZuMatrix3d& m) {
    if (mMatrix) {
        mMatrix->preMultBy(m);
    } else {
        mMatrix = zuiNewMatrix(m);
        if (!mMatrix)
            return *this;
    }
    notifyTransformed(m);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Intervals

void ZuImpOffsetCurve3d::getInterval(ZuImpInterval& interval, int extendLower,
                                     int extendUpper) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = (extendLower || extendUpper) ? curve(d, n, m, dir) : nullptr;
    if (!c) {
        interval = mInterval;
        return;
    }
    ZuImpInterval local;
    c->getInterval(local, extendLower, extendUpper);
    if (extendLower && extendUpper) {
        interval = local;
        return;
    }
    // One end from the base's answer, the other from this curve's interval, each where bounded.
    const ZuImpInterval& fromBase = local;
    const bool lowerFromBase = extendLower != 0;
    const bool hasLower = lowerFromBase ? fromBase.isBoundedBelow() : mInterval.isBoundedBelow();
    const bool hasUpper = lowerFromBase ? mInterval.isBoundedAbove() : fromBase.isBoundedAbove();
    const double lo = lowerFromBase ? fromBase.lowerBound() : mInterval.lowerBound();
    const double hi = lowerFromBase ? mInterval.upperBound() : fromBase.upperBound();
    interval = mInterval;
    if (hasLower && hasUpper)
        interval.set(lo, hi);
    else if (hasLower)
        interval.set(1, lo);
    else if (hasUpper)
        interval.set(0, hi);
    else
        interval.set();
}

ZuImpCurve3d& ZuImpOffsetCurve3d::setInterval(const ZuImpInterval& interval, int notify) {
    mInterval = interval;
    mInterval.setInterval(nullptr);
    if (notify)
        notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpOffsetCurve3d::setInterval() {
    if (mBase && zuiIsLibraryConstant(*mBase)) {
        // A constant is not reset and put back: its natural interval is the one it has.
        mBase->getInterval(mInterval, 0, 0);
        mInterval.setInterval(nullptr);
    } else if (mBase) {
        ZuImpInterval saved;
        mBase->getInterval(saved, 0, 0);
        mBase->setInterval();
        mBase->getInterval(mInterval, 0, 0);
        mInterval.setInterval(nullptr);
        mBase->setInterval(saved, 1);
    }
    notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpOffsetCurve3d::reverseParam() {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    // Mirrored over the interval the parameter map uses, the innermost base's, so that a chain
    // whose inner offset was narrowed keeps its stretch.
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    if (c) {
        ZuImpInterval iv;
        c->getInterval(iv, 0, 0);
        const double sum = iv.lowerBound() + iv.upperBound();
        const double a = mInterval.lowerBound(), b = mInterval.upperBound();
        mInterval.set(sum - b, sum - a);
    }
    mDirection = 1 - mDirection;
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

void ZuImpOffsetCurve3d::evaluate(int order, ZuPointOnCurve3dData& data, int) const {
    ZuOffsetCurve3dEvalData* cache = static_cast<ZuOffsetCurve3dEvalData*>(data.evaluatorData);
    if (!cache) {
        cache = new ZuOffsetCurve3dEvalData;
        const ZuImpCurve3d* c = nullptr;
        ZuVector3d n;
        if (cache) {
            c = curve(cache->distance, n, cache->matrix, cache->direction);
            if (c)
                cache->baseEvaluator.setCurve(*c);
            if (!c || cache->baseEvaluator.curve() != c) {
                delete cache;
                cache = nullptr;
            }
        }
        if (!cache) {
            // Without a base (or the blocks to reach it) there is nothing to offset.
            fillWithoutBase(order, data);
            return;
        }
        if (data.pendingMatrix)
            cache->matrix.preMultBy(*data.pendingMatrix);
        cache->hasMatrix = !isIdentity(cache->matrix);
        cache->scaledNormal = n * cache->distance;
        ZuImpInterval iv;
        c->getInterval(iv, 0, 0);
        cache->bounded = iv.isBounded() != 0;
        cache->lower = iv.lowerBound();
        cache->upper = iv.upperBound();
        data.evaluatorData = cache;
    }
    ZuImpPointOnCurve3d& base = cache->baseEvaluator;
    if (!base.curve()) {
        // The base went after the cache was made.
        fillWithoutBase(order, data);
        return;
    }
    const ZuImpInterval iv =
        cache->bounded ? ZuImpInterval(cache->lower, cache->upper) : ZuImpInterval();
    const double t = baseParam(data.parameter, cache->direction, iv);
    if (!(base.parameter() == t))
        base.setParameter(t);

    const bool offset = cache->distance != 0.0;
    const int top = order < 2 ? order : 2;
    // The base's entries that the asked orders need: one derivative more than asked when
    // offsetting.
    ZuVector3d c[4];
    int need = offset ? top + 1 : top;
    for (int j = 1; j <= need; ++j)
        c[j] = base.deriv(j);
    // Where the base stands still its tangent comes from the higher derivatives, whatever order
    // was asked, so that the point is the same for every request.
    if (offset && need < 3 && c[1].lengthSqrd() == 0.0)
        for (int j = need + 1; j <= 3; ++j)
            c[j] = base.deriv(j);
    ZuPoint3d p;
    ZuVector3d d1, d2;
    offsetValues(base.point(), c, cache->scaledNormal, offset, p, d1, d2);
    if (cache->direction == 0)
        d1.negate();
    if (cache->hasMatrix) {
        p.setToProduct(cache->matrix, p);
        d1 = linear(cache->matrix, d1);
        d2 = linear(cache->matrix, d2);
    }
    if (!data.pointIsComputed())
        data.setPoint(p);
    if (top >= 1 && !data.derivIsComputed(1))
        data.setDeriv(1, d1);
    if (top >= 2 && !data.derivIsComputed(2))
        data.setDeriv(2, d2);
}

ZuPoint3d ZuImpOffsetCurve3d::evalPoint(double t, int numDeriv, WyArray<ZuVector3d>& derivs) const {
    double d;
    ZuVector3d n;
    ZuMatrix3d m;
    int dir;
    const ZuImpCurve3d* c = curve(d, n, m, dir);
    const int asked = numDeriv > 0 ? numDeriv : 0;
    if (!c) {
        derivs.setLogicalLength(asked);
        for (int j = 0; j < derivs.length(); ++j)
            derivs[j] = ZuVector3d::kIdentity;
        return ZuPoint3d::kOrigin;
    }
    ZuImpInterval iv;
    c->getInterval(iv, 0, 0);
    const bool offset = d != 0.0;
    const double tb = baseParam(t, dir, iv);
    const ZuPoint3d c0 = c->evalPoint(tb, offset ? asked + 1 : asked, derivs);
    ZuVector3d cd[4];
    for (int j = 1; j <= 3 && j <= derivs.length(); ++j)
        cd[j] = derivs[j - 1];
    // At a point where the base stands still the tangent needs its higher derivatives.
    if (offset && asked + 1 < 3 && cd[1].lengthSqrd() == 0.0) {
        WyArray<ZuVector3d> more;
        c->evalPoint(tb, 3, more);
        for (int j = 1; j <= 3 && j <= more.length(); ++j)
            cd[j] = more[j - 1];
    }
    ZuPoint3d p;
    ZuVector3d d1, d2;
    offsetValues(c0, cd, n * d, offset, p, d1, d2);
    if (dir == 0)
        d1.negate();
    const bool mapped = !isIdentity(m);
    if (mapped) {
        p.setToProduct(m, p);
        d1 = linear(m, d1);
        d2 = linear(m, d2);
    }
    if (asked >= 1 && derivs.length() >= 1)
        derivs[0] = d1;
    if (asked >= 2 && derivs.length() >= 2)
        derivs[1] = d2;
    return p;
}
