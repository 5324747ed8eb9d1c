#ifndef ZU_IMPPOINTONCURVE3D_H
#define ZU_IMPPOINTONCURVE3D_H

#include "Zu.h"
#include "ZuExport.h"
#include "ZuImpCurve3d.h"
#include "ZuImpPointEnt3d.h"
#include "ZuLinkName.h"
#include "ZuPoint3d.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuVector3d.h"

class ZuImpCurve3d;
class ZuLink;
class ZuMatrix3d;
class ZuTol;
enum class ZuTargetBinding : unsigned char;

// A parameter on a curve with what the curve gives there: the point, derivatives to the third,
// singularity and curvature, each computed at most once per parameter (the record holds what
// evaluation filled, with a bit per entry). The generic curve algorithms walk one of these along
// their curve.
//
// On an ordinary curve the point depends on it through a kLinkPointOnCurve link: a change of the
// curve empties its cache, and the curve's deletion unbinds it. The library's constant curves
// never change or go, so a point on one holds it without a link, which keeps unrelated points
// out of the constant's link chain. Transforming the point stores a pending matrix that the
// curve's evaluation applies; the curve stays as it is.
class ZU_EXPORT ZuImpPointOnCurve3d : public ZuImpPointEnt3d {
public:
    // On the constant x axis, at parameter 0.
    ZuImpPointOnCurve3d();
    explicit ZuImpPointOnCurve3d(const ZuImpCurve3d& curve);
    ZuImpPointOnCurve3d(const ZuImpCurve3d& curve, double t);
    // The same curve (with a link of its own), the same valid entries; no evaluator data, a
    // copy of the pending matrix, no public object, no other links.
    ZuImpPointOnCurve3d(const ZuImpPointOnCurve3d& src);
    ~ZuImpPointOnCurve3d() override;
    // As the copy constructor over this object, then the modified event. Assigning an object
    // to itself changes nothing.
    ZuImpPointOnCurve3d& operator=(const ZuImpPointOnCurve3d& src);

    // Its own code (Zu::kPointOnCurve3d), or the served one for the public view; then the
    // point-entity levels.
    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    // A new copy; null when it cannot be allocated.
    ZuImpObject* copy() const override;
    // The curve changed: the evaluator data and the cached entries go.
    void eventModified(const ZuLink& link) override;
    // The curve goes: the point forgets it and its cached entries.
    void eventDeleted(const ZuLink& link) override;
    // Same public kind, same curve (or an equal one), the same pending matrix (the same
    // pointer, or two equal matrices), and the points equal within tol.
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    // pending := m x pending; the cache goes; the dependants hear the transformation.
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    // The entry's bit is tested here, so a query the record answers costs no call; the curve
    // evaluates only when the bit is clear.
    ZuPoint3d point() const final {
        if (!mData.pointIsComputed() && mCurve)
            mCurve->evaluate(0, mData, 0);
        return mData.pointValue;
    }

    // Null once the curve has gone.
    const ZuImpCurve3d* curve() const { return mCurve; }
    double parameter() const { return mData.parameter; }
    // The forms with a parameter (and a curve) set them first and then evaluate.
    ZuPoint3d point(double t);
    ZuPoint3d point(const ZuImpCurve3d& c, double t);
    // The derivative of order k, 1 to 3; other orders give the zero vector.
    ZuVector3d deriv(int k) const {
        if (k >= 1 && k <= 3 && !mData.derivIsComputed(k) && mCurve)
            mCurve->evaluate(k, mData, 0);
        return mData.deriv(k);
    }
    ZuVector3d deriv(int k, double t);
    ZuVector3d deriv(int k, const ZuImpCurve3d& c, double t);
    // Whether the first derivative is the zero vector within tol.
    int isSingular(const ZuTol& tol) const;
    // 1 with the curvature in k; 0, k untouched, at a point whose first derivative vanishes
    // within ZuContext::gTol. v receives the component of the second derivative at right angles
    // to the first.
    int curvature(double& k);
    int curvature(double t, double& k);
    int curvature(double& k, ZuVector3d& v);
    int curvature(double t, double& k, ZuVector3d& v);

    // Binds the curve: a link to it, no pending matrix, no evaluator data, then the modified
    // event. Nothing at all when c already is the curve.
    ZuImpPointOnCurve3d& setCurve(const ZuImpCurve3d& c);
    // Drops the cached entries, keeps the evaluator data, then the modified event. Inline: the
    // generic algorithms move a point along its curve at every evaluation.
    ZuImpPointOnCurve3d& setParameter(double t) {
        mData.clearComputed();
        mData.parameter = t;
        notifyModified();
        return *this;
    }

private:
    friend class ZuImpCurve3d;
    friend class ZuImpSurface;
    friend class ZuPointOnCurve2d;
    friend class ZuPointOnCurve3d;
    // The handle of the closest-point search, which lends this point's evaluator data to its
    // copy (kernel/ZuCurvePointDistance.h).
    friend struct ZuCurvePointDistance;
    // The binding to the curve, one path with the point on a surface (kernel/ZuPointBinding.h).
    template <class, class, ZuLinkName> friend class ZuPointBinding;

    enum ScratchTag { kScratchPoint };

    // A scratch point on c (or unbound for a null c) at parameter 0, without a link: it lives
    // inside one const query of c, during which c neither changes nor goes. Unbound, it holds
    // the origin, as a default point at parameter 0 would.
    ZuImpPointOnCurve3d(ScratchTag, const ZuImpCurve3d* c) noexcept;

    // Binds one of the library's constant curves without a link.
    void referToConstant(const ZuImpCurve3d& c);
    void setPoint(double t, const ZuPoint3d& p);

    const ZuImpCurve3d* mCurve;
    mutable ZuPointOnCurve3dData mData;
    // How the point holds its curve; the states are the library's own.
    ZuTargetBinding mBinding;
};

#endif
