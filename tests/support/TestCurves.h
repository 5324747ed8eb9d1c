#ifndef ZU_TEST_TESTCURVES_H
#define ZU_TEST_TESTCURVES_H

// Test-only curve and surface kinds, so that the generic algorithms of the abstract curve and
// surface can be driven before (and independently of) the concrete kinds, and checked against
// closed forms and brute force.
//
// TestCurve: a curve given by a TestShape, i.e. functions for K(t) and its derivatives of
// orders 1 to 3, on an interval of any boundedness, optionally periodic, optionally with a list
// of tangent breaks. It implements every pure operation of ZuImpCurve3d:
//   - evaluate applies the record's pending matrix (all of it to the point, its linear part to
//     the derivatives), makes a TestCurveEvalData when first needed, and fills either just the
//     entry asked for (kFillAsked, like a NURBS curve) or all four entries on each call
//     (kFillAll, like a line);
//   - it counts its evaluate calls per order and can log the parameters they were made at;
//   - its type code is Zu::kCurve3d (Zu::kCurve2d in the public view when it serves a 2D
//     class), a code no concrete kind uses, so no special-case branch of a generic algorithm
//     takes it for a line, polyline, composite or NURBS curve;
//   - transformBy composes the matrix into the curve, reverseParam runs it backwards,
//     getSplitCurves splits its interval, isDegenerate answers what the test configures;
//   - isOn(point, tol) is a brute-force search (dense samples, then ternary refinement), which
//     stands in for the kind's own answer.
// The shapes below (makeXxx) have closed-form derivatives; each documents its interval.
//
// TestSurface: a surface given by S(u, v) and its first and second partials, with an envelope,
// the normal-reversed flag, counters of evaluate/evalNormal/evalPoint calls, iso-parameter
// TestCurves as boundary curves (a side can be switched off), and optional closest-parameter
// functions for the closest-point operations the generic bodies delegate to the kind.

#include <functional>
#include <string>
#include <vector>

#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuEvaluatorDataCurve.h"
#include "ZuEvaluatorDataSurface.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpSurface.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuSurface.h"
#include "ZuVector3d.h"

namespace zutest {

// K(t) and its derivatives; deriv(t, k) for k = 1, 2, 3.
struct TestShape {
    std::string name;
    std::function<ZuPoint3d(double)> point;
    std::function<ZuVector3d(double, int)> deriv;
};

// A circle of radius r about c in the XY plane, traversed with non-uniform speed: the angle is
// s(t) = t + 0.3 sin t, so that s(0) = 0, s(2 pi) = 2 pi, and arc length is not proportional to
// t. Natural interval [0, 2 pi], periodic with period 2 pi.
TestShape makeWobblyCircle(double r = 1.0, const ZuPoint3d& c = ZuPoint3d());
// The uniformly traversed circle of radius r about c in the XY plane, starting on the +x side.
TestShape makeCircle(double r = 1.0, const ZuPoint3d& c = ZuPoint3d());
// y = a sin(k x) in the XY plane, x = t.
TestShape makeSinusoid(double a, double k);
// The cusp (t^2, t^3, 0): the first derivative vanishes at t = 0.
TestShape makeCusp();
// (t, 0, 0) for t < 0 and (t, t, 0) for t >= 0: tangent break at 0.
TestShape makeKinked();
// The helix (r cos t, r sin t, h t): not planar.
TestShape makeHelix(double r = 1.0, double h = 0.5);
// p + t d.
TestShape makeLine(const ZuPoint3d& p, const ZuVector3d& d);
// The parabola (t, t^2, 0).
TestShape makeParabola();
// The ellipse (a cos t, b sin t) about c in the XY plane, counter-clockwise for a, b > 0.
TestShape makeEllipse(double a, double b, const ZuPoint3d& c = ZuPoint3d());
// (sqrt t, 0, 0): finite length 1 on [0, 1], but a speed that grows without bound at 0.
TestShape makeRootCurve();
// (sin t, sin 2t, 0): on [0, pi] it closes at the origin with two different tangents.
TestShape makeLoop();
// The figure-eight (a cos t, a sin t cos t, 0): over [0, 2 pi] a closed curve that crosses
// itself once, at the origin, for t = pi / 2 and t = 3 pi / 2.
TestShape makeFigureEight(double a = 1.0);
// The nodal cubic (t^2 - 1, t^3 - t, 0): an open curve with one loop, crossing itself at the
// origin for t = -1 and t = 1 with the tangents (-2, 2) and (2, 2).
TestShape makeCurl();
// One point for every parameter: every derivative vanishes.
TestShape makeConstant(const ZuPoint3d& p);
// A curve whose evaluation gives no numbers.
TestShape makeNaNCurve();
// The star (r cos t, r sin t) with r = r0 (1 + e cos(k t)), counter-clockwise about the origin
// for 0 < e < 1: k lobes, concave between them. Natural interval [0, 2 pi].
TestShape makeStar(double r0, double e, int k);
// The closed polygon through the vertices in order: vertex i at t = i, back to the first at
// t = n (n vertices), straight in between; its tangent breaks are the integers 1 to n - 1.
TestShape makePolygon(const std::vector<ZuPoint3d>& vertices);

// The evaluator data of TestCurve; it records the pending matrix it was made for. Live
// instances are counted.
class TestCurveEvalData : public ZuEvaluatorDataCurve {
public:
    TestCurveEvalData();
    ~TestCurveEvalData() override;
    ZuMatrix3d matrix; // the pending matrix of the record at creation (identity when none)
    static int live();
};

class TestCurve : public ZuImpCurve3d {
public:
    enum Fill { kFillAsked, kFillAll };

    TestCurve(const TestShape& shape, const ZuImpInterval& interval, Fill fill = kFillAsked);
    TestCurve(const TestCurve& src);
    ~TestCurve() override;

    // Serve a 2D public class: stored code -Zu::kCurve2d.
    TestCurve& as2d();

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    ZuImpObject* copy() const override;
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;
    using ZuImpCurve3d::isOn;

    using ZuImpCurve3d::getInterval;
    void getInterval(ZuImpInterval& interval, int first, int second) const override;
    ZuImpCurve3d& setInterval() override;
    ZuImpCurve3d& setInterval(const ZuImpInterval& interval, int notify) override;
    ZuImpCurve3d& reverseParam() override;
    int isPeriodic(double& period, int flag) const override;
    int isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const override;
    int isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const override;
    void getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const override;
    int getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const override;

    // The closed form of the curve as it stands (its own transformation and reversal applied).
    ZuPoint3d exactPoint(double t) const;
    ZuVector3d exactDeriv(double t, int k) const;

    // Configuration.
    TestCurve& setPeriod(double period); // 0: not periodic
    TestCurve& setBreaks(const std::vector<double>& breaks);
    TestCurve& setDegenerate(Zu::EntityId kind); // Zu::kEntity3d (1): not degenerate
    TestCurve& setFill(Fill fill) {
        mFill = fill;
        return *this;
    }

    // Counters of evaluate, per order 0 to 3, and the parameters of the calls when logging.
    int evaluateCalls(int order) const { return mCalls[order]; }
    int evaluateCalls() const { return mCalls[0] + mCalls[1] + mCalls[2] + mCalls[3]; }
    void resetCounts() const;
    void setLogging(bool on) const { mLogging = on; }
    const std::vector<double>& loggedParams() const { return mLog; }
    const ZuImpInterval& interval() const { return mInterval; }

    static int live();

protected:
    void evaluate(int order, ZuPointOnCurve3dData& data, int all) const override;

private:
    TestShape mShape;
    ZuImpInterval mInterval;
    ZuImpInterval mNatural;
    ZuMatrix3d mMatrix; // applied to the shape
    bool mReversed;     // parameter runs backwards: K(t) = shape(-t)
    double mPeriod;
    std::vector<double> mBreaks;
    Zu::EntityId mDegenerate;
    Fill mFill;
    mutable int mCalls[4];
    mutable bool mLogging;
    mutable std::vector<double> mLog;
};

// Public wrappers that own a TestCurve, the way a concrete public curve class does.
class TestCurveWrapper3d : public ZuCurve3d {
public:
    explicit TestCurveWrapper3d(TestCurve* imp) : ZuCurve3d(imp) {}
    TestCurve* imp() const { return static_cast<TestCurve*>(impObj); }
};

class TestCurveWrapper2d : public ZuCurve2d {
public:
    explicit TestCurveWrapper2d(TestCurve* imp) : ZuCurve2d(imp) {
        if (impObj)
            impObj->setEntity2d(this, Zu::kCurve2d);
    }
    TestCurve* imp() const { return static_cast<TestCurve*>(impObj); }
};

// S(u, v) with its partials: du(uv, k) and dv(uv, k) for k = 1, 2, and the mixed partial.
struct TestSurfaceShape {
    std::string name;
    std::function<ZuPoint3d(const ZuPoint2d&)> point;
    std::function<ZuVector3d(const ZuPoint2d&, int)> du;
    std::function<ZuVector3d(const ZuPoint2d&, int)> dv;
    std::function<ZuVector3d(const ZuPoint2d&)> duv;
};

// The plane o + u a + v b (a and b need not be orthogonal).
TestSurfaceShape makePlaneSurface(const ZuPoint3d& o, const ZuVector3d& a, const ZuVector3d& b);
// The cylinder of radius r about the z axis: (r cos u, r sin u, v).
TestSurfaceShape makeCylinderSurface(double r);
// The saddle (u, v, u^2 - v^2 + u v): non-zero second partials and mixed partial.
TestSurfaceShape makeSaddleSurface();

class TestSurfaceEvalData : public ZuEvaluatorDataSurface {
public:
    TestSurfaceEvalData();
    ~TestSurfaceEvalData() override;
    ZuMatrix3d matrix;
    static int live();
};

class TestSurface : public ZuImpSurface {
public:
    TestSurface(const TestSurfaceShape& shape, const ZuImpInterval& u, const ZuImpInterval& v,
                int normalReversed = 0);
    TestSurface(const TestSurface& src);
    ~TestSurface() override;

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    ZuImpObject* copy() const override;
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    int boundary(ZuImpCurve3d* curves[4]) const override;
    using ZuImpSurface::getClosestPointTo;
    void getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnSurface& pnt,
                           const ZuTol& tol) const override;
    void getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onCurve,
                           ZuImpPointOnSurface& onSurface, const ZuTol& tol) const override;
    void getEnvelope(ZuImpInterval& u, ZuImpInterval& v) const override;
    ZuImpSurface& setEnvelope(const ZuImpInterval& u, const ZuImpInterval& v) override;
    int isPeriodicInU(double& period) const override;
    int isPeriodicInV(double& period) const override;
    ZuPoint3d evalPoint(double u, double v) const override;

    // Configuration. Boundary sides: 0 v = lower, 1 u = upper, 2 v = upper, 3 u = lower; a side
    // is given only when its interval end is bounded and the side is not switched off.
    TestSurface& skipBoundarySide(int side);
    // The parameter pair that getClosestPointTo(point) places (no override when unset).
    std::function<ZuPoint2d(const ZuPoint3d&)> closestParam;
    // The (curve parameter, surface parameters) that getClosestPointTo(curve) places.
    std::function<void(const ZuImpCurve3d&, double&, ZuPoint2d&)> closestToCurve;

    // Public face of the protected queries, for the tests.
    int withinEnvelope(double u, double v, const ZuTol& tol) const {
        return isWithinEnvelope(u, v, tol);
    }
    ZuPoint3d nearestOfCurves(const ZuPoint3d& p, ZuImpCurve3d* const curves[4],
                              const ZuTol& tol) const {
        return closestPointToBoundary(p, curves, tol);
    }

    int evaluateCalls() const { return mEvaluateCalls; }
    int normalCalls() const { return mNormalCalls; }
    int evalPointCalls() const { return mEvalPointCalls; }
    void resetCounts() const { mEvaluateCalls = mNormalCalls = mEvalPointCalls = 0; }

    static int live();

protected:
    void evaluate(int order, ZuPointOnSurfaceData& data, int all) const override;
    void evalNormal(ZuPointOnSurfaceData& data) const override;

private:
    TestSurfaceShape mShape;
    ZuImpInterval mU;
    ZuImpInterval mV;
    ZuMatrix3d mMatrix;
    bool mSkip[4];
    mutable int mEvaluateCalls;
    mutable int mNormalCalls;
    mutable int mEvalPointCalls;
};

class TestSurfaceWrapper : public ZuSurface {
public:
    explicit TestSurfaceWrapper(TestSurface* imp) : ZuSurface(imp) {}
    TestSurface* imp() const { return static_cast<TestSurface*>(impObj); }
};

// Copies an interval's bounds, tolerance and bound bits into a record that may belong to a
// public interval, keeping that record's tie to its wrapper.
void copyInterval(ZuImpInterval& dst, const ZuImpInterval& src);

} // namespace zutest

#endif
