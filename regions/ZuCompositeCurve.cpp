// The public composite curves over ZuImpCompositeCurve3d, and the area of a composite in its
// own plane.

#include <algorithm>

#include "ZuCompositeCurve2d.h"
#include "ZuCompositeCurve3d.h"
#include "ZuContext.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "kernel/ZuCurveArea.h"
#include "kernel/ZuStatics.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Composite = ZuWrapperImp<ZuImpCompositeCurve3d>;
using Curve = ZuWrapperImp<ZuImpCurve3d>;

// The implementations of the public curves of the list (W, a ZuCurve3d or ZuCurve2d, tells which
// the pointers are); a curve without one stands as null, which the composite leaves out. False
// when the list cannot be held: no composite is built from part of it.
template <class W> bool implementations(const WyArray<void*>& curves, WyArray<void*>& list) {
    const int n = curves.length();
    list.setLogicalLength(0);
    list.setPhysicalLength(n > 0 ? n : 1);
    if (list.physicalLength() < n)
        return false;
    for (int i = 0; i < n; ++i) {
        const W* w = static_cast<const W*>(curves[i]);
        list.append(w ? const_cast<ZuImpCurve3d*>(Curve::of(*w)) : nullptr);
    }
    return true;
}

// The composite of one segment from the origin along the x axis, which it owns.
ZuImpCompositeCurve3d* defaultComposite() {
    ZuImpLinearEnt3d* seg = new ZuImpLinearEnt3d(ZuPoint3d::kOrigin, ZuVector3d::kXAxis, 1, 1);
    WyArray<void*> list;
    if (seg)
        list.append(seg);
    ZuImpCompositeCurve3d* c = new ZuImpCompositeCurve3d(list, 1);
    if (seg) {
        seg->setDeleteApiObj(1);
        seg->deleteIfNotUsed();
    }
    return c;
}

template <class W> ZuImpCompositeCurve3d* newComposite(const WyArray<void*>& curves) {
    WyArray<void*> list;
    return implementations<W>(curves, list) ? new ZuImpCompositeCurve3d(list, 1) : nullptr;
}

// Whether the flagged wrapper w is the curve's to give away: it is the public face of an
// implementation that is not one of the library's constants, or it has no implementation at all.
template <class W> bool mayHandOver(W* w) {
    const ZuImpCurve3d* imp = Curve::of(*w);
    if (!imp)
        return true;
    const ZuEntityWrapper* face = imp->entity3d(0);
    return !zuiIsLibraryConstant(*imp) && face == w;
}

// The implementation takes charge of its wrapper before it is offered for deletion, so that the
// wrapper goes with it whether it goes now (left out of the composite) or with its link. A
// wrapper without an implementation has nothing to go with and goes at once.
template <class W> void handOverOne(W* w) {
    ZuImpCurve3d* imp = Curve::of(*w);
    if (!imp) {
        ZuEntityWrapper::deleteApiObj(w);
        return;
    }
    imp->setDeleteApiObj(1);
    imp->deleteIfNotUsed();
}

// Hands the flagged curves over, each wrapper once. A curve may stand in the list more than once,
// and a hand-over may free the curve and its wrapper at once, so every wrapper is judged before
// the first one goes, and none is looked at after its own hand-over.
template <class W> void handOver(const WyArray<void*>& curves, const WyArray<int>& flags) {
    const int n = std::min(curves.length(), flags.length());
    WyArray<void*> chosen(n > 0 ? n : 1);
    if (chosen.physicalLength() >= n) {
        for (int i = 0; i < n; ++i)
            if (flags[i] && curves[i] && mayHandOver(static_cast<W*>(curves[i])))
                chosen.append(curves[i]);
        void** first = chosen.asArrayPtr();
        std::sort(first, first + chosen.length());
        void** last = std::unique(first, first + chosen.length());
        for (void** w = first; w != last; ++w)
            handOverOne(static_cast<W*>(*w));
        return;
    }
    // Without room for the list, the earlier flagged entries are searched instead.
    for (int i = 0; i < n; ++i) {
        if (!flags[i] || !curves[i])
            continue;
        bool earlier = false;
        for (int j = 0; j < i && !earlier; ++j)
            earlier = flags[j] && curves[j] == curves[i];
        if (!earlier && mayHandOver(static_cast<W*>(curves[i])))
            handOverOne(static_cast<W*>(curves[i]));
    }
}

// The members as public curves of the form W; a member that has no wrapper gets one it owns.
// The library's constants are not given one (nothing writes to them).
template <class W, bool kIs2d>
void publicCurves(const ZuImpCompositeCurve3d* imp, WyArray<void*>& curves) {
    if (!imp) {
        curves.setLogicalLength(0);
        return;
    }
    imp->getCurveList(curves);
    for (int i = 0; i < curves.length(); ++i) {
        const ZuImpCurve3d* m = static_cast<const ZuImpCurve3d*>(curves[i]);
        const int create = zuiIsLibraryConstant(*m) ? 0 : 1;
        ZuEntityWrapper* w = kIs2d ? static_cast<ZuEntityWrapper*>(m->entity2d(create))
                                   : static_cast<ZuEntityWrapper*>(m->entity3d(create));
        curves[i] = static_cast<W*>(w);
    }
}

double toLocal(const ZuImpCompositeCurve3d& c, double param, int& segment) {
    segment = -1;
    double k;
    return c.globalToLocalParam(param, segment, k, false);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuCompositeCurve3d

ZuCompositeCurve3d::ZuCompositeCurve3d() : ZuCurve3d(defaultComposite()) {}

ZuCompositeCurve3d::ZuCompositeCurve3d(const WyArray<void*>& curves)
    : ZuCurve3d(newComposite<ZuCurve3d>(curves)) {}

ZuCompositeCurve3d::ZuCompositeCurve3d(const WyArray<void*>& curves,
                                       const WyArray<int>& isOwnerOfCurves)
    : ZuCurve3d(newComposite<ZuCurve3d>(curves)) {
    handOver<ZuCurve3d>(curves, isOwnerOfCurves);
}

void ZuCompositeCurve3d::getCurveList(WyArray<void*>& curves) const {
    publicCurves<ZuCurve3d, false>(Composite::of(*this), curves);
}

ZuCompositeCurve3d& ZuCompositeCurve3d::setCurveList(const WyArray<void*>& curves) {
    WyArray<void*> list;
    if (!Composite::of(*this) || !implementations<ZuCurve3d>(curves, list))
        return *this;
    return Composite::apply(*this, [&](auto& c) { c.set(list, 1); });
}

ZuCompositeCurve3d& ZuCompositeCurve3d::setCurveList(const WyArray<void*>& curves,
                                                     const WyArray<int>& isOwnerOfCurves) {
    // An empty composite changes nothing, and takes nothing over either.
    if (!Composite::of(*this))
        return *this;
    setCurveList(curves);
    handOver<ZuCurve3d>(curves, isOwnerOfCurves);
    return *this;
}

double ZuCompositeCurve3d::globalToLocalParam(double param, int& segment) const {
    return Composite::ask(*this, [&](auto& c) { return toLocal(c, param, segment); });
}

double ZuCompositeCurve3d::localToGlobalParam(double param, int segment) const {
    return Composite::ask(*this, [&](auto& c) { return c.localToGlobalParam(param, segment); });
}

// ---------------------------------------------------------------------------------------------
// ZuCompositeCurve2d

ZuCompositeCurve2d::ZuCompositeCurve2d() : ZuCurve2d(defaultComposite()) {
    Composite::apply(*this, [this](auto& c) { c.setEntity2d(this, Zu::kCompositeCurve2d); });
}

ZuCompositeCurve2d::ZuCompositeCurve2d(const WyArray<void*>& curves)
    : ZuCurve2d(newComposite<ZuCurve2d>(curves)) {
    Composite::apply(*this, [this](auto& c) { c.setEntity2d(this, Zu::kCompositeCurve2d); });
}

ZuCompositeCurve2d::ZuCompositeCurve2d(const WyArray<void*>& curves,
                                       const WyArray<int>& isOwnerOfCurves)
    : ZuCurve2d(newComposite<ZuCurve2d>(curves)) {
    Composite::apply(*this, [this](auto& c) { c.setEntity2d(this, Zu::kCompositeCurve2d); });
    handOver<ZuCurve2d>(curves, isOwnerOfCurves);
}

void ZuCompositeCurve2d::getCurveList(WyArray<void*>& curves) const {
    publicCurves<ZuCurve2d, true>(Composite::of(*this), curves);
}

ZuCompositeCurve2d& ZuCompositeCurve2d::setCurveList(const WyArray<void*>& curves) {
    WyArray<void*> list;
    if (!Composite::of(*this) || !implementations<ZuCurve2d>(curves, list))
        return *this;
    return Composite::apply(*this, [&](auto& c) { c.set(list, 1); });
}

ZuCompositeCurve2d& ZuCompositeCurve2d::setCurveList(const WyArray<void*>& curves,
                                                     const WyArray<int>& isOwnerOfCurves) {
    // An empty composite changes nothing, and takes nothing over either.
    if (!Composite::of(*this))
        return *this;
    setCurveList(curves);
    handOver<ZuCurve2d>(curves, isOwnerOfCurves);
    return *this;
}

double ZuCompositeCurve2d::globalToLocalParam(double param, int& segment) const {
    return Composite::ask(*this, [&](auto& c) { return toLocal(c, param, segment); });
}

double ZuCompositeCurve2d::localToGlobalParam(double param, int segment) const {
    return Composite::ask(*this, [&](auto& c) { return c.localToGlobalParam(param, segment); });
}

// ---------------------------------------------------------------------------------------------
// Area in the composite's own plane

bool zuGetCompositeCrvArea(ZuCompositeCurve3d* curve, double& area) {
    const ZuImpCompositeCurve3d* c = curve ? Composite::of(*curve) : nullptr;
    if (!c)
        return false;
    WyArray<double> s;
    c->getSegParams(s);
    WyArray<void*> members;
    c->getCurveList(members);
    const int n = members.length();
    if (n == 0 || s.length() != n + 1)
        return false;
    ZuImpPlanarEnt plane;
    if (!c->isPlanar(plane, ZuContext::gTol))
        return false;
    const ZuVector3d normal = plane.normal();
    ZuImpInterval iv;
    c->getInterval(iv, 0, 0);
    const double lo = iv.lowerBound(), hi = iv.upperBound();
    ZuImpPointOnCurve3d onComposite(*c);
    const ZuPoint3d pHi = onComposite.point(hi);
    const ZuPoint3d pLo = onComposite.point(lo);
    const ZuPoint3d q = pLo + 0.5 * (pHi - pLo);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (lo > s[i + 1])
            continue;
        if (s[i] > hi)
            break;
        double k, ua, ub;
        c->globalToLocalIParam(std::max(lo, s[i]), i, k, ua);
        c->globalToLocalIParam(std::min(hi, s[i + 1]), i, k, ub);
        double value;
        // A member that cannot be integrated leaves the area unknown: no answer rather than a
        // wrong one.
        if (!curveSegmentArea(value, static_cast<const ZuImpCurve3d*>(members[i]), q, normal, ua,
                              ub))
            return false;
        sum += value;
    }
    const ZuVector3d a = onComposite.point(lo) - q, b = onComposite.point(hi) - q;
    area = 0.5 * sum - 0.5 * normal.dotProduct(a.crossProduct(b));
    return true;
}
