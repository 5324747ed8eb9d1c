#ifndef ZU_TEST_SPLINETESTKINDS_H
#define ZU_TEST_SPLINETESTKINDS_H

// Test-only spline kinds and helpers for the spline base, the polyline and the augmented
// polyline: a spline of any degree that evaluates a closed-form shape (so the base's rules can
// be checked on knot vectors no concrete kind makes yet), views of the protected state, and a
// listener that records the events an object sends.

#include <cmath>
#include <functional>
#include <vector>

#include "WyArray.h"
#include "ZuImpAugPolyline3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuImpSplineEnt3d.h"
#include "ZuKnotVector.h"
#include "ZuLinkName.h"
#include "ZuPointOnCurve3dData.h"
#include "support/TestCurves.h"
#include "support/TestObjects.h"

namespace zutest {

inline WyArray<ZuPoint3d> points3(const std::vector<ZuPoint3d>& v) {
    WyArray<ZuPoint3d> a;
    for (const ZuPoint3d& p : v)
        a.append(p);
    return a;
}

inline WyArray<ZuVector3d> vectors3(const std::vector<ZuVector3d>& v) {
    WyArray<ZuVector3d> a;
    for (const ZuVector3d& p : v)
        a.append(p);
    return a;
}

inline ZuKnotVector knots(const std::vector<double>& v) {
    ZuKnotVector k;
    for (double x : v)
        k.append(x);
    return k;
}

inline std::vector<double> knotValues(const ZuKnotVector& k) {
    std::vector<double> v;
    for (int i = 0; i < k.length(); ++i)
        v.push_back(k[i]);
    return v;
}

// A spline of a configured degree whose evaluation is a closed-form shape (by default the
// straight line through the origin along x), so that its control points and its geometry are
// independent of one another.
class TestSpline : public ZuImpSplineEnt3d {
public:
    TestSpline(int degree, const ZuKnotVector& k, const WyArray<ZuPoint3d>& points,
               int periodic = 0)
        : ZuImpSplineEnt3d(k, points, periodic), mDegree(degree),
          mShape(makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0))) {}
    explicit TestSpline(const WyArray<ZuPoint3d>& points) : ZuImpSplineEnt3d(points), mDegree(3) {
        mShape = makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0));
    }
    TestSpline() : mDegree(3), mShape(makeLine(ZuPoint3d(), ZuVector3d(1, 0, 0))) {}
    TestSpline(const TestSpline& src)
        : ZuImpSplineEnt3d(src), mDegree(src.mDegree), mShape(src.mShape) {}
    // The spline base's assignment; degree and shape stay.
    TestSpline& operator=(const TestSpline& src) {
        ZuImpSplineEnt3d::operator=(src);
        return *this;
    }

    TestSpline& setShape(const TestShape& s) {
        mShape = s;
        return *this;
    }
    // Serve a 2D public class: stored code -Zu::kSplineEnt2d.
    TestSpline& as2d() {
        setEntity2d(nullptr, Zu::kSplineEnt2d);
        return *this;
    }

    int degree() const override { return mDegree; }
    int hasFitData() const override { return 0; }
    Zu::EntityId type(int flag) const override {
        if (!flag)
            return Zu::kSplineEnt3d;
        const int c = entityType();
        return static_cast<Zu::EntityId>(c < 0 ? -c : c);
    }
    ZuImpObject* copy() const override { return new TestSpline(*this); }
    int isOn(const ZuPoint3d&, const ZuTol&) const override { return 0; }
    using ZuImpCurve3d::isOn;
    void getSplitCurves(double, ZuImpCurve3d*& a, ZuImpCurve3d*& b) const override {
        a = nullptr;
        b = nullptr;
    }
    ZuImpEntity3d* project(const ZuImpPlanarEnt&, const ZuVector3d&, const ZuTol&) const override {
        return nullptr;
    }

    std::uint16_t flags() const { return mFlags; }
    void setFlags(std::uint16_t f) { mFlags = f; }
    const ZuImpInterval& storedInterval() const { return mInterval; }
    const WyArray<ZuPoint3d>& points() const { return mControlPoints; }

protected:
    void evaluate(int order, ZuPointOnCurve3dData& data, int) const override {
        const double t = data.parameter;
        if (order == 0)
            data.setPoint(mShape.point(t));
        else
            data.setDeriv(order, mShape.deriv(t, order));
    }

private:
    int mDegree;
    TestShape mShape;
};

// Views of the protected state of the polyline family.
class PolylineView : public ZuImpPolyline3d {
public:
    using ZuImpPolyline3d::ZuImpPolyline3d;
    PolylineView& as2d() {
        setEntity2d(nullptr, Zu::kPolyline2d);
        return *this;
    }
    using ZuImpPolyline3d::setKnots;
    std::uint16_t flags() const { return mFlags; }
    void setFlags(std::uint16_t f) { mFlags = f; }
    const ZuImpInterval& storedInterval() const { return mInterval; }
    void evaluateInto(ZuPointOnCurve3dData& data) const { evaluate(0, data, 0); }
};

class AugView : public ZuImpAugPolyline3d {
public:
    using ZuImpAugPolyline3d::ZuImpAugPolyline3d;
    // The object as if it had been sampled from source at its knots.
    void setSource(const ZuImpCurve3d* source) { mSource = source; }
    const ZuImpCurve3d* source() const { return mSource; }
    int storedD1() const { return mD1.length(); }
    int storedD2() const { return mD2.length(); }
    // The same for any augmented polyline (a copy is not a view).
    static int storedD1(const ZuImpAugPolyline3d& a) { return (a.*(&AugView::mD1)).length(); }
    static int storedD2(const ZuImpAugPolyline3d& a) { return (a.*(&AugView::mD2)).length(); }
    static const ZuImpCurve3d* source(const ZuImpAugPolyline3d& a) {
        return a.*(&AugView::mSource);
    }
    std::uint16_t flags() const { return mFlags; }
    const ZuImpInterval& storedInterval() const { return mInterval; }
};

// Records the events that obj sends: a listener that depends on it through a link of kind
// kLinkPointOnCurve.
class Listener {
public:
    explicit Listener(const ZuImpObject& obj, int id = 900) : mListener(id) {
        TestObject::clearLogs();
        mListener.createLink(obj, kLinkPointOnCurve);
    }
    // The events heard since construction or the last clear, as a string ("mmt").
    std::string events() const {
        std::string s;
        for (const HeardEvent& e : TestObject::heard())
            if (e.id == mListener.id())
                s += e.event;
        return s;
    }
    void clear() const { TestObject::clearLogs(); }

private:
    TestObject mListener;
};

inline bool near(const ZuPoint3d& a, const ZuPoint3d& b, double tol = 1e-12) {
    return a.distanceTo(b) <= tol;
}
inline bool near(const ZuVector3d& a, const ZuVector3d& b, double tol = 1e-12) {
    return (a - b).length() <= tol;
}

} // namespace zutest

#endif
