/*
 * Supplies analytic curves and surfaces whose points and derivatives have closed forms, and wraps
 * them in classes that plug into the ZuImp base classes. The makers return bundles of lambdas that
 * hold their parameters by value, so a shape stays usable after its maker returns. A curve calls
 * its lambdas at the parameter, negated when reversed, then applies its own matrix and finally the
 * record's pending matrix; a surface does the same without reversal. Constructors and destructors
 * keep live counts shared by the whole program, while evaluation calls are counted per object. A
 * surface hands out its borders as new curve objects built from its own lambdas.
 */
#include "TestCurves.h"

#include <cmath>
#include <limits>

#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuPointOnCurve3dData.h"
#include "ZuPointOnSurfaceData.h"
#include "ZuTol.h"

namespace zutest {

namespace {

// Constructors add one and destructors take it back, so a test can compare live() before and after
// a scenario to find an object that was not deleted. These are plain ints without locking, so the
// counts hold only if counted objects are not created or destroyed on several threads at once.
int gCurveLive = 0;
int gCurveDataLive = 0;
int gSurfaceLive = 0;
int gSurfaceDataLive = 0;

ZuVector3d linearPart(const ZuMatrix3d& m, const ZuVector3d& v) {
    return m * v; // vectors take the linear part only
}

} // namespace

// In set(which, value) the selector names the bounded end: 1 bounds the interval below, 0 bounds
// it above. The fully bounded test has to come first, because [2, 5] is also bounded below and
// would otherwise lose its upper end. An interval [2, inf) becomes set(1, 2).
void copyInterval(ZuImpInterval& dst, const ZuImpInterval& src) {
    if (src.isBounded())
        dst.set(src.lowerBound(), src.upperBound());
    else if (src.isBoundedBelow())
        dst.set(1, src.lowerBound());
    else if (src.isBoundedAbove())
        dst.set(0, src.upperBound());
    else
        dst.set();
    dst.setTolerance(src.tolerance());
}

// ---------------------------------------------------------------------------------------------
// Shapes

TestShape makeWobblyCircle(double r, const ZuPoint3d& c) {
    TestShape s;
    s.name = "wobbly circle";
    s.point = [r, c](double t) {
        const double a = t + 0.3 * std::sin(t);
        return c + ZuVector3d(r * std::cos(a), r * std::sin(a), 0.0);
    };
    // Chain rule on the angle a(t): s1, s2 and s3 are its first three derivatives, and
    // differentiating e gives s1 n while differentiating n gives -s1 e. At t = 0, s1 = 1.3 and s2
    // = 0, so the first derivative is (0, 1.3 r, 0) and the second is (-1.69 r, 0, 0).
    s.deriv = [r](double t, int k) {
        const double a = t + 0.3 * std::sin(t);
        const double s1 = 1.0 + 0.3 * std::cos(t);
        const double s2 = -0.3 * std::sin(t);
        const double s3 = -0.3 * std::cos(t);
        const ZuVector3d e(std::cos(a), std::sin(a), 0.0);  // radial
        const ZuVector3d n(-std::sin(a), std::cos(a), 0.0); // tangential
        switch (k) {
        case 1:
            return n * (r * s1);
        case 2:
            return n * (r * s2) - e * (r * s1 * s1);
        case 3:
            return n * (r * (s3 - s1 * s1 * s1)) - e * (3.0 * r * s1 * s2);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

TestShape makeCircle(double r, const ZuPoint3d& c) {
    TestShape s;
    s.name = "circle";
    s.point = [r, c](double t) { return c + ZuVector3d(r * std::cos(t), r * std::sin(t), 0.0); };
    // The centre is not captured, because a constant offset vanishes on differentiation.
    s.deriv = [r](double t, int k) {
        const double cs = std::cos(t), sn = std::sin(t);
        switch (k) {
        case 1:
            return ZuVector3d(-r * sn, r * cs, 0.0);
        case 2:
            return ZuVector3d(-r * cs, -r * sn, 0.0);
        case 3:
            return ZuVector3d(r * sn, -r * cs, 0.0);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

TestShape makeSinusoid(double a, double k) {
    TestShape s;
    s.name = "sinusoid";
    s.point = [a, k](double t) { return ZuPoint3d(t, a * std::sin(k * t), 0.0); };
    // Differentiating brings out one more factor k per order: with a = 2 and k = 3 the largest |y|
    // value is 2 for the point, then 6, 18 and 54 for orders 1 to 3.
    s.deriv = [a, k](double t, int order) {
        switch (order) {
        case 1:
            return ZuVector3d(1.0, a * k * std::cos(k * t), 0.0);
        case 2:
            return ZuVector3d(0.0, -a * k * k * std::sin(k * t), 0.0);
        case 3:
            return ZuVector3d(0.0, -a * k * k * k * std::cos(k * t), 0.0);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

TestShape makeCusp() {
    TestShape s;
    s.name = "cusp";
    s.point = [](double t) { return ZuPoint3d(t * t, t * t * t, 0.0); };
    // At t = 0 order 1 gives the zero vector while order 2 gives (2, 0, 0), so a tangent direction
    // there has to come from the second derivative.
    s.deriv = [](double t, int k) {
        switch (k) {
        case 1:
            return ZuVector3d(2.0 * t, 3.0 * t * t, 0.0);
        case 2:
            return ZuVector3d(2.0, 6.0 * t, 0.0);
        case 3:
            return ZuVector3d(0.0, 6.0, 0.0);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

TestShape makeKinked() {
    TestShape s;
    s.name = "kinked";
    s.point = [](double t) { return ZuPoint3d(t, t < 0.0 ? 0.0 : t, 0.0); };
    // At t = 0 the right-hand slope (1, 1, 0) is returned. The shape itself carries no record of
    // the break: a TestCurve built on it reports the break only after setBreaks is given 0.
    s.deriv = [](double t, int k) {
        return k == 1 ? ZuVector3d(1.0, t < 0.0 ? 0.0 : 1.0, 0.0) : ZuVector3d();
    };
    return s;
}

TestShape makeHelix(double r, double h) {
    TestShape s;
    s.name = "helix";
    s.point = [r, h](double t) { return ZuPoint3d(r * std::cos(t), r * std::sin(t), h * t); };
    s.deriv = [r, h](double t, int k) {
        const double cs = std::cos(t), sn = std::sin(t);
        switch (k) {
        case 1:
            return ZuVector3d(-r * sn, r * cs, h);
        case 2:
            return ZuVector3d(-r * cs, -r * sn, 0.0);
        case 3:
            return ZuVector3d(r * sn, -r * cs, 0.0);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

// The direction is used as it is, not normalized, so t counts multiples of d. With d = (3, 4, 0)
// the speed is 5, and t = 2 lies 10 away from p.
TestShape makeLine(const ZuPoint3d& p, const ZuVector3d& d) {
    TestShape s;
    s.name = "line";
    s.point = [p, d](double t) { return p + d * t; };
    s.deriv = [d](double, int k) { return k == 1 ? d : ZuVector3d(); };
    return s;
}

TestShape makeParabola() {
    TestShape s;
    s.name = "parabola";
    s.point = [](double t) { return ZuPoint3d(t, t * t, 0.0); };
    s.deriv = [](double t, int k) {
        return k == 1 ? ZuVector3d(1.0, 2.0 * t, 0.0)
                      : (k == 2 ? ZuVector3d(0.0, 2.0, 0.0) : ZuVector3d());
    };
    return s;
}

TestShape makeEllipse(double a, double b, const ZuPoint3d& c) {
    TestShape s;
    s.name = "ellipse";
    s.point = [a, b, c](double t) { return c + ZuVector3d(a * std::cos(t), b * std::sin(t), 0.0); };
    s.deriv = [a, b](double t, int k) {
        const double cs = std::cos(t), sn = std::sin(t);
        switch (k) {
        case 1:
            return ZuVector3d(-a * sn, b * cs, 0.0);
        case 2:
            return ZuVector3d(-a * cs, -b * sn, 0.0);
        case 3:
            return ZuVector3d(a * sn, -b * cs, 0.0);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

TestShape makeRootCurve() {
    TestShape s;
    s.name = "root";
    // Needs t >= 0, since the square root of a negative number is NaN. At t = 0 the point is still
    // finite, but the first derivative divides by zero and becomes infinite; at t = 4 it is 0.25.
    s.point = [](double t) { return ZuPoint3d(std::sqrt(t), 0.0, 0.0); };
    s.deriv = [](double t, int k) {
        return k == 1 ? ZuVector3d(0.5 / std::sqrt(t), 0.0, 0.0)
                      : ZuVector3d(-0.25 / (t * std::sqrt(t)), 0.0, 0.0);
    };
    return s;
}

TestShape makeLoop() {
    TestShape s;
    s.name = "loop";
    s.point = [](double t) { return ZuPoint3d(std::sin(t), std::sin(2 * t), 0.0); };
    // The two end tangents on [0, pi] are (1, 2, 0) at t = 0 and (-1, 2, 0) at t = pi. The default
    // branch holds the third derivative.
    s.deriv = [](double t, int k) {
        switch (k) {
        case 1:
            return ZuVector3d(std::cos(t), 2 * std::cos(2 * t), 0.0);
        case 2:
            return ZuVector3d(-std::sin(t), -4 * std::sin(2 * t), 0.0);
        default:
            return ZuVector3d(-std::cos(t), -8 * std::cos(2 * t), 0.0);
        }
    };
    return s;
}

TestShape makeFigureEight(double a) {
    TestShape s;
    s.name = "figure-eight";
    s.point = [a](double t) {
        return ZuPoint3d(a * std::cos(t), a * std::sin(t) * std::cos(t), 0.0);
    };
    // The y coordinate is (a / 2) sin 2t.
    s.deriv = [a](double t, int k) {
        const double c = std::cos(t), sn = std::sin(t), c2 = std::cos(2 * t), s2 = std::sin(2 * t);
        switch (k) {
        case 1:
            return ZuVector3d(-a * sn, a * c2, 0.0);
        case 2:
            return ZuVector3d(-a * c, -2 * a * s2, 0.0);
        case 3:
            return ZuVector3d(a * sn, -4 * a * c2, 0.0);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

TestShape makeCurl() {
    TestShape s;
    s.name = "curl";
    s.point = [](double t) { return ZuPoint3d(t * t - 1.0, t * t * t - t, 0.0); };
    s.deriv = [](double t, int k) {
        switch (k) {
        case 1:
            return ZuVector3d(2 * t, 3 * t * t - 1.0, 0.0);
        case 2:
            return ZuVector3d(2.0, 6 * t, 0.0);
        case 3:
            return ZuVector3d(0.0, 6.0, 0.0);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

TestShape makeConstant(const ZuPoint3d& p) {
    TestShape s;
    s.name = "constant";
    s.point = [p](double) { return p; };
    // The speed is zero everywhere, so code that divides by the derivative length or normalizes
    // the tangent meets its degenerate case at whatever parameter it picks.
    s.deriv = [](double, int) { return ZuVector3d(); };
    return s;
}

TestShape makeNaNCurve() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TestShape s;
    s.name = "nan";
    s.point = [nan](double) { return ZuPoint3d(nan, nan, nan); };
    s.deriv = [nan](double, int) { return ZuVector3d(nan, nan, nan); };
    return s;
}

TestShape makeStar(double r0, double e, int k) {
    TestShape s;
    s.name = "star";
    // r and its derivatives; the point is r u with u = (cos t, sin t) and u' = w = (-sin t, cos t).
    auto radius = [r0, e, k](double t, int order) {
        const double kt = k * t;
        switch (order) {
        case 0:
            return r0 * (1.0 + e * std::cos(kt));
        case 1:
            return -r0 * e * k * std::sin(kt);
        case 2:
            return -r0 * e * k * k * std::cos(kt);
        default:
            // The product is evaluated from the left starting with the double r0, so the powers of
            // k are formed in floating point and cannot overflow an int.
            return r0 * e * k * k * k * std::sin(kt);
        }
    };
    s.point = [radius](double t) {
        const double r = radius(t, 0);
        return ZuPoint3d(r * std::cos(t), r * std::sin(t), 0.0);
    };
    // Product rule on r u, using u' = w and w' = -u, which is where the subtracted r and r1 terms
    // come from. For r0 = 1, e = 0.5, k = 3 at t = 0: r = 1.5, r1 = 0 and r2 = -4.5, so the second
    // derivative is (-6, 0, 0).
    s.deriv = [radius](double t, int order) {
        const ZuVector3d u(std::cos(t), std::sin(t), 0.0), w(-std::sin(t), std::cos(t), 0.0);
        const double r = radius(t, 0), r1 = radius(t, 1), r2 = radius(t, 2), r3 = radius(t, 3);
        switch (order) {
        case 1:
            return u * r1 + w * r;
        case 2:
            return u * (r2 - r) + w * (2.0 * r1);
        case 3:
            return u * (r3 - 3.0 * r1) + w * (3.0 * r2 - r);
        default:
            return ZuVector3d();
        }
    };
    return s;
}

// The vertex list must not be empty, because both the clamping and the % n wrap need n >= 1. The
// lambdas keep their own copy of the list. As with the kinked shape, the corners have to be passed
// to setBreaks for a TestCurve to report them.
TestShape makePolygon(const std::vector<ZuPoint3d>& vertices) {
    TestShape s;
    s.name = "polygon";
    const int n = static_cast<int>(vertices.size());
    // The edge that holds t (the first or last one outside [0, n]) and the fraction along it.
    auto edge = [n](double t, double& f) {
        int i = static_cast<int>(std::floor(t));
        if (i < 0)
            i = 0;
        // Keeps t = n on the closing edge. With 4 vertices, t = 4 gives i = 3 and f = 1, which
        // lands on vertex 0 through the wrap; t = 2.25 gives i = 2 and f = 0.25.
        if (i > n - 1)
            i = n - 1;
        // The fraction is not clamped, so a parameter outside [0, n] extends the first or last
        // edge in a straight line: t = -0.5 gives edge 0 with f = -0.5.
        f = t - i;
        return i;
    };
    s.point = [vertices, n, edge](double t) {
        double f;
        const int i = edge(t, f);
        const ZuPoint3d& a = vertices[i];
        const ZuPoint3d& b = vertices[(i + 1) % n];
        return a + (b - a) * f;
    };
    s.deriv = [vertices, n, edge](double t, int k) {
        double f;
        const int i = edge(t, f);
        return k == 1 ? vertices[(i + 1) % n] - vertices[i] : ZuVector3d();
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
// TestCurve

TestCurveEvalData::TestCurveEvalData() {
    ++gCurveDataLive;
}

TestCurveEvalData::~TestCurveEvalData() {
    --gCurveDataLive;
}

int TestCurveEvalData::live() {
    return gCurveDataLive;
}

// The interval is stored twice: mInterval is the working one that setInterval, reverseParam and
// splitting change, and mNatural is what setInterval() without arguments goes back to. A new curve
// has no period, no breaks and is not degenerate until the setters say otherwise.
TestCurve::TestCurve(const TestShape& shape, const ZuImpInterval& interval, Fill fill)
    : mShape(shape), mInterval(interval), mNatural(interval), mReversed(false), mPeriod(0.0),
      mDegenerate(Zu::kEntity3d), mFill(fill), mCalls{0, 0, 0, 0}, mLogging(false) {
    setEntityType(*this, Zu::kCurve3d, Zu::kCurve2d);
    ++gCurveLive;
}

// Geometry and configuration are copied, but the call counters start at zero, the log is empty and
// logging is off, so a copy made inside an algorithm does not inherit its source's statistics. The
// live count must be raised here as well, since the destructor lowers it for copies too.
TestCurve::TestCurve(const TestCurve& src)
    : ZuImpCurve3d(src), mShape(src.mShape), mInterval(src.mInterval), mNatural(src.mNatural),
      mMatrix(src.mMatrix), mReversed(src.mReversed), mPeriod(src.mPeriod), mBreaks(src.mBreaks),
      mDegenerate(src.mDegenerate), mFill(src.mFill), mCalls{0, 0, 0, 0}, mLogging(false) {
    ++gCurveLive;
}

TestCurve::~TestCurve() {
    --gCurveLive;
}

int TestCurve::live() {
    return gCurveLive;
}

TestCurve& TestCurve::as2d() {
    setEntity2d(nullptr, Zu::kCurve2d);
    return *this;
}

int TestCurve::isKindOf(Zu::EntityId id, int flag) const {
    return ZuImpCurve3d::isKindOf(id, flag);
}

// Flag 0 gives the curve's own code whatever it serves. Otherwise the stored code is returned
// without its sign, so after as2d, which stores a negative code, the answer is Zu::kCurve2d.
Zu::EntityId TestCurve::type(int flag) const {
    if (!flag)
        return Zu::kCurve3d;
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

ZuImpObject* TestCurve::copy() const {
    return new TestCurve(*this);
}

// Shapes cannot be compared as functions, so their names stand for them. Curves then need equal
// intervals, the same point within tol at one sample parameter, and equal matrices. Comparing
// type(1) first keeps a curve serving a 2D class from equalling one serving a 3D class. Period,
// breaks, fill mode and counters play no part.
int TestCurve::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (&other == this)
        return 1;
    if (other.type(0) != Zu::kCurve3d || other.type(1) != type(1))
        return 0;
    const TestCurve* o = dynamic_cast<const TestCurve*>(&other);
    if (!o || o->mShape.name != mShape.name || !(o->mInterval == mInterval))
        return 0;
    const double t = mInterval.element();
    return exactPoint(t).isEqualTo(o->exactPoint(t), tol) && mMatrix.isEqualTo(o->mMatrix, tol);
}

// Multiplying from the left makes the new matrix act after the earlier ones: transforming by A and
// then B leaves B * A, applied to the shape's points. Intervals and breaks stay as they are,
// because the parameter does not change.
ZuImpEntity3d& TestCurve::transformBy(const ZuMatrix3d& m) {
    mMatrix.preMultBy(m);
    notifyTransformed(m);
    return *this;
}

ZuPoint3d TestCurve::exactPoint(double t) const {
    return mMatrix * mShape.point(mReversed ? -t : t);
}

// A reversed curve is shape(-t), so each differentiation contributes a factor -1. Orders 1 and 3
// change sign and order 2 does not: a shape tangent (1, 0, 0) comes out as (-1, 0, 0), while the
// curvature vector is kept.
ZuVector3d TestCurve::exactDeriv(double t, int k) const {
    ZuVector3d d = linearPart(mMatrix, mShape.deriv(mReversed ? -t : t, k));
    return mReversed && (k % 2) ? -d : d;
}

// Works on exactPoint directly, so it neither raises the evaluate counters nor adds to the log.
int TestCurve::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    // Brute force: dense samples over the interval (a window of 2000 around its bound, or
    // around 0, where it is open), then ternary refinement next to the nearest sample.
    double a, b;
    if (mInterval.isBounded()) {
        a = mInterval.lowerBound();
        b = mInterval.upperBound();
    } else if (mInterval.isBoundedBelow()) {
        a = mInterval.lowerBound();
        b = a + 2000.0;
    } else if (mInterval.isBoundedAbove()) {
        b = mInterval.upperBound();
        a = b - 2000.0;
    } else {
        a = -1000.0;
        b = 1000.0;
    }
    const int n = 4096;
    const double h = (b - a) / n;
    auto dist = [&](double t) { return (exactPoint(t) - p).length(); };
    int best = 0;
    double bestD = dist(a);
    for (int i = 1; i <= n; ++i) {
        const double d = dist(a + i * h);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // The bracket spans one sample step on each side of the nearest sample and is cut off at the
    // ends of the range. On [0, 4096], where h = 1, a nearest sample at 10 gives [9, 11], and one
    // at 0 gives [0, 1].
    double lo = a + (best > 0 ? best - 1 : 0) * h;
    double hi = a + (best < n ? best + 1 : n) * h;
    // Each pass keeps two thirds of the bracket, so 200 passes shrink it to the limit of double
    // precision. This relies on the distance having a single minimum inside the bracket.
    for (int i = 0; i < 200; ++i) {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (dist(m1) < dist(m2))
            hi = m2;
        else
            lo = m1;
    }
    return exactPoint(0.5 * (lo + hi)).isEqualTo(p, tol) ? 1 : 0;
}

void TestCurve::getInterval(ZuImpInterval& interval, int, int) const {
    copyInterval(interval, mInterval);
}

ZuImpCurve3d& TestCurve::setInterval() {
    mInterval = mNatural;
    notifySetInterval();
    return *this;
}

ZuImpCurve3d& TestCurve::setInterval(const ZuImpInterval& interval, int notify) {
    copyInterval(mInterval, interval);
    if (notify)
        notifySetInterval();
    return *this;
}

// Mirrors the working interval about 0 to match the flipped parameter: [2, 5] becomes [-5, -2],
// and the point found at 2 before is found at -2 afterwards. A one-sided interval swaps its
// bounded end, so [2, inf) becomes (-inf, -2] through selector 0. Breaks are negated so that they
// stay at the same points of the curve.
ZuImpCurve3d& TestCurve::reverseParam() {
    mReversed = !mReversed;
    ZuImpInterval r;
    if (mInterval.isBounded())
        r.set(-mInterval.upperBound(), -mInterval.lowerBound());
    else if (mInterval.isBoundedBelow())
        r.set(0, -mInterval.lowerBound());
    else if (mInterval.isBoundedAbove())
        r.set(1, -mInterval.upperBound());
    r.setTolerance(mInterval.tolerance());
    mInterval = r;
    for (double& t : mBreaks)
        t = -t;
    notifyModified();
    return *this;
}

// The period argument is written only when the curve is periodic; otherwise the caller's value is
// left alone.
int TestCurve::isPeriodic(double& period, int) const {
    if (mPeriod <= 0.0)
        return 0;
    period = mPeriod;
    return 1;
}

// Reports degeneracy through the return value only: result is null even when 1 is returned, so a
// caller must test it before use. The overload below supplies the kind.
int TestCurve::isDegenerate(ZuImpEntity3d*& result, const ZuTol&) const {
    result = nullptr;
    return mDegenerate != Zu::kEntity3d;
}

int TestCurve::isDegenerate(Zu::EntityId& kind, const ZuTol&) const {
    if (mDegenerate == Zu::kEntity3d)
        return 0;
    kind = mDegenerate;
    return 1;
}

// Both pieces are full copies whose working interval is narrowed, so they keep the original
// parameterization: [0, 10] split at 4 gives [0, 4] and [4, 10]. They also keep mNatural, so
// setInterval() widens a piece to the whole curve again. A parameter outside the interval leaves
// both pointers null. The caller receives the new objects and has to release them.
void TestCurve::getSplitCurves(double param, ZuImpCurve3d*& piece1, ZuImpCurve3d*& piece2) const {
    piece1 = piece2 = nullptr;
    if (!(mInterval.contains(param)))
        return;
    TestCurve* lower = new TestCurve(*this);
    TestCurve* upper = new TestCurve(*this);
    if (!lower || !upper) {
        delete lower;
        delete upper;
        return;
    }
    if (mInterval.isBoundedBelow())
        lower->mInterval.set(mInterval.lowerBound(), param);
    else
        lower->mInterval.set(0, param);
    if (mInterval.isBoundedAbove())
        upper->mInterval.set(param, mInterval.upperBound());
    else
        upper->mInterval.set(1, param);
    piece1 = lower;
    piece2 = upper;
}

// Clears the caller's array first, then filters the configured breaks by the current interval,
// keeping their stored order. Breaks 1, 2, 3 on [1.5, 3.5] yield 2 and 3. Split pieces rely on
// this filter, since both carry the full list.
int TestCurve::getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol&) const {
    params.setLogicalLength(0);
    for (double t : mBreaks)
        if (mInterval.contains(t))
            params.append(t);
    return params.length() > 0;
}

TestCurve& TestCurve::setPeriod(double period) {
    mPeriod = period;
    return *this;
}

TestCurve& TestCurve::setBreaks(const std::vector<double>& breaks) {
    mBreaks = breaks;
    return *this;
}

TestCurve& TestCurve::setDegenerate(Zu::EntityId kind) {
    mDegenerate = kind;
    return *this;
}

// Clears the statistics but leaves logging switched on or off as it was.
void TestCurve::resetCounts() const {
    mCalls[0] = mCalls[1] = mCalls[2] = mCalls[3] = 0;
    mLog.clear();
}

void TestCurve::evaluate(int order, ZuPointOnCurve3dData& data, int) const {
    if (order >= 0 && order <= 3)
        ++mCalls[order];
    if (mLogging)
        mLog.push_back(data.parameter);
    if (!data.evaluatorData) {
        TestCurveEvalData* ed = new TestCurveEvalData;
        if (!ed)
            return;
        // The matrix is recorded once, when the evaluator data is created. Later calls on the same
        // record still evaluate with its current pending matrix, so the two can differ.
        if (data.pendingMatrix)
            ed->matrix = *data.pendingMatrix;
        data.evaluatorData = ed;
    }
    const ZuMatrix3d identity;
    const ZuMatrix3d& m = data.pendingMatrix ? *data.pendingMatrix : identity;
    const double t = data.parameter;
    // exactPoint already includes the curve's own matrix, so the pending matrix is applied last,
    // on top of it. In this mode the requested order does not matter, and the counters show how
    // many calls were made rather than which entries were filled.
    if (mFill == kFillAll) {
        data.setPoint(m * exactPoint(t));
        for (int k = 1; k <= 3; ++k)
            data.setDeriv(k, linearPart(m, exactDeriv(t, k)));
        return;
    }
    if (order == 0)
        data.setPoint(m * exactPoint(t));
    else if (order >= 1 && order <= 3)
        data.setDeriv(order, linearPart(m, exactDeriv(t, order)));
}

// ---------------------------------------------------------------------------------------------
// Surface shapes

TestSurfaceShape makePlaneSurface(const ZuPoint3d& o, const ZuVector3d& a, const ZuVector3d& b) {
    TestSurfaceShape s;
    s.name = "plane";
    s.point = [o, a, b](const ZuPoint2d& uv) { return o + a * uv.x + b * uv.y; };
    s.du = [a](const ZuPoint2d&, int k) { return k == 1 ? a : ZuVector3d(); };
    s.dv = [b](const ZuPoint2d&, int k) { return k == 1 ? b : ZuVector3d(); };
    s.duv = [](const ZuPoint2d&) { return ZuVector3d(); };
    return s;
}

TestSurfaceShape makeCylinderSurface(double r) {
    TestSurfaceShape s;
    s.name = "cylinder";
    s.point = [r](const ZuPoint2d& uv) {
        return ZuPoint3d(r * std::cos(uv.x), r * std::sin(uv.x), uv.y);
    };
    // The angle runs along uv.x in radians and the height along uv.y. The second u-partial points
    // from the surface back to the axis with length r.
    s.du = [r](const ZuPoint2d& uv, int k) {
        return k == 1 ? ZuVector3d(-r * std::sin(uv.x), r * std::cos(uv.x), 0.0)
                      : ZuVector3d(-r * std::cos(uv.x), -r * std::sin(uv.x), 0.0);
    };
    s.dv = [](const ZuPoint2d&, int k) { return k == 1 ? ZuVector3d(0, 0, 1) : ZuVector3d(); };
    s.duv = [](const ZuPoint2d&) { return ZuVector3d(); };
    return s;
}

TestSurfaceShape makeSaddleSurface() {
    TestSurfaceShape s;
    s.name = "saddle";
    // At (1, 2) the height is 1 - 4 + 2 = -1, and the first partials are (1, 0, 4) and (0, 1, -3).
    // The mixed partial is the constant 1 that comes from the u v term.
    s.point = [](const ZuPoint2d& uv) {
        return ZuPoint3d(uv.x, uv.y, uv.x * uv.x - uv.y * uv.y + uv.x * uv.y);
    };
    s.du = [](const ZuPoint2d& uv, int k) {
        return k == 1 ? ZuVector3d(1, 0, 2 * uv.x + uv.y) : ZuVector3d(0, 0, 2);
    };
    s.dv = [](const ZuPoint2d& uv, int k) {
        return k == 1 ? ZuVector3d(0, 1, -2 * uv.y + uv.x) : ZuVector3d(0, 0, -2);
    };
    s.duv = [](const ZuPoint2d&) { return ZuVector3d(0, 0, 1); };
    return s;
}

// ---------------------------------------------------------------------------------------------
// TestSurface

TestSurfaceEvalData::TestSurfaceEvalData() {
    ++gSurfaceDataLive;
}

TestSurfaceEvalData::~TestSurfaceEvalData() {
    --gSurfaceDataLive;
}

int TestSurfaceEvalData::live() {
    return gSurfaceDataLive;
}

TestSurface::TestSurface(const TestSurfaceShape& shape, const ZuImpInterval& u,
                         const ZuImpInterval& v, int normalReversed)
    : ZuImpSurface(normalReversed), mShape(shape), mU(u), mV(v), mSkip{false, false, false, false},
      mEvaluateCalls(0), mNormalCalls(0), mEvalPointCalls(0) {
    ++gSurfaceLive;
}

// Carries over the switched-off sides and the closest-point functions, so a copy answers those
// queries like its source, while its call counters restart at zero.
TestSurface::TestSurface(const TestSurface& src)
    : ZuImpSurface(src), closestParam(src.closestParam), closestToCurve(src.closestToCurve),
      mShape(src.mShape), mU(src.mU), mV(src.mV),
      mMatrix(src.mMatrix), mSkip{src.mSkip[0], src.mSkip[1], src.mSkip[2], src.mSkip[3]},
      mEvaluateCalls(0), mNormalCalls(0), mEvalPointCalls(0) {
    ++gSurfaceLive;
}

TestSurface::~TestSurface() {
    --gSurfaceLive;
}

int TestSurface::live() {
    return gSurfaceLive;
}

int TestSurface::isKindOf(Zu::EntityId id, int flag) const {
    return ZuImpSurface::isKindOf(id, flag);
}

Zu::EntityId TestSurface::type(int) const {
    return Zu::kSurface;
}

ZuImpObject* TestSurface::copy() const {
    return new TestSurface(*this);
}

int TestSurface::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (!ZuImpSurface::isEqualTo(other, tol))
        return 0;
    const TestSurface* o = dynamic_cast<const TestSurface*>(&other);
    return o && o->mShape.name == mShape.name && o->mMatrix.isEqualTo(mMatrix, tol);
}

ZuImpEntity3d& TestSurface::transformBy(const ZuMatrix3d& m) {
    mMatrix.preMultBy(m);
    ZuImpSurface::transformBy(m);
    notifyTransformed(m);
    return *this;
}

// An index outside 0 to 3 is ignored. Returning the surface lets several sides be switched off in
// one chained expression.
TestSurface& TestSurface::skipBoundarySide(int side) {
    if (side >= 0 && side < 4)
        mSkip[side] = true;
    return *this;
}

// Fills all four slots, with null for a side that is unbounded or switched off, and returns 1 if
// at least one curve was made. The curves are new objects that the caller has to release, and they
// count in TestCurve::live().
int TestSurface::boundary(ZuImpCurve3d* curves[4]) const {
    // Each side as an iso-parameter curve of this surface, in the order v = lower, u = upper,
    // v = upper, u = lower.
    const bool bounded[4] = {mV.isBoundedBelow() != 0, mU.isBoundedAbove() != 0,
                             mV.isBoundedAbove() != 0, mU.isBoundedBelow() != 0};
    int any = 0;
    for (int side = 0; side < 4; ++side) {
        curves[side] = nullptr;
        if (!bounded[side] || mSkip[side])
            continue;
        const bool alongU = side == 0 || side == 2;
        const double fixed = side == 0   ? mV.lowerBound()
                             : side == 1 ? mU.upperBound()
                             : side == 2 ? mV.upperBound()
                                         : mU.lowerBound();
        // The shape and matrix are captured by value, so a border curve stays valid after the
        // surface is gone and does not follow its later transformations.
        const TestSurfaceShape shape = mShape;
        const ZuMatrix3d m = mMatrix;
        TestShape iso;
        iso.name = "boundary";
        // On the saddle with v = -1 as lower bound, side 0 runs through (t, -1, t^2 - 1 - t).
        iso.point = [shape, m, alongU, fixed](double t) {
            return m * shape.point(alongU ? ZuPoint2d(t, fixed) : ZuPoint2d(fixed, t));
        };
        iso.deriv = [shape, m, alongU, fixed](double t, int k) {
            // The surface shape provides pure partials of orders 1 and 2 only, so a third
            // derivative is answered with zero and should not be taken as the exact value.
            if (k > 2)
                return ZuVector3d();
            const ZuPoint2d uv = alongU ? ZuPoint2d(t, fixed) : ZuPoint2d(fixed, t);
            return m * (alongU ? shape.du(uv, k) : shape.dv(uv, k));
        };
        ZuImpInterval range;
        copyInterval(range, alongU ? mU : mV);
        curves[side] = new TestCurve(iso, range);
        any = 1;
    }
    return any;
}

void TestSurface::getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnSurface& pnt,
                                    const ZuTol&) const {
    // Without a configured function the output point is left untouched, and the test has to set
    // closestParam before relying on the result. When it is set, the evalPoint call below also
    // raises that counter.
    if (!closestParam)
        return;
    const ZuPoint2d uv = closestParam(p);
    setPoint(pnt, uv, evalPoint(uv.x, uv.y));
}

void TestSurface::getClosestPointTo(const ZuImpCurve3d& curve, ZuImpPointOnCurve3d& onCurve,
                                    ZuImpPointOnSurface& onSurface, const ZuTol&) const {
    if (!closestToCurve)
        return;
    double t = 0.0;
    ZuPoint2d uv;
    closestToCurve(curve, t, uv);
    onCurve.setCurve(curve);
    onCurve.setParameter(t);
    setPoint(onSurface, uv, evalPoint(uv.x, uv.y));
}

void TestSurface::getEnvelope(ZuImpInterval& u, ZuImpInterval& v) const {
    copyInterval(u, mU);
    copyInterval(v, mV);
}

ZuImpSurface& TestSurface::setEnvelope(const ZuImpInterval& u, const ZuImpInterval& v) {
    copyInterval(mU, u);
    copyInterval(mV, v);
    notifySetInterval();
    return *this;
}

// Answers 0 even for the cylinder, so with u on [0, 2 pi] its seam appears as two separate border
// curves, sides 1 and 3.
int TestSurface::isPeriodicInU(double&) const {
    return 0;
}

int TestSurface::isPeriodicInV(double&) const {
    return 0;
}

// Applies only the surface's own matrix, as there is no record and thus no pending matrix here.
ZuPoint3d TestSurface::evalPoint(double u, double v) const {
    ++mEvalPointCalls;
    return mMatrix * mShape.point(ZuPoint2d(u, v));
}

void TestSurface::evaluate(int order, ZuPointOnSurfaceData& data, int all) const {
    ++mEvaluateCalls;
    if (!data.evaluatorData) {
        TestSurfaceEvalData* ed = new TestSurfaceEvalData;
        if (!ed)
            return;
        if (data.pendingMatrix)
            ed->matrix = *data.pendingMatrix;
        data.evaluatorData = ed;
    }
    const ZuMatrix3d identity;
    const ZuMatrix3d m = (data.pendingMatrix ? *data.pendingMatrix : identity) * mMatrix;
    const ZuPoint2d uv = data.parameter;
    // The point is filled whatever order is requested, but only if the record lacks it, so
    // repeated calls do not recompute it.
    if (!data.pointIsComputed())
        data.setPoint(m * mShape.point(uv));
    // Order 2 adds the first partials only when all is set; without it, the record receives just
    // the second and mixed partials.
    if (order == 1 || (order == 2 && all)) {
        data.setUDeriv(1, m * mShape.du(uv, 1));
        data.setVDeriv(1, m * mShape.dv(uv, 1));
    }
    if (order == 2) {
        data.setUDeriv(2, m * mShape.du(uv, 2));
        data.setVDeriv(2, m * mShape.dv(uv, 2));
        data.setMixedPartial(m * mShape.duv(uv));
    }
}

void TestSurface::evalNormal(ZuPointOnSurfaceData& data) const {
    ++mNormalCalls;
    // Makes sure the record has evaluator data. This goes through evaluate, so the first normal on
    // a fresh record raises both the evaluate and the normal counter.
    if (!data.evaluatorData)
        evaluate(0, data, 0);
    const ZuMatrix3d identity;
    const ZuMatrix3d m = (data.pendingMatrix ? *data.pendingMatrix : identity) * mMatrix;
    // Crossing the transformed partials, rather than transforming a finished normal, keeps the
    // result perpendicular to the surface under non-uniform scaling as well. For a plane with a =
    // (2, 0, 0) and b = (0, 1, 0) the product is (0, 0, 2), and normalizing gives (0, 0, 1) before
    // the reversed flag is applied.
    const ZuVector3d n =
        (m * mShape.du(data.parameter, 1)).crossProduct(m * mShape.dv(data.parameter, 1));
    const ZuVector3d unit = n.normal(ZuContext::gTol);
    data.setNormal(isNormalReversed() ? -unit : unit);
}

} // namespace zutest
