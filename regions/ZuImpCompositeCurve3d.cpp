// The composite curve: building the member list, the parameterisation by accumulated length,
// evaluation through the members, copying, reversal and transformation.

#include "ZuImpCompositeCurve3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ZuContext.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuLink.h"
#include "ZuLinkType.h"
#include "ZuMatrix3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuTol.h"
#include "kernel/ZuCompCrvEvalData.h"
#include "kernel/ZuExternalBridge.h"
#include "kernel/ZuStatics.h"
#include "regions/ZuCurveReach.h"

namespace {

// The tolerance of the member lengths that make the segment parameters.
const double kSegmentLengthTol = 0.1;

// A curve of the new member list and whether the composite made it (and so will own it).
struct Entry {
    ZuImpCurve3d* curve;
    int created;
};

bool isPointCode(Zu::EntityId kind) {
    return kind == Zu::kPosition2d || kind == Zu::kPosition3d;
}

// A NURBS piece all of whose control points coincide is a point, however it is parameterised.
bool isCollapsedSpline(const ZuImpCurve3d& c) {
    if (!c.isKindOf(Zu::kNurbCurve3d, 0))
        return false;
    const ZuImpSplineEnt3d& s = static_cast<const ZuImpSplineEnt3d&>(c);
    const int n = s.numControlPoints();
    if (n == 0)
        return false;
    const ZuPoint3d first = s.controlPointAt(0);
    for (int i = 1; i < n; ++i)
        if (!s.controlPointAt(i).isEqualTo(first, ZuContext::gTol))
            return false;
    return true;
}

// The member's parameter interval.
ZuImpInterval intervalOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

// A member's length over its own interval, for the segment parameters. A length that is no
// finite number (a member that cannot be measured) counts as none, so the parameters stay
// ordered.
double spanOf(const ZuImpCurve3d& c) {
    const ZuImpInterval iv = intervalOf(c);
    const double l = c.length(iv.lowerBound(), iv.upperBound(), kSegmentLengthTol);
    return std::isfinite(l) && l > 0.0 ? l : 0.0;
}

bool listHolds(const WyArray<ZuImpCurve3d*>& list, const ZuImpCurve3d* c) {
    for (int i = 0; i < list.length(); ++i)
        if (list[i] == c)
            return true;
    return false;
}

bool appendEntry(WyArray<Entry>& list, ZuImpCurve3d* c, int created) {
    return list.append(Entry{c, created}) >= 0;
}

// Gives up a piece the composite made and does not keep.
void discard(ZuImpCurve3d* c) {
    if (c)
        c->deleteIfNotUsed();
}

// A segment's two end points, when it has both.
bool segmentEnds(const ZuImpCurve3d& c, ZuPoint3d& start, ZuPoint3d& end) {
    ZuImpInterval iv;
    c.getInterval(iv, start, end);
    return iv.isBounded() != 0;
}

bool isStraight(const ZuImpCurve3d* c) {
    // The 2D segments are linear entities as well.
    return c && c->isKindOf(Zu::kLinearEnt3d, 0);
}

// A straight neighbour that may be rebuilt: the library's constant lines never change.
bool isTweakable(const ZuImpCurve3d* c) {
    return isStraight(c) && !zuiIsLibraryConstant(*c);
}

// The library's constants are shared and never go: the composite refers to them without a link.
bool linkMember(const ZuImpObject& owner, const ZuImpCurve3d& m, ZuLinkName name) {
    return zuiIsLibraryConstant(m) || owner.createLink(m, name);
}

// Each distinct object of the list once, so that a curve listed twice is changed once.
template <class Op> void forEachDistinct(const WyArray<ZuImpCurve3d*>& list, Op op) {
    const int n = list.length();
    WyArray<ZuImpCurve3d*> distinct(list);
    if (distinct.length() == n) {
        ZuImpCurve3d** first = distinct.asArrayPtr();
        std::sort(first, first + n);
        ZuImpCurve3d** last = std::unique(first, first + n);
        for (ZuImpCurve3d** c = first; c != last; ++c)
            op(*c);
        return;
    }
    // Without room for a sorted copy, the earlier entries are searched instead.
    for (int i = 0; i < n; ++i) {
        bool earlier = false;
        for (int j = 0; j < i && !earlier; ++j)
            earlier = list[j] == list[i];
        if (!earlier)
            op(list[i]);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

ZuImpCompositeCurve3d::ZuImpCompositeCurve3d(EmptyTag) noexcept
    : mCurves(0, 8), mSegParams(0, 8), mInterval() {
    setEntityType(*this, Zu::kCompositeCurve3d, Zu::kCompositeCurve2d);
}

ZuImpCompositeCurve3d::ZuImpCompositeCurve3d(const WyArray<void*>& curves, int explode)
    : mCurves(curves.length() > 0 ? curves.length() : 0, 8), mSegParams(curves.length() + 1, 8),
      mInterval() {
    setEntityType(*this, Zu::kCompositeCurve3d, Zu::kCompositeCurve2d);
    build(curves, explode);
}

ZuImpCompositeCurve3d::ZuImpCompositeCurve3d(const ZuImpCompositeCurve3d& src)
    : ZuImpCurve3d(src), mCurves(0, 8), mSegParams(0, 8), mInterval() {
    copyFrom(src);
}

ZuImpCompositeCurve3d::~ZuImpCompositeCurve3d() {}

bool ZuImpCompositeCurve3d::copyFrom(const ZuImpCompositeCurve3d& src) {
    const int n = src.mCurves.length();
    WyArray<void*> copies(n > 0 ? n : 1);
    bool complete = copies.physicalLength() >= n;
    for (int i = 0; complete && i < n; ++i) {
        ZuImpObject* c = src.mCurves[i]->copy();
        if (!c)
            complete = false;
        else
            copies.append(c);
    }
    if (complete && !build(copies, 1))
        complete = false;
    // The copies that became members live on their links; the others go now.
    for (int i = 0; i < copies.length(); ++i)
        static_cast<ZuImpCurve3d*>(copies[i])->deleteIfNotUsed();
    if (!complete)
        return false;
    mInterval = src.mInterval;
    mInterval.setInterval(nullptr);
    if (mSegParams.length() == src.mSegParams.length() && mSegParams.length() > 0)
        for (int i = 0; i < mSegParams.length(); ++i)
            mSegParams[i] = src.mSegParams[i];
    return true;
}

ZuImpObject* ZuImpCompositeCurve3d::copy() const {
    ZuImpCompositeCurve3d* c = new ZuImpCompositeCurve3d(kEmpty);
    if (!c)
        return nullptr;
    c->ZuImpCurve3d::operator=(*this);
    if (!c->copyFrom(*this)) {
        delete c;
        return nullptr;
    }
    return c;
}

ZuImpCompositeCurve3d& ZuImpCompositeCurve3d::operator=(const ZuImpCompositeCurve3d& src) {
    if (&src == this)
        return *this;
    ZuImpCurve3d::operator=(src);
    WyArray<void*> list;
    src.getCurveList(list);
    if (list.length() == src.mCurves.length() && build(list, 1)) {
        mInterval = src.mInterval;
        mInterval.setInterval(nullptr);
    }
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// The member list

ZuImpCompositeCurve3d& ZuImpCompositeCurve3d::set(const WyArray<void*>& curves, int explode) {
    build(curves, explode);
    return *this;
}

bool ZuImpCompositeCurve3d::build(const WyArray<void*>& curves, int explode) {
    const bool wasClosed = mCurves.length() > 0 && isClosed(ZuContext::gTol);
    WyArray<Entry> entries(curves.length(), 8);
    WyArray<void*> arcs;
    bool ok = true;

    // The new list: what the input curves give, in order.
    for (int k = 0; ok && k < curves.length(); ++k) {
        ZuImpCurve3d* c = static_cast<ZuImpCurve3d*>(curves[k]);
        if (!c)
            continue;
        Zu::EntityId kind = Zu::kEntity3d;
        if (c->isDegenerate(kind, ZuContext::gTol) && isPointCode(kind))
            continue;
        WyArray<void*> pieces;
        WyArray<int> made;
        if (explode && c->explode(pieces, made, nullptr)) {
            for (int j = 0; j < pieces.length(); ++j) {
                ZuImpCurve3d* p = static_cast<ZuImpCurve3d*>(pieces[j]);
                const int created = j < made.length() ? made[j] : 0;
                if (!p)
                    continue;
                if (!ok || isCollapsedSpline(*p) || zuiCurveReaches(*p, *this)) {
                    if (created)
                        discard(p);
                    continue;
                }
                if (!appendEntry(entries, p, created)) {
                    if (created)
                        discard(p);
                    ok = false;
                }
            }
            if (ok && c->isKindOf(Zu::kCompositeCurve3d, 0)) {
                WyArray<void*> nested;
                static_cast<const ZuImpCompositeCurve3d*>(c)->getInvalidArcs(nested);
                const int had = arcs.length();
                arcs.append(nested);
                ok = arcs.length() == had + nested.length();
            }
            continue;
        }
        // A curve that holds this composite would make it a member of itself.
        if (zuiCurveReaches(*c, *this))
            continue;
        ok = appendEntry(entries, c, 0);
    }

    // Segments shorter than the point tolerance: merged into a neighbouring segment or left out.
    const double e = ZuContext::gTol.equalPoint();
    for (int i = 0; ok && i < entries.length();) {
        ZuImpCurve3d* m = entries[i].curve;
        ZuPoint3d s, t;
        if (!isStraight(m) || !segmentEnds(*m, s, t) || !((t - s).lengthSqrd() < e * e)) {
            ++i;
            continue;
        }
        const int n = entries.length();
        const int prev = i > 0 ? i - 1 : (wasClosed ? n - 1 : -1);
        const int next = i < n - 1 ? i + 1 : (wasClosed ? 0 : -1);
        // A segment is never its own neighbour.
        ZuImpCurve3d* before = prev >= 0 && prev != i ? entries[prev].curve : nullptr;
        ZuImpCurve3d* after = next >= 0 && next != i ? entries[next].curve : nullptr;
        bool remove;
        if (!before)
            remove = after != nullptr;
        else if (!after)
            remove = true;
        else if (isTweakable(before))
            remove = before->tweak(0, t) != 0;
        else if (isTweakable(after))
            remove = after->tweak(1, s) != 0;
        else
            remove = false;
        if (!remove) {
            ++i;
            continue;
        }
        if (entries[i].created)
            discard(m);
        entries.removeAt(i);
    }

    // Room for the new state before anything is linked or unlinked, so that a refused block
    // leaves the composite as it was.
    const int n = entries.length();
    if (ok &&
        (mCurves.physicalLength() < n ? mCurves.setPhysicalLength(n).physicalLength() < n : false))
        ok = false;
    if (ok && (mSegParams.physicalLength() < n + 1
                   ? mSegParams.setPhysicalLength(n + 1).physicalLength() < n + 1
                   : false))
        ok = false;
    WyArray<ZuImpCurve3d*> old(mCurves);
    if (ok && old.length() != mCurves.length())
        ok = false;
    if (!ok) {
        for (int i = 0; i < entries.length(); ++i)
            if (entries[i].created)
                discard(entries[i].curve);
        return false;
    }

    // The new members are linked before anything else changes: a refused link takes back the
    // links made so far. And they are linked before the former members are let go, since a
    // former member's deletion may take pieces of this list with it (a nested composite's
    // members) unless this composite already holds them.
    for (int i = 0; i < n; ++i) {
        ZuImpCurve3d* m = entries[i].curve;
        bool earlier = false;
        for (int j = 0; j < i && !earlier; ++j)
            earlier = entries[j].curve == m;
        if (earlier || listHolds(old, m))
            continue;
        if (!linkMember(*this, *m, kLinkCompositeMember)) {
            for (int j = 0; j < i; ++j) {
                ZuImpCurve3d* linked = entries[j].curve;
                bool before = false;
                for (int h = 0; h < j && !before; ++h)
                    before = entries[h].curve == linked;
                if (!before && !listHolds(old, linked) && !zuiIsLibraryConstant(*linked))
                    removeLink(*linked, kLinkCompositeMember);
            }
            for (int j = 0; j < n; ++j)
                if (entries[j].created)
                    discard(entries[j].curve);
            return false;
        }
    }
    mCurves.setLogicalLength(n);
    mSegParams.setLogicalLength(n + 1);
    mSegParams[0] = 0.0;
    for (int i = 0; i < n; ++i) {
        ZuImpCurve3d* m = entries[i].curve;
        mCurves[i] = m;
        mSegParams[i + 1] = mSegParams[i] + spanOf(*m);
        if (entries[i].created)
            m->deleteIfNotUsed();
    }
    for (int i = 0; i < arcs.length(); ++i) {
        const ZuImpCurve3d* arc = static_cast<const ZuImpCurve3d*>(arcs[i]);
        if (arc && !listHolds(old, arc) && !zuiIsLibraryConstant(*arc))
            createLink(*arc, kLinkDroppedArc);
    }
    for (int i = 0; i < old.length(); ++i)
        if (!listHolds(mCurves, old[i]))
            removeLink(*old[i], kLinkCompositeMember);
    mInterval.set(mSegParams[0], mSegParams[n]);
    return true;
}

ZuImpCompositeCurve3d& ZuImpCompositeCurve3d::append(ZuImpCurve3d* curve) {
    if (!curve || zuiCurveReaches(*curve, *this))
        return *this;
    Zu::EntityId kind = Zu::kEntity3d;
    if (curve->isDegenerate(kind, ZuContext::gTol) && isPointCode(kind))
        return *this;
    const int n = mCurves.length();
    if (mSegParams.length() != n + 1)
        return *this;
    if (mCurves.append(curve) < 0)
        return *this;
    if (mSegParams.append(mSegParams[n] + spanOf(*curve)) < 0 ||
        !linkMember(*this, *curve, kLinkCompositeMember)) {
        mCurves.setLogicalLength(n);
        mSegParams.setLogicalLength(n + 1);
        return *this;
    }
    mInterval.set(mSegParams[0], mSegParams[n + 1]);
    return *this;
}

void ZuImpCompositeCurve3d::getCurveList(WyArray<void*>& curves) const {
    const int n = mCurves.length();
    curves.setLogicalLength(n);
    if (curves.length() != n)
        return;
    for (int i = 0; i < n; ++i)
        curves[i] = mCurves[i];
}

void ZuImpCompositeCurve3d::getSegParams(WyArray<double>& params) const {
    params = mSegParams;
}

ZuImpCurve3d* ZuImpCompositeCurve3d::curve(int i) const {
    return i >= 0 && i < mCurves.length() ? mCurves[i] : nullptr;
}

void ZuImpCompositeCurve3d::getInvalidArcs(WyArray<void*>& arcs) const {
    arcs.setPhysicalLength(mCurves.length());
    arcs.setLogicalLength(0);
    for (ZuLink* l = firstLink(kLinkDroppedArc); l; l = nextLink(l, kLinkDroppedArc))
        if (l->owner() == this)
            arcs.append(l->member());
}

void ZuImpCompositeCurve3d::eventDeleted(const ZuLink& link) {
    if (link.owner() != this || link.linkType()->linkName() != kLinkCompositeMember)
        return;
    const ZuImpObject* gone = link.member();
    // Every place of the member leaves, and its span with it, so the others keep their own.
    for (int i = mCurves.length() - 1; i >= 0; --i) {
        if (mCurves[i] != gone)
            continue;
        const double span = mSegParams[i + 1] - mSegParams[i];
        mCurves.removeAt(i);
        mSegParams.removeAt(i + 1);
        for (int j = i + 1; j < mSegParams.length(); ++j)
            mSegParams[j] -= span;
    }
    if (mInterval.isBounded() && mInterval.upperBound() > mSegParams[mSegParams.length() - 1])
        mInterval.setUpper(mSegParams[mSegParams.length() - 1]);
    // The chain is another one now: what points on it kept is stale.
    notifyModified();
}

// ---------------------------------------------------------------------------------------------
// Kind and extension library

int ZuImpCompositeCurve3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag ? type(1) : Zu::kCompositeCurve3d))
        return 1;
    return ZuImpCurve3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpCompositeCurve3d::type(int flag) const {
    if (!flag)
        return Zu::kCompositeCurve3d;
    return static_cast<Zu::EntityId>(std::abs(static_cast<int>(entityType())));
}

void* ZuImpCompositeCurve3d::getExternalEntity() const {
    return zuiCreateExternalCurve(kZuExtCreateCurveComposite, *this);
}

// ---------------------------------------------------------------------------------------------
// Parameterisation

int ZuImpCompositeCurve3d::memberCount() const {
    // The two lists agree after every change; the smaller one is what may be read.
    const int n = mCurves.length();
    return mSegParams.length() >= n + 1 ? n : mSegParams.length() - 1;
}

int ZuImpCompositeCurve3d::memberAt(double t) const {
    const int n = memberCount();
    if (n <= 0)
        return -1;
    // The first i with t <= s(i + 1), by halving: a joint goes to the member before it, a
    // parameter that is no number to member 0.
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (t > mSegParams[mid + 1])
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < n ? lo : n - 1;
}

double ZuImpCompositeCurve3d::globalToLocalParam(double t, int& i, double& k,
                                                 bool keepIndex) const {
    k = 1.0;
    const int n = memberCount();
    if (n <= 0)
        return 0.0;
    if (!(i >= 0 && i < n && (keepIndex || (mSegParams[i] <= t && t <= mSegParams[i + 1]))))
        i = memberAt(t);
    double local;
    globalToLocalIParam(t, i, k, local);
    return local;
}

void ZuImpCompositeCurve3d::globalToLocalIParam(double t, int i, double& k, double& local) const {
    k = 1.0;
    local = 0.0;
    if (i < 0 || i >= memberCount())
        return;
    const ZuImpInterval iv = intervalOf(*mCurves[i]);
    const double a = iv.lowerBound(), b = iv.upperBound();
    const double span = mSegParams[i + 1] - mSegParams[i];
    k = span == 0.0 ? 1.0 : (b - a) / span;
    local = (t - mSegParams[i]) * k + a;
}

double ZuImpCompositeCurve3d::localToGlobalParam(double u, int i) const {
    if (i < 0 || i >= memberCount())
        return 0.0;
    const ZuImpInterval iv = intervalOf(*mCurves[i]);
    const double a = iv.lowerBound(), b = iv.upperBound();
    const double span = mSegParams[i + 1] - mSegParams[i];
    double k = span == 0.0 ? 1.0 : (b - a) / span;
    // A member without parameter length maps every parameter to its span's start.
    if (k == 0.0)
        k = 1.0;
    return (u - a) / k + mSegParams[i];
}

void ZuImpCompositeCurve3d::getInterval(ZuImpInterval& interval, int, int) const {
    interval = mInterval;
}

ZuImpCurve3d& ZuImpCompositeCurve3d::setInterval() {
    const int n = mSegParams.length();
    if (n > 0)
        mInterval.set(mSegParams[0], mSegParams[n - 1]);
    notifySetInterval();
    return *this;
}

ZuImpCurve3d& ZuImpCompositeCurve3d::setInterval(const ZuImpInterval& interval, int notify) {
    mInterval = interval;
    mInterval.setInterval(nullptr);
    if (notify)
        notifySetInterval();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

ZuImpPointOnCurve3d* ZuImpCompositeCurve3d::compPointOnCurve(ZuCompCrvEvalData*& cache, int i,
                                                             const ZuMatrix3d* pending) const {
    const int n = memberCount();
    if (!cache) {
        cache = new ZuCompCrvEvalData;
        if (!cache)
            return nullptr;
    }
    // The slots follow the members: a record made before the list grew gets slots for the new
    // members, and a slot whose member changed is bound again.
    WyArray<ZuImpPointOnCurve3d*>& slots = cache->segmentPoints;
    const int had = slots.length();
    if (had < n) {
        slots.setLogicalLength(n);
        if (slots.length() != n)
            return nullptr;
        for (int j = had; j < n; ++j)
            slots[j] = nullptr;
    }
    if (i < 0 || i >= n)
        return nullptr;
    ZuImpPointOnCurve3d* e = slots[i];
    if (e && e->curve() != mCurves[i]) {
        e->setCurve(*mCurves[i]);
        if (pending)
            e->transformBy(*pending);
    }
    if (!e) {
        e = new ZuImpPointOnCurve3d(*mCurves[i]);
        if (!e)
            return nullptr;
        if (pending)
            e->transformBy(*pending);
        slots[i] = e;
    }
    return e->curve() == mCurves[i] ? e : nullptr;
}

void ZuImpCompositeCurve3d::evaluate(int order, ZuPointOnCurve3dData& data, int) const {
    const int top = order < 3 ? order : 3;
    ZuCompCrvEvalData* cache = static_cast<ZuCompCrvEvalData*>(data.evaluatorData);
    int i = -1;
    double k = 1.0;
    const double local = globalToLocalParam(data.parameter, i, k, false);
    // The member's point is found afresh from the parameter also for the derivatives: a record
    // whose point was stored from outside has no point evaluation behind it here.
    ZuImpPointOnCurve3d* e = compPointOnCurve(cache, i, data.pendingMatrix);
    if (cache && !data.evaluatorData)
        data.evaluatorData = cache;
    if (!e) {
        if (!data.pointIsComputed())
            data.setPoint(ZuPoint3d::kOrigin);
        for (int j = 1; j <= top; ++j)
            if (!data.derivIsComputed(j))
                data.setDeriv(j, ZuVector3d::kIdentity);
        return;
    }
    if (!(e->parameter() == local))
        e->setParameter(local);
    if (!data.pointIsComputed()) {
        cache->currentSegmentPoint = e;
        cache->parameterScale = k;
        data.setPoint(e->point());
    }
    double scale = 1.0;
    for (int j = 1; j <= top; ++j) {
        scale *= k;
        if (!data.derivIsComputed(j))
            data.setDeriv(j, e->deriv(j) * scale);
    }
}

// ---------------------------------------------------------------------------------------------
// Reversal and transformation

ZuImpCurve3d& ZuImpCompositeCurve3d::reverseParam() {
    const int n = memberCount();
    if (n > 0) {
        mCurves.setLogicalLength(n);
        mCurves.reverse();
        const double s0 = mSegParams[0], sn = mSegParams[n];
        WyArray<double> mirrored(mSegParams);
        if (mirrored.length() == mSegParams.length())
            for (int j = 1; j < n; ++j)
                mSegParams[j] = s0 + sn - mirrored[n - j];
        forEachDistinct(mCurves, [](ZuImpCurve3d* c) {
            if (!zuiIsLibraryConstant(*c))
                c->reverseParam();
        });
    }
    notifyModified();
    return *this;
}

ZuImpEntity3d& ZuImpCompositeCurve3d::transformBy(const ZuMatrix3d& m) {
    const double c = (m * ZuVector3d::kXAxis).length();
    // The library's constants are shared and never change, a member of this composite or not.
    forEachDistinct(mCurves, [&m](ZuImpCurve3d* member) {
        if (!zuiIsLibraryConstant(*member))
            member->transformBy(m);
    });
    for (int i = 1; i < mSegParams.length(); ++i)
        mSegParams[i] *= c;
    double largest = 0.0;
    for (unsigned col = 0; col < 3; ++col) {
        const ZuVector3d v(m(0, col), m(1, col), m(2, col));
        largest = std::max(largest, v.length());
    }
    const bool rigid = m.isUniScaledOrtho(ZuContext::gTol) &&
                       std::fabs(largest - 1.0) <= ZuContext::gTol.equalPoint();
    if (!rigid)
        setInterval();
    notifyTransformed(m);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// G1 links between members

void ZuImpCompositeCurve3d::addLinksG1Continuity(double angle) const {
    const int n = memberCount();
    const bool closed = isClosed(ZuContext::gTol) != 0;
    const int pairs = closed ? n : n - 1;
    const ZuTol& tol = ZuContext::gTol;
    for (int i = 0; i < pairs; ++i) {
        const ZuImpCurve3d* a = mCurves[i];
        const ZuImpCurve3d* b = mCurves[(i + 1) % n];
        if (a == b || zuiIsLibraryConstant(*a) || zuiIsLibraryConstant(*b))
            continue;
        WyArray<ZuVector3d> da, db;
        a->evalPoint(intervalOf(*a).upperBound(), 1, da);
        b->evalPoint(intervalOf(*b).lowerBound(), 1, db);
        if (da.length() < 1 || db.length() < 1)
            continue;
        const ZuVector3d ta = da[0], tb = db[0];
        if (ta.isEqualTo(ZuVector3d::kIdentity, tol) || tb.isEqualTo(ZuVector3d::kIdentity, tol))
            continue;
        const double between =
            std::fabs(std::atan2(ta.crossProduct(tb).length(), ta.dotProduct(tb)));
        if (angle >= between)
            a->createLink(*b, kLinkG1Junction);
    }
}

void ZuImpCompositeCurve3d::removeLinksG1Continuity() const {
    for (int i = 0; i < memberCount(); ++i)
        if (!zuiIsLibraryConstant(*mCurves[i]))
            mCurves[i]->removeAllLinks(kLinkG1Junction);
}
