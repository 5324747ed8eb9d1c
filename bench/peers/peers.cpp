// The library beside open-source peers on the same inputs, in one process, linked to libzu.so as
// a host links it. Each row times the library's path and the peer's (the best of several trials
// of many calls, in nanoseconds per call) and prints their ratio with the aim for it. The
// machine may be busy: the ratios, not the absolute times, are what the rows compare.

#include <Eigen/Dense>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax2.hxx>
#include <gp_Elips.hxx>
#include <gp_Elips2d.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Vec.hxx>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>
#include <gsl/gsl_linalg.h>
#include <sisl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "NmMatrix.h"
#include "NmVector.h"
#include "WyArray.h"
#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpCurve3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuInterval.h"
#include "ZuKnotVector.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

namespace {

// One full turn in radians: the end parameter of the complete ellipses, and the range the angle
// tables are spread over.
const double kTwoPi = 6.283185307179586;
// Each timed body adds part of its result here. Reads and writes of a volatile object count as
// observable, so the compiler has to carry out the computation that feeds them and cannot drop a
// timed loop as dead code.
volatile double gSink = 0.0;

// Nanoseconds per call of f(i), i counting the calls: the best of fifteen trials of about 10 ms,
// so that a busy machine still leaves some trials undisturbed.
double nsPerCall(const std::function<void(long)>& f, int trials = 15) {
    using Clock = std::chrono::steady_clock;
    // Calibration: the batch doubles until it takes more than 5 ms, so that the clock's own
    // resolution and cost become negligible beside it. A call of 1 us gives 4.1 ms at 4096 calls
    // and 8.2 ms at 8192, where the loop stops.
    long calls = 1;
    for (;;) {
        const auto t0 = Clock::now();
        // The index starts again at 0 in each batch, so all trials of one function run over the
        // same sequence of inputs.
        for (long i = 0; i < calls; ++i)
            f(i);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (s > 0.005)
            break;
        calls *= 2;
    }
    // The last calibration batch took over 5 ms, so twice as many calls make a trial of roughly 10
    // ms or more; in the 1 us example, 16384 calls and 16 ms.
    calls *= 2;
    // Larger than any real timing, so the first trial replaces it. With a trial count of 0 this
    // value itself would be returned.
    double best = 1e300;
    for (int trial = 0; trial < trials; ++trial) {
        const auto t0 = Clock::now();
        for (long i = 0; i < calls; ++i)
            f(i);
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        // The minimum is kept instead of the mean because interference from other processes only
        // ever adds time.
        best = std::min(best, ns / calls);
    }
    return best;
}

// Nanoseconds per call of f and of g, their trials taken in turn, so that both see the machine
// in the same state: the best of fifteen trials of each.
std::pair<double, double> nsPair(const std::function<void(long)>& f,
                                 const std::function<void(long)>& g) {
    // Five rounds of three trials make the fifteen for each function. Each nsPerCall calibrates
    // afresh, so f and g may run very different numbers of calls and still fill trials of similar
    // length.
    double bestF = 1e300, bestG = 1e300;
    for (int round = 0; round < 5; ++round) {
        bestF = std::min(bestF, nsPerCall(f, 3));
        bestG = std::min(bestG, nsPerCall(g, 3));
    }
    return {bestF, bestG};
}

// Prints one line of the table under the header that main writes; the column widths here and there
// have to be changed together.
void row(const char* path, const char* peer, double zu, double other, const char* aim,
         const std::string& note = std::string()) {
    // The ratio is the library's time over the peer's, so below 1 the library is faster: 30 ns
    // against 60 ns prints 0.50. The aim is only printed as text; nothing here compares it with
    // the ratio.
    std::printf("%-46s | %-34s | %10.1f | %10.1f | %6.2f | %-10s | %s\n", path, peer, zu, other,
                zu / other, aim, note.c_str());
}

// ---------------------------------------------------------------------------------------------
// The shared inputs

// The open elliptical arc of the closest-point and length rows: centre (1, 2, 3), unit major
// axis (2, 1, -2) / 3 of radius 3, minor axis (1, 2, 2) / 3 of radius 1.25, angles [0.4, 5.5].
const double kCentre[3] = {1, 2, 3};
// The two axes must be unit vectors at right angles, since the library and the peers each build
// the ellipse from them. Here (4 + 1 + 4) / 9 = 1 for both, and their dot product is (2 + 2 - 4) /
// 9 = 0.
const double kMajor[3] = {2.0 / 3, 1.0 / 3, -2.0 / 3};
const double kMinor[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3};
// The angles leave a gap of about 1.18 radians around angle 0, so for some query points the
// nearest point of the arc is one of its ends and not a foot of a perpendicular.
const double kMajorRadius = 3.0, kMinorRadius = 1.25, kStart = 0.4, kEnd = 5.5;

// The library's form of the shared ellipse, cut to the given angles in radians; 0 and kTwoPi give
// the whole ellipse. occtEllipse must describe the same curve, or the comparisons of distances and
// lengths lose their meaning.
ZuImpEllipArc3d zuArc(double start, double end) {
    return ZuImpEllipArc3d(
        ZuPoint3d(kCentre[0], kCentre[1], kCentre[2]), ZuVector3d(kMajor[0], kMajor[1], kMajor[2]),
        ZuVector3d(kMinor[0], kMinor[1], kMinor[2]), kMajorRadius, kMinorRadius, start, end);
}

// The same ellipse for OCCT, untrimmed; the callers pass the parameter range to the adaptor.
gp_Elips occtEllipse() {
    // The normal is major x minor. OCCT derives its Y direction as normal x X direction, which
    // then comes out as kMinor, so that equal angles name equal points in both libraries. The
    // opposite normal would run the ellipse backwards, and the range [0.4, 5.5] would start and
    // end elsewhere.
    const gp_Dir n(kMajor[1] * kMinor[2] - kMajor[2] * kMinor[1],
                   kMajor[2] * kMinor[0] - kMajor[0] * kMinor[2],
                   kMajor[0] * kMinor[1] - kMajor[1] * kMinor[0]);
    const gp_Ax2 frame(gp_Pnt(kCentre[0], kCentre[1], kCentre[2]), n,
                       gp_Dir(kMajor[0], kMajor[1], kMajor[2]));
    // OCCT requires the major radius to be at least the minor one, which 3.0 and 1.25 satisfy;
    // swapped radii would raise an exception.
    return gp_Elips(frame, kMajorRadius, kMinorRadius);
}

// Points in a cube of half side 4 about the centre of the ellipse. As the major radius is 3, some
// lie near the curve and some well outside it. The fixed seed repeats the same random sequence on
// every run.
std::vector<ZuPoint3d> queryPoints(int n) {
    std::mt19937 rng(20000);
    std::uniform_real_distribution<double> u(-4.0, 4.0);
    std::vector<ZuPoint3d> q;
    for (int i = 0; i < n; ++i)
        q.emplace_back(kCentre[0] + u(rng), kCentre[1] + u(rng), kCentre[2] + u(rng));
    return q;
}

// Counts the calls of countingAlloc. Whoever installs the hook sets this to 0 first, as nothing
// else resets it.
long gBlocks = 0;
// Stands in for the library's allocation hook while blocks are counted and passes each request on
// to the default allocator. It is installed only around the counted calls and the saved hook is
// put back before timing, so the counting adds nothing to the nanoseconds.
void* countingAlloc(std::size_t bytes) {
    ++gBlocks;
    return zuiDefaultAllocMem(bytes);
}

// ---------------------------------------------------------------------------------------------
// Rows

void closestPointRows() {
    // The open arc, for which the ends matter as well as the perpendicular feet.
    const ZuImpEllipArc3d arc = zuArc(kStart, kEnd);
    const std::vector<ZuPoint3d> q = queryPoints(20000);
    const size_t n = q.size();
    ZuImpPointOnCurve3d onArc(arc);
    const auto zu = [&](long i) {
        // The qualified name switches virtual dispatch off, so the base class's general search
        // runs even where the arc class has a closest-point method of its own. A plain
        // arc.getClosestPointTo could time a different algorithm.
        arc.ZuImpCurve3d::getClosestPointTo(q[i % n], onArc, ZuContext::gTol);
        gSink = gSink + onArc.parameter();
    };
    // The blocks a query takes once the curve's caches are in place.
    zu(0);
    // The hook is a global of the library, so the previous one is kept and restored straight after
    // the loop.
    const ZuContext::AllocMemFunc saved = ZuContext::gAllocMem;
    ZuContext::gAllocMem = countingAlloc;
    gBlocks = 0;
    for (size_t i = 0; i < n; ++i)
        zu(static_cast<long>(i));
    ZuContext::gAllocMem = saved;
    // An average over the 20000 queries: a single block taken in the whole loop would show as 0.00
    // in the note.
    const double blocks = static_cast<double>(gBlocks) / n;

    Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(occtEllipse());
    GeomAdaptor_Curve adaptor(ellipse, kStart, kEnd);
    Extrema_ExtPC extrema;
    extrema.Initialize(adaptor, kStart, kEnd, 1e-10);
    // The true distance from p to the trimmed ellipse according to OCCT, put together from the
    // interior extrema and the two ends. The extrema object is set up once and reused for each
    // point.
    const auto occtDistance = [&](const ZuPoint3d& p) {
        extrema.Perform(gp_Pnt(p.x, p.y, p.z));
        double d2 = 1e300;
        if (extrema.IsDone()) {
            // OCCT numbers its extrema from 1, and they include maxima as well as minima, so the
            // smallest squared distance has to be picked out.
            for (int k = 1; k <= extrema.NbExt(); ++k)
                d2 = std::min(d2, extrema.SquareDistance(k));
            // The extrema inside the range do not cover an arc whose nearest point is an end,
            // where the connecting line need not be perpendicular. The squared distances to both
            // ends therefore compete as well.
            double e1, e2;
            gp_Pnt p1, p2;
            extrema.TrimmedSquareDistances(e1, e2, p1, p2);
            d2 = std::min(d2, std::min(e1, e2));
        }
        // If the search did not finish, d2 is still 1e300 and the result is 1e150, so the point is
        // counted as one where OCCT is farther.
        return std::sqrt(d2);
    };
    // Answers farther than the peer's by more than 1e-9, both ways.
    int zuFarther = 0, occtFarther = 0;
    // A pass outside the timing that checks the answers. The library's distance is measured from
    // the point left in onArc by the query, not taken from a returned value.
    for (const ZuPoint3d& p : q) {
        arc.ZuImpCurve3d::getClosestPointTo(p, onArc, ZuContext::gTol);
        const double dz = onArc.point().distanceTo(p), dp = occtDistance(p);
        // Each comparison adds 0 or 1. Distances within 1e-9 of each other raise neither counter,
        // and one point can raise at most one of them.
        zuFarther += dz > dp + 1e-9;
        occtFarther += dp > dz + 1e-9;
    }
    const auto [tz, tp] = nsPair(zu, [&](long i) { gSink = gSink + occtDistance(q[i % n]); });
    char note[160];
    std::snprintf(note, sizeof note,
                  "%.2f blocks/query; 20000 points: zu farther %d, OCCT farther %d", blocks,
                  zuFarther, occtFarther);
    // Unlike the other aims, this one limits the library's own time: 3 us is 3000 in the zu
    // column, whatever the ratio says.
    row("closest point, elliptical arc, generic path", "OCCT Extrema_ExtPC", tz, tp, "<= 3 us",
        note);

    // The full ellipse against SISL on its rational B-spline form: nine control points, four
    // quarter arcs of weights 1, 1/sqrt 2, 1.
    const ZuImpEllipArc3d full = zuArc(0.0, kTwoPi);
    // The cosine of 45 degrees, the middle weight with which a quadratic rational piece reproduces
    // a quarter of a circle exactly; the ellipse is the affine image of that circle.
    const double w = std::sqrt(0.5);
    // Cosine and sine factors of the nine control points. Even ones lie on the ellipse at 0, 90,
    // 180, 270 and 360 degrees; odd ones are the corners where neighbouring tangents meet, such as
    // (1, 1) between 0 and 90 degrees. The last repeats the first to close the curve.
    const double ca[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
    const double sa[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    std::vector<double> coef;
    // SISL takes rational coefficients in homogeneous form, each coordinate already multiplied by
    // the weight and the weight itself fourth. Without the factor wk the corner points would be
    // pulled to the wrong places.
    for (int k = 0; k < 9; ++k) {
        const double wk = k % 2 ? w : 1.0;
        for (int d = 0; d < 3; ++d)
            coef.push_back(wk * (kCentre[d] + ca[k] * kMajorRadius * kMajor[d] +
                                 sa[k] * kMinorRadius * kMinor[d]));
        coef.push_back(wk);
    }
    // Nine control points and order 3 need 12 knots. The double inner knots give each quarter its
    // own span, so one unit of this parameter is 90 degrees. It is not the angle in between, which
    // is why the check compares distances and never parameters.
    double knots[12] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    // The arguments are the number of points, the order (degree 2 plus 1), the arrays, kind 2 for
    // rational, dimension 3, and 1 to copy the arrays. The curve then owns its copies, which
    // freeCurve releases.
    SISLCurve* sisl = newCurve(9, 3, knots, coef.data(), 2, 3, 1);
    ZuImpPointOnCurve3d onFull(full);
    const auto zuFull = [&](long i) {
        full.ZuImpCurve3d::getClosestPointTo(q[i % n], onFull, ZuContext::gTol);
        gSink = gSink + onFull.parameter();
    };
    const auto sislDistance = [&](const ZuPoint3d& p) {
        double pt[3] = {p.x, p.y, p.z}, pos = 0.0, dist = 0.0;
        int stat = 0;
        // A negative status is an error and a positive one a warning, so only negative values
        // discard the distance. The 1e300 returned then counts the point as one where SISL is
        // farther.
        s1957(sisl, pt, 3, 1e-15, 1e-10, &pos, &dist, &stat);
        return stat >= 0 ? dist : 1e300;
    };
    int zuFartherFull = 0, sislFarther = 0;
    for (const ZuPoint3d& p : q) {
        full.ZuImpCurve3d::getClosestPointTo(p, onFull, ZuContext::gTol);
        const double dz = onFull.point().distanceTo(p), ds = sislDistance(p);
        zuFartherFull += dz > ds + 1e-9;
        sislFarther += ds > dz + 1e-9;
    }
    const auto [tzFull, ts] =
        nsPair(zuFull, [&](long i) { gSink = gSink + sislDistance(q[i % n]); });
    std::snprintf(note, sizeof note, "20000 points: zu farther %d, SISL farther %d", zuFartherFull,
                  sislFarther);
    row("closest point, full ellipse, generic path", "SISL s1957 (rational B-spline)", tzFull, ts,
        "-", note);
    // SISL's curve is a plain C object without a destructor, so it must be freed by hand, and only
    // after the last call of sislDistance.
    freeCurve(sisl);
}

void pointOnCurveRows() {
    // Two comparisons of the library with itself: the peer column holds another way through the
    // same library, and the ratio shows the cost of one way against the other.
    const ZuImpEllipArc3d arc = zuArc(0.0, kTwoPi);
    // 256 is a power of two, so i & 255 below is i modulo 256 at the cost of one instruction. The
    // values stop one step short of the full turn, whose point would repeat the one at 0.
    std::vector<double> ts(256);
    for (int i = 0; i < 256; ++i)
        ts[i] = kTwoPi * i / 256;
    ZuImpPointOnCurve3d pc(arc);
    WyArray<ZuVector3d> derivs;
    const auto [moving, direct] = nsPair(
        [&](long i) {
            // Three separate questions to the point object after one change of parameter, against
            // a single evalPoint that delivers all three results. The ratio shows what moving the
            // point and asking piecemeal costs.
            pc.setParameter(ts[i & 255]);
            const ZuPoint3d p = pc.point();
            const ZuVector3d d1 = pc.deriv(1), d2 = pc.deriv(2);
            gSink = gSink + p.x + d1.y + d2.z;
        },
        [&](long i) {
            const ZuPoint3d p = arc.evalPoint(ts[i & 255], 2, derivs);
            gSink = gSink + p.x + derivs[0].y + derivs[1].z;
        });
    row("point and 2 derivatives, point on an ellipse", "direct evalPoint(t, 2, derivs)", moving,
        direct, "<= 1.3");

    // A polyline of 1000 vertices along the wavy helix, with enough segments that finding the
    // right one is part of the cost of an evaluation.
    WyArray<ZuPoint3d> v;
    for (int i = 0; i < 1000; ++i) {
        const double t = 0.05 * i;
        v.append(ZuPoint3d(std::cos(t) * (3 + std::sin(5 * t)), std::sin(t) * 3, 0.1 * t));
    }
    const ZuImpPolyline3d polyline(v, 0);
    const double end = polyline.endParam();
    // Multiples of the golden ratio's fraction, wrapped at the end, scatter the parameters evenly:
    // i = 1, 2, 3 give 0.618, 0.236 and 0.854 of the range. Successive calls land on distant
    // segments, so being near the previous parameter cannot help. The result stays in [0, end).
    const auto param = [end](long i) { return std::fmod(0.6180339887498949 * end * i, end); };
    WyArray<ZuVector3d> d;
    ZuImpPointOnCurve3d on(polyline);
    const auto [eval, through] = nsPair(
        [&](long i) {
            const ZuPoint3d p = polyline.evalPoint(param(i), 1, d);
            gSink = gSink + p.x + d[0].x;
        },
        [&](long i) {
            // point(t) has to come first: deriv(1) is given no parameter and refers to the
            // position that this call has set. They stand in separate statements because the order
            // of evaluation inside one sum is not fixed.
            const ZuPoint3d p = on.point(param(i));
            gSink = gSink + p.x + on.deriv(1).x;
        });
    row("polyline evalPoint(t, 1, derivs), 1000 vertices", "the same through a point on it", eval,
        through, "<= 1");
}

// A rotation combined with a uniform scaling, then given a bottom row that is not 0, 0, 0. An
// inverse that assumes an affine matrix would be wrong for it, so it exercises the general 4x4
// case.
ZuMatrix3d projective() {
    ZuMatrix3d m = ZuMatrix3d::rotation(0.83, ZuVector3d(1, -2, 0.5), ZuPoint3d(3, 4, -5));
    m.postMultBy(ZuMatrix3d::scaling(1.5, ZuPoint3d(1, 1, 1)));
    m(3, 0) = 0.1;
    m(3, 1) = -0.2;
    m(3, 2) = 0.05;
    return m;
}

void inverseRows() {
    const ZuMatrix3d m = projective();
    ZuMatrix3d affine = m;
    // The affine partner differs from m only in the first three entries of the bottom row;
    // rotation, scaling and translation stay the same.
    affine(3, 0) = affine(3, 1) = affine(3, 2) = 0.0;
    Eigen::Matrix4d em, ea;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            em(r, c) = m(r, c);
            ea(r, c) = affine(r, c);
        }
    const auto eigen = [&](long) {
        Eigen::Matrix4d inv = em.inverse();
        gSink = gSink + inv(3, 0);
    };
    const auto eigenAffine = [&](long) {
        Eigen::Matrix4d inv = ea.inverse();
        gSink = gSink + inv(3, 0);
    };
    // The same numbers again in the general matrix class, whose size is a run-time value, unlike
    // that of ZuMatrix3d and Eigen's Matrix4d.
    NmMatrix a(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a(r, c) = m(r, c);

    const ZuContext::AllocMemFunc saved = ZuContext::gAllocMem;
    // Blocks taken by one single call of f. The hook is in place only for that call, so the timing
    // that follows runs with the usual allocator.
    const auto blocksOf = [&](const std::function<void(long)>& f) {
        ZuContext::gAllocMem = countingAlloc;
        gBlocks = 0;
        f(0);
        ZuContext::gAllocMem = saved;
        return gBlocks;
    };
    // invertLUs overwrites its matrix, so every call works on a fresh copy. The copy is part of
    // the measured time, as the row's title says.
    const auto nm = [&](long) {
        NmMatrix c(a);
        bool ok = false;
        c.invertLUs(1e-12, ok);
        gSink = gSink + c(3, 0);
    };
    const auto lu = [&](long) {
        ZuMatrix3d inv;
        gSink = gSink + m.inverse(inv, 1e-12) + inv(3, 0);
    };
    char note[80];
    std::snprintf(note, sizeof note, "%ld blocks", blocksOf(nm));
    // The pair is reused for all four rows; each row must be printed before the next nsPair
    // overwrites it.
    auto t = nsPair(nm, eigen);
    row("4x4 inverse, NmMatrix copy and invertLUs", "Eigen Matrix4d::inverse", t.first, t.second,
        "<= 2", note);
    std::snprintf(note, sizeof note, "%ld blocks", blocksOf(lu));
    t = nsPair(lu, eigen);
    row("ZuMatrix3d::inverse(result, tol)", "Eigen Matrix4d::inverse", t.first, t.second, "<= 2",
        note);
    t = nsPair(
        [&](long) {
            // The sink takes a translation entry here, since the bottom row of an affine inverse
            // holds fixed zeros in its first three places.
            const ZuMatrix3d inv = affine.inverse();
            gSink = gSink + inv(2, 3);
        },
        eigenAffine);
    row("ZuMatrix3d::inverse(), affine", "Eigen Matrix4d::inverse", t.first, t.second, "<= 1.5");
    t = nsPair(
        [&](long) {
            const ZuMatrix3d inv = m.inverse();
            gSink = gSink + inv(3, 0);
        },
        eigen);
    row("ZuMatrix3d::inverse(), projective", "Eigen Matrix4d::inverse", t.first, t.second,
        "<= 1.5");
}

void luRows() {
    const int n = 50;
    NmMatrix a(n, n);
    Eigen::MatrixXd ea(n, n);
    NmVector b0(n);
    Eigen::VectorXd eb(n);
    // Adding 2n = 100 to entries of size at most 1 leaves one entry per row of at least 99 against
    // 49 others of at most 1, so the matrix is well away from singular. Storing row i at (i + 1) %
    // n then moves the large entries off the diagonal: row 0 has its own in column 49. The
    // factorisation must exchange rows to find its pivots.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double v = std::sin(1.0 + 7.0 * i + 3.0 * j) + (i == j ? 2.0 * n : 0.0);
            a((i + 1) % n, j) = v;
            ea((i + 1) % n, j) = v;
        }
        // The right-hand side is not shifted with the rows. That only changes which system is
        // solved, and it is the same system for all three libraries.
        b0[i] = eb[i] = std::cos(0.5 + i);
    }
    // Made once outside the timed function; each decomposeLU fills it anew and the solveLU after
    // it reads it.
    NmIntVec perm(n);
    const auto zuSolve = [&](long) {
        // Factorisation and solution both happen in place, b turning from right-hand side into
        // solution. Without the copies the second call would factor the already factored matrix.
        NmMatrix m(a);
        NmVector b(b0);
        m.decomposeLU(perm, 1e-12);
        m.solveLU(perm, b);
        gSink = gSink + b[n - 1];
    };
    const auto [zu, eigen] = nsPair(zuSolve, [&](long) {
        // The constructor copies ea and factors the copy, so Eigen's side pays for a matrix copy
        // as well and the two sides do comparable work.
        Eigen::PartialPivLU<Eigen::MatrixXd> f(ea);
        Eigen::VectorXd x = f.solve(eb);
        gSink = gSink + x[n - 1];
    });
    // GSL's objects are allocated once outside the timing. Its calls therefore pay for refilling
    // them element by element, but not for allocation.
    gsl_matrix* gm = gsl_matrix_alloc(n, n);
    gsl_vector* gb = gsl_vector_alloc(n);
    gsl_vector* gx = gsl_vector_alloc(n);
    gsl_permutation* gp = gsl_permutation_alloc(n);
    // The library's solve is timed a second time, beside GSL, so that both numbers of this row
    // come from the same interleaved trials and not from different states of the machine.
    const auto [zu2, gsl] = nsPair(zuSolve, [&](long) {
        // gsl_linalg_LU_decomp overwrites gm with the factors, so the matrix has to be written
        // again before each call.
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                gsl_matrix_set(gm, i, j, a(i, j));
            gsl_vector_set(gb, i, b0[i]);
        }
        // GSL insists on returning the sign of the permutation, which only a determinant would
        // need.
        int sign;
        gsl_linalg_LU_decomp(gm, gp, &sign);
        gsl_linalg_LU_solve(gm, gp, gb, gx);
        gSink = gSink + gsl_vector_get(gx, n - 1);
    });
    row("50x50 LU solve (copy, decomposeLU, solveLU)", "Eigen PartialPivLU", zu, eigen, "<= 1.2");
    row("50x50 LU solve (copy, decomposeLU, solveLU)", "GSL gsl_linalg_LU_decomp", zu2, gsl, "-");
    gsl_permutation_free(gp);
    gsl_vector_free(gx);
    gsl_vector_free(gb);
    gsl_matrix_free(gm);
}

// The integrand for GSL: the length of the first derivative, whose integral over the parameter is
// the arc length. GSL passes its params pointer through as void*, and it must point to a
// ZuImpEllipArc3d. A new derivative array is made on every call, a cost that falls on GSL's side
// of the row.
double gslSpeed(double t, void* arc) {
    WyArray<ZuVector3d> d;
    static_cast<const ZuImpEllipArc3d*>(arc)->evalPoint(t, 1, d);
    return d[0].length();
}

void lengthRows() {
    // The whole ellipse, so that all methods integrate over a full turn of the same curve.
    const ZuImpEllipArc3d arc = zuArc(0.0, kTwoPi);
    const double zuLength = arc.length(0.0, kTwoPi, 1e-10);
    // The arc's own length method, as a caller would reach it. The next function names the base
    // class explicitly to run the general method on the same arc, so the rows can tell the two
    // apart.
    const auto own = [&](long) { gSink = gSink + arc.length(0.0, kTwoPi, 1e-10); };
    const auto generic = [&](long) {
        gSink = gSink + arc.ZuImpCurve3d::length(0.0, kTwoPi, 1e-10);
    };
    Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(occtEllipse());
    GeomAdaptor_Curve adaptor(ellipse, 0.0, kTwoPi);
    const double occtLength = GCPnts_AbscissaPoint::Length(adaptor, 0.0, kTwoPi, 1e-10);
    const auto occt = [&](long) {
        gSink = gSink + GCPnts_AbscissaPoint::Length(adaptor, 0.0, kTwoPi, 1e-10);
    };
    gsl_integration_workspace* ws = gsl_integration_workspace_alloc(1000);
    gsl_function f;
    f.function = gslSpeed;
    // The params field is a non-const void*, hence the cast. gslSpeed turns it back into a pointer
    // to const, so the arc is not modified.
    f.params = const_cast<ZuImpEllipArc3d*>(&arc);
    double gslLength = 0.0, err;
    // The relative tolerance of 0 leaves the absolute 1e-10 as the only goal, to match the
    // tolerance given to the library. The limit of 1000 subintervals may not exceed the size with
    // which the workspace was allocated.
    gsl_integration_qags(&f, 0.0, kTwoPi, 1e-10, 0.0, 1000, ws, &gslLength, &err);
    const auto gsl = [&](long) {
        double r, e;
        gsl_integration_qags(&f, 0.0, kTwoPi, 1e-10, 0.0, 1000, ws, &r, &e);
        gSink = gSink + r;
    };
    char note[120];
    // The difference is taken from single untimed calls, and for the library from the arc's own
    // method; the row of the general method carries no note.
    std::snprintf(note, sizeof note, "lengths differ by %.1e", std::fabs(zuLength - occtLength));
    auto t = nsPair(own, occt);
    row("elliptical arc length to 1e-10", "OCCT GCPnts_AbscissaPoint::Length", t.first, t.second,
        "<= 1", note);
    std::snprintf(note, sizeof note, "lengths differ by %.1e", std::fabs(zuLength - gslLength));
    t = nsPair(own, gsl);
    row("elliptical arc length to 1e-10", "GSL qags of the arc's speed", t.first, t.second, "-",
        note);
    t = nsPair(generic, occt);
    row("the same through the abstract curve's length", "OCCT GCPnts_AbscissaPoint::Length",
        t.first, t.second, "-");
    gsl_integration_workspace_free(ws);
}

// Intersections through the library's subdivision search (which lines, arcs, polylines and
// NURBS curves take until their closed forms come) beside OCCT's 2D curve intersector.
void intersectionRows() {
    // One default tolerance for all library intersections below, while OCCT is given 1e-10 in each
    // case.
    const ZuTol tol;
    char note[160];
    // Two ellipses in the XY plane, crossing four times.
    {
        // The ellipses lie in the plane z = 0 and are intersected about the z axis, so the 2D peer
        // solves the same problem.
        const ZuImpEllipArc3d a(ZuPoint3d(0, 0, 0), ZuVector3d(1, 0, 0), ZuVector3d(0, 1, 0), 3.0,
                                1.0, 0.0, kTwoPi);
        const ZuImpEllipArc3d b(ZuPoint3d(0.5, 0.2, 0), ZuVector3d(0.6, 0.8, 0),
                                ZuVector3d(-0.8, 0.6, 0), 2.5, 1.2, 0.0, kTwoPi);
        Handle(Geom2d_Ellipse) ea =
            new Geom2d_Ellipse(gp_Elips2d(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 3.0, 1.0));
        // OCCT is given only the major axis and turns it by 90 degrees for the minor one: (0.6,
        // 0.8) becomes (-0.8, 0.6), the minor axis passed to the library above.
        Handle(Geom2d_Ellipse) eb = new Geom2d_Ellipse(
            gp_Elips2d(gp_Ax2d(gp_Pnt2d(0.5, 0.2), gp_Dir2d(0.6, 0.8)), 2.5, 1.2));
        // The untimed calls supply the two counts of the note, so a reader sees whether both sides
        // found the same number of points before trusting the ratio. The timed calls then reuse r
        // as their result object.
        ZuCurveIntData r;
        a.intersectWith(b, ZuVector3d::kZAxis, r, tol);
        Geom2dAPI_InterCurveCurve peer(ea, eb, 1e-10);
        std::snprintf(note, sizeof note, "%d and %d points", r.numIntPoints(), peer.NbPoints());
        const auto own = [&](long) {
            a.intersectWith(b, ZuVector3d::kZAxis, r, tol);
            gSink = gSink + r.numIntPoints();
        };
        const auto occt = [&](long) {
            // OCCT computes in the constructor, so a new object per call is the whole of its work.
            Geom2dAPI_InterCurveCurve x(ea, eb, 1e-10);
            gSink = gSink + x.NbPoints();
        };
        const auto t = nsPair(own, occt);
        row("intersection, two ellipses", "OCCT Geom2dAPI_InterCurveCurve", t.first, t.second, "-",
            note);
    }
    // Two cubic B-spline waves of 34 control points each, mirror images across the x axis.
    {
        const int n = 34;
        // The library takes each knot written out, OCCT the distinct values with multiplicities.
        // For n = 34 there are 38 knots: four 0s, then 1 to 30, then four 31s. OCCT gets 32 values
        // with multiplicities 4, 1 ... 1, 4, which also add up to 38.
        WyArray<double> knots;
        TColStd_Array1OfReal occtKnots(1, n - 2);
        TColStd_Array1OfInteger mults(1, n - 2);
        for (int i = 0; i < n + 4; ++i)
            knots.append(i < 4 ? 0.0 : i >= n ? n - 3.0 : i - 3.0);
        for (int i = 1; i <= n - 2; ++i) {
            occtKnots(i) = i - 1.0;
            mults(i) = i == 1 || i == n - 2 ? 4 : 1;
        }
        WyArray<ZuPoint3d> up, down;
        TColgp_Array1OfPnt2d occtUp(1, n), occtDown(1, n);
        for (int i = 0; i < n; ++i) {
            // x grows steadily along both curves, so the mirrored waves can meet only where y is
            // 0. At i = 0 the sine is 0 too, so they also share their start point (0, 0).
            const double x = 0.5 * i, y = std::sin(1.3 * i);
            up.append(ZuPoint3d(x, y, 0));
            down.append(ZuPoint3d(x, -y, 0));
            occtUp(i + 1) = gp_Pnt2d(x, y);
            occtDown(i + 1) = gp_Pnt2d(x, -y);
        }
        const ZuImpNurbCurve3d a(3, ZuKnotVector(knots, 1e-9), up, nullptr, 0);
        const ZuImpNurbCurve3d b(3, ZuKnotVector(knots, 1e-9), down, nullptr, 0);
        Handle(Geom2d_BSplineCurve) sa = new Geom2d_BSplineCurve(occtUp, occtKnots, mults, 3);
        Handle(Geom2d_BSplineCurve) sb = new Geom2d_BSplineCurve(occtDown, occtKnots, mults, 3);
        ZuCurveIntData r;
        a.intersectWith(b, ZuVector3d::kZAxis, r, tol);
        Geom2dAPI_InterCurveCurve peer(sa, sb, 1e-10);
        std::snprintf(note, sizeof note, "%d and %d points", r.numIntPoints(), peer.NbPoints());
        const auto own = [&](long) {
            a.intersectWith(b, ZuVector3d::kZAxis, r, tol);
            gSink = gSink + r.numIntPoints();
        };
        const auto occt = [&](long) {
            Geom2dAPI_InterCurveCurve x(sa, sb, 1e-10);
            gSink = gSink + x.NbPoints();
        };
        const auto t = nsPair(own, occt);
        row("intersection, two cubic B-spline waves", "OCCT Geom2dAPI_InterCurveCurve", t.first,
            t.second, "-", note);
    }
    // A line across a zigzag polyline of 1,000 vertices (a degree-1 B-spline for OCCT).
    {
        // The vertices alternate between y = -1 and y = 1, so a line at y = 0.1 crosses each of
        // the 999 segments once, at 0.55 of a rising segment and 0.45 of a falling one, never at a
        // vertex.
        const int n = 1000;
        WyArray<ZuPoint3d> zigzag;
        TColgp_Array1OfPnt2d poles(1, n);
        TColStd_Array1OfReal occtKnots(1, n);
        TColStd_Array1OfInteger mults(1, n);
        for (int i = 0; i < n; ++i) {
            const double y = i % 2 ? 1.0 : -1.0;
            zigzag.append(ZuPoint3d(i, y, 0));
            poles(i + 1) = gp_Pnt2d(i, y);
            // A degree-1 spline with knot i at vertex i follows the polyline exactly. The double
            // end knots bring the total to 2 + 998 + 2 = 1002, the 1000 poles plus degree plus 1
            // that OCCT demands.
            occtKnots(i + 1) = i;
            mults(i + 1) = i == 0 || i == n - 1 ? 2 : 1;
        }
        const ZuImpPolyline3d polyline(zigzag, 0);
        const ZuImpLinearEnt3d line(ZuPoint3d(0, 0.1, 0), ZuVector3d(1, 0, 0), 0, 0);
        Handle(Geom2d_BSplineCurve) saw = new Geom2d_BSplineCurve(poles, occtKnots, mults, 1);
        Handle(Geom2d_Line) axis = new Geom2d_Line(gp_Lin2d(gp_Pnt2d(0, 0.1), gp_Dir2d(1, 0)));
        // The piece from -10 to 1010 reaches past both ends of the polyline, whose x runs from 0
        // to 999, so cutting the line loses no crossing.
        Handle(Geom2d_TrimmedCurve) cut = new Geom2d_TrimmedCurve(axis, -10.0, n + 10.0);
        ZuCurveIntData r;
        // The line is the object and the polyline the argument; calling it the other way round
        // could take a different path.
        line.intersectWith(polyline, ZuVector3d::kZAxis, r, tol);
        Geom2dAPI_InterCurveCurve peer(cut, saw, 1e-10);
        std::snprintf(note, sizeof note, "%d and %d points", r.numIntPoints(), peer.NbPoints());
        const auto own = [&](long) {
            line.intersectWith(polyline, ZuVector3d::kZAxis, r, tol);
            gSink = gSink + r.numIntPoints();
        };
        const auto occt = [&](long) {
            Geom2dAPI_InterCurveCurve x(cut, saw, 1e-10);
            gSink = gSink + x.NbPoints();
        };
        const auto t = nsPair(own, occt);
        row("intersection, line with a polyline of 1,000", "OCCT Geom2dAPI_InterCurveCurve",
            t.first, t.second, "-", note);
    }
}

void intervalRow() {
    // The public interval beside the implementation record that holds the same bounds: the ratio
    // shows what the outer class adds to a containment test.
    const ZuInterval wrapper(0.0, 1.0);
    const ZuImpInterval record(0.0, 1.0);
    std::vector<double> xs(1024);
    // The numbers run from -0.5 up to just below 1.5, so about half fall inside [0, 1] and both
    // outcomes of the test occur. The ends 0 and 1 themselves are hit exactly, at i = 256 and i =
    // 768.
    for (int i = 0; i < 1024; ++i)
        xs[i] = -0.5 + 2.0 * i / 1024;
    // One timed call covers all 1024 numbers, so the printed nanoseconds are per sweep and not per
    // number.
    const auto [w, r] = nsPair(
        [&](long) {
            int inside = 0;
            for (double x : xs)
                inside += wrapper.contains(x);
            gSink = gSink + inside;
        },
        [&](long) {
            int inside = 0;
            for (double x : xs)
                inside += record.contains(x);
            gSink = gSink + inside;
        });
    row("ZuInterval::contains, 1024 numbers", "ZuImpInterval::contains", w, r, "<= 1");
}

// ---------------------------------------------------------------------------------------------
// NURBS evaluation: the 64-point cubic and the 2 million parameters of bench/nurbs_eval_bench.cpp

const int kNurbsPoints = 64;
// A multiple of kNurbsBlock, so the array splits into 2000 full blocks; nurbsSweep would never
// time the remainder of any other size.
const int kNurbsParams = 2000000;
// Each timed call evaluates one block of consecutive parameters of the array, the blocks taken
// in turn, so that the per-call overhead of the timer is spread thin.
const int kNurbsBlock = 1000;

// Control points along a wavy helix; uniform clamped knots 0 .. 61, written out in full.
std::vector<ZuPoint3d> nurbsPoints() {
    std::vector<ZuPoint3d> p;
    for (int i = 0; i < kNurbsPoints; ++i) {
        const double a = 0.3 * i;
        p.emplace_back(std::cos(a) * (3 + std::sin(5 * a)), std::sin(a) * 3, 0.1 * a);
    }
    return p;
}

// Four 0s, 1 to 60, four 61s: 68 knots, which is 64 control points plus degree 3 plus 1. The
// fourfold ends make the curve start and finish at its first and last control points.
std::vector<double> nurbsKnots() {
    std::vector<double> k(4, 0.0);
    for (int i = 1; i < kNurbsPoints - 3; ++i)
        k.push_back(i);
    k.insert(k.end(), 4, kNurbsPoints - 3.0);
    return k;
}

// The weights of the rational rows: positive, between 0.5 and 1.5.
std::vector<double> nurbsWeights() {
    std::vector<double> w;
    for (int i = 0; i < kNurbsPoints; ++i)
        w.push_back(1.0 + 0.5 * std::sin(0.7 * i));
    return w;
}

// Each order is built on first use and kept for the rest of the run. The callers hold references
// to the array, and nurbsSweep even stores one, so it must not be a temporary. Both orders contain
// the same values, and only their sequence differs.
const std::vector<double>& nurbsParams(bool random) {
    static std::vector<double> inOrder, shuffled;
    std::vector<double>& v = random ? shuffled : inOrder;
    if (v.empty()) {
        const double end = kNurbsPoints - 3;
        v.resize(kNurbsParams);
        // Dividing by the count less 1 puts the first parameter at 0 and the last at the end of
        // the domain, 61. The product is formed in double, as an int could not be relied on for
        // larger counts.
        for (int i = 0; i < kNurbsParams; ++i)
            v[i] = end * i / (kNurbsParams - 1);
        if (random) {
            std::mt19937 rng(42);
            std::shuffle(v.begin(), v.end(), rng);
        }
    }
    return v;
}

// The same curve for each library: the library's implementation, SISL's curve and OCCT's curve
// with its adaptor (whose evaluation keeps the power form of the last span).
struct NurbsCurves {
    explicit NurbsCurves(bool rational) {
        const std::vector<ZuPoint3d> p = nurbsPoints();
        const std::vector<double> k = nurbsKnots();
        const std::vector<double> w = nurbsWeights();
        ZuKnotVector zk;
        for (double x : k)
            zk.append(x);
        WyArray<ZuPoint3d> zp;
        WyArray<double> zw;
        for (int i = 0; i < kNurbsPoints; ++i) {
            zp.append(p[i]);
            zw.append(w[i]);
        }
        zu = new ZuImpNurbCurve3d(3, zk, zp, rational ? &zw : nullptr, 0);

        // A rational SISL curve (kind 2) takes four numbers per point with the coordinates
        // multiplied by the weight; a plain one (kind 1) takes three. The number of values pushed
        // here must agree with the kind passed to newCurve.
        std::vector<double> coef;
        for (int i = 0; i < kNurbsPoints; ++i) {
            const double wi = rational ? w[i] : 1.0;
            coef.push_back(wi * p[i].x);
            coef.push_back(wi * p[i].y);
            coef.push_back(wi * p[i].z);
            if (rational)
                coef.push_back(wi);
        }
        // newCurve takes non-const pointers, so the const knots are copied first. The final 1
        // makes SISL copy both arrays, which end with this constructor. The 4 is the order, degree
        // 3 plus 1.
        std::vector<double> sk = k;
        sisl = newCurve(kNurbsPoints, 4, sk.data(), coef.data(), rational ? 2 : 1, 3, 1);

        // OCCT keeps weights apart from the poles, so the points go in without the factor that
        // SISL needs. Its arrays start at 1.
        TColgp_Array1OfPnt poles(1, kNurbsPoints);
        TColStd_Array1OfReal weights(1, kNurbsPoints);
        for (int i = 0; i < kNurbsPoints; ++i) {
            poles.SetValue(i + 1, gp_Pnt(p[i].x, p[i].y, p[i].z));
            weights.SetValue(i + 1, w[i]);
        }
        // The distinct knots 0 to 61, 62 of them; with fourfold ends the multiplicities add up to
        // 4 + 60 + 4 = 68, the length of the written-out vector.
        const int distinct = kNurbsPoints - 2;
        TColStd_Array1OfReal knots(1, distinct);
        TColStd_Array1OfInteger mults(1, distinct);
        for (int i = 0; i < distinct; ++i) {
            knots.SetValue(i + 1, i);
            mults.SetValue(i + 1, i == 0 || i == distinct - 1 ? 4 : 1);
        }
        occt = rational ? new Geom_BSplineCurve(poles, weights, knots, mults, 3)
                        : new Geom_BSplineCurve(poles, knots, mults, 3);
        // The adaptor takes over the curve just made, so this has to follow the assignment to
        // occt.
        adaptor.Load(occt);
    }
    // Releases the two curves held by raw pointer; the OCCT handle counts its references and frees
    // its curve by itself.
    ~NurbsCurves() {
        freeCurve(sisl);
        delete zu;
    }
    // A copy would hold the same two raw pointers, and both destructors would free them.
    NurbsCurves(const NurbsCurves&) = delete;
    NurbsCurves& operator=(const NurbsCurves&) = delete;

    ZuImpNurbCurve3d* zu;
    SISLCurve* sisl;
    Handle(Geom_BSplineCurve) occt;
    GeomAdaptor_Curve adaptor;
};

// One evaluator of a path: the point (out[0..2]) and, when the case asks, the first and second
// derivatives (out[3..5], out[6..8]).
using NurbsEval = std::function<void(double, double*)>;

// A timed call: one block of parameters, through an evaluator the compiler sees whole.
template <class Eval>
std::function<void(long)> nurbsSweep(const std::vector<double>& t, Eval eval) {
    // t is kept by reference in the returned function and must outlive it. There must be at least
    // one full block, since i is taken modulo this number.
    const long blocks = static_cast<long>(t.size()) / kNurbsBlock;
    // The evaluator is stored with its own type, so the inner loop can be inlined and the
    // std::function call is paid once per 1000 points. mutable allows evaluators whose call
    // operator is not const.
    return [&t, eval, blocks](long i) mutable {
        // The blocks come round in turn: with 2000 of them, call 2001 takes block 1, the
        // parameters from index 1000 to 1999.
        const double* b = t.data() + (i % blocks) * kNurbsBlock;
        double sum = 0.0;
        for (int j = 0; j < kNurbsBlock; ++j) {
            double out[9];
            eval(b[j], out);
            sum += out[0] + out[4] + out[8];
        }
        gSink = gSink + sum;
    };
}

// The largest coordinate difference of two evaluators over all parameters, per output group.
std::vector<double> nurbsDifference(const std::vector<double>& t, int groups, NurbsEval a,
                                    NurbsEval b) {
    std::vector<double> worst(groups, 0.0);
    for (double x : t) {
        // Cleared for every parameter, so values left by the previous one cannot enter the
        // comparison.
        double va[9] = {}, vb[9] = {};
        a(x, va);
        b(x, vb);
        // Group 0 is the point, 1 and 2 the derivatives; group g occupies places 3g to 3g + 2.
        // With one group only the point is compared, and the places a point evaluator leaves alone
        // are never looked at.
        for (int g = 0; g < groups; ++g)
            for (int k = 3 * g; k < 3 * g + 3; ++k)
                worst[g] = std::max(worst[g], std::fabs(va[k] - vb[k]));
    }
    return worst;
}

// Nanoseconds per call of each function, their trials taken in turn: the best of fifteen.
std::vector<double> nsAll(const std::vector<std::function<void(long)>>& fs) {
    // The scheme of nsPair for any number of functions: five rounds of three trials, each round
    // visiting all functions, so a slow spell of the machine is shared among them.
    std::vector<double> best(fs.size(), 1e300);
    for (int round = 0; round < 5; ++round)
        for (size_t i = 0; i < fs.size(); ++i)
            best[i] = std::min(best[i], nsPerCall(fs[i], 3));
    return best;
}

// Library blocks taken by one sweep of f over all parameters, its caches already in place.
double nurbsBlocksPerPoint(const std::vector<double>& t, const NurbsEval& f) {
    double out[9];
    // One evaluation before the hook goes in, so that whatever the curve builds on first use is
    // not charged to the points.
    f(t[0], out);
    const ZuContext::AllocMemFunc saved = ZuContext::gAllocMem;
    ZuContext::gAllocMem = countingAlloc;
    gBlocks = 0;
    for (double x : t)
        f(x, out);
    ZuContext::gAllocMem = saved;
    return static_cast<double>(gBlocks) / t.size();
}

// One way of evaluating the curve, kept in two forms: eval behind a uniform type for checking
// answers and counting blocks, and timed with the concrete evaluator compiled into its loop.
// Timing through eval would add an indirect call to every point.
struct NurbsPath {
    std::string name;
    NurbsEval eval;
    std::function<void(long)> timed;
};

// Makes both forms from one evaluator. Each gets its own copy, but whatever the evaluator captured
// by reference, such as a derivative array, is shared.
template <class Eval>
NurbsPath nurbsPath(const std::string& name, const std::vector<double>& t, Eval eval) {
    return {name, NurbsEval(eval), nurbsSweep(t, eval)};
}

// Rows of one case: every library path beside every peer; the row against the fastest peer
// carries the aim, the others show the answers' agreement.
void nurbsCase(const std::string& what, const std::vector<double>& t, int groups,
               const std::vector<NurbsPath>& zu, const std::vector<NurbsPath>& peers) {
    // The library's paths come first and the peers after them, so the time of peer j is found at
    // ns[zu.size() + j] throughout this function.
    std::vector<std::function<void(long)>> fs;
    for (const NurbsPath& p : zu)
        fs.push_back(p.timed);
    for (const NurbsPath& p : peers)
        fs.push_back(p.timed);
    const std::vector<double> ns = nsAll(fs);
    // Peer 0 is the starting guess, so there must be at least one peer; on equal times the earlier
    // one stays.
    size_t fastest = 0;
    for (size_t j = 1; j < peers.size(); ++j)
        if (ns[zu.size() + j] < ns[zu.size() + fastest])
            fastest = j;
    for (size_t i = 0; i < zu.size(); ++i) {
        const double blocks = nurbsBlocksPerPoint(t, zu[i].eval);
        for (size_t j = 0; j < peers.size(); ++j) {
            // The first library path is set against every peer, later ones only against the
            // fastest. Two paths and three peers thus give 3 + 1 = 4 rows.
            if (i > 0 && j != fastest)
                continue;
            const std::vector<double> d = nurbsDifference(t, groups, zu[i].eval, peers[j].eval);
            char note[160];
            if (groups == 1)
                std::snprintf(note, sizeof note, "max diff %.1e", d[0]);
            else
                std::snprintf(note, sizeof note, "max diff p %.1e, d1 %.1e, d2 %.1e", d[0], d[1],
                              d[2]);
            // The text is copied out before the buffer is written again for the second part of the
            // note.
            std::string n = note;
            if (j == fastest) {
                std::snprintf(note, sizeof note, "; fastest peer; %.2f blocks/point", blocks);
                n += note;
            }
            // A timed call covers a whole block, so both times are divided by its length to give
            // nanoseconds per point.
            row((what + ", " + zu[i].name).c_str(), peers[j].name.c_str(), ns[i] / kNurbsBlock,
                ns[zu.size() + j] / kNurbsBlock, j == fastest ? "<= 0.5" : "-", n);
        }
    }
}

// Builds one curve in all three libraries and runs two cases on it, points alone and points with
// two derivatives. The evaluators hold references to locals of this function, which works because
// nurbsCase has finished with them before it returns.
void nurbsRows(bool rational, bool random) {
    NurbsCurves c(rational);
    const std::vector<double>& t = nurbsParams(random);
    const ZuImpNurbCurve3d& zu = *c.zu;
    SISLCurve* sisl = c.sisl;
    const Geom_BSplineCurve& occt = *c.occt;
    const GeomAdaptor_Curve& adaptor = c.adaptor;
    // SISL reads and updates this knot interval on every call, using the last one as the starting
    // guess for its search. Both SISL evaluators share it, so parameters in order profit from it
    // and random ones hardly do.
    int left = 0;
    const auto put = [](double* out, const gp_Pnt& p) {
        out[0] = p.X();
        out[1] = p.Y();
        out[2] = p.Z();
    };
    const auto putVec = [](double* out, const gp_Vec& v) {
        out[0] = v.X();
        out[1] = v.Y();
        out[2] = v.Z();
    };
    const std::string what =
        std::string(rational ? " rational" : "") + (random ? ", random" : ", in order");
    // The same curve in evaluation mode 1, where points come from the power basis too.
    ZuImpNurbCurve3d powerBasis(zu);
    // The mode is set on a copy, so the curve behind the plain evalPoint path keeps its own.
    powerBasis.setEvalMode(1);
    const std::vector<NurbsPath> zuPoint = {
        nurbsPath("evalPoint(t)", t,
                  [&zu](double x, double* out) {
                      const ZuPoint3d p = zu.evalPoint(x);
                      out[0] = p.x;
                      out[1] = p.y;
                      out[2] = p.z;
                  }),
        nurbsPath("mode 1", t,
                  [&powerBasis](double x, double* out) {
                      const ZuPoint3d p = powerBasis.evalPoint(x);
                      out[0] = p.x;
                      out[1] = p.y;
                      out[2] = p.z;
                  }),
    };
    const std::vector<NurbsPath> peerPoint = {
        nurbsPath("SISL s1221", t,
                  [sisl, &left](double x, double* out) {
                      int stat = 0;
                      // Asked for 0 derivatives, s1221 writes just the three coordinates of the
                      // point to out.
                      s1221(sisl, 0, x, &left, out, &stat);
                  }),
        nurbsPath("OCCT Geom_BSplineCurve::D0", t,
                  [&occt, put](double x, double* out) {
                      gp_Pnt p;
                      occt.D0(x, p);
                      put(out, p);
                  }),
        nurbsPath("OCCT GeomAdaptor_Curve::D0", t,
                  [&adaptor, put](double x, double* out) {
                      gp_Pnt p;
                      adaptor.D0(x, p);
                      put(out, p);
                  }),
    };
    nurbsCase("nurbs p" + what, t, 1, zuPoint, peerPoint);

    // Declared outside the evaluator and captured by reference, so the array is reused from point
    // to point instead of being made for each.
    WyArray<ZuVector3d> d;
    ZuImpPointOnCurve3d on(zu);
    const std::vector<NurbsPath> zuD2 = {
        nurbsPath("evalPoint(t, 2, d)", t,
                  [&zu, &d](double x, double* out) {
                      const ZuPoint3d p = zu.evalPoint(x, 2, d);
                      out[0] = p.x;
                      out[1] = p.y;
                      out[2] = p.z;
                      // The array counts derivatives from 0, so d[0], the first, goes to out[3..5]
                      // and d[1], the second, to out[6..8].
                      for (int k = 0; k < 2; ++k) {
                          out[3 + 3 * k] = d[k].x;
                          out[4 + 3 * k] = d[k].y;
                          out[5 + 3 * k] = d[k].z;
                      }
                  }),
        nurbsPath("point on curve", t,
                  [&on](double x, double* out) {
                      // The parameter must be set before the point and derivatives are asked for,
                      // as none of those calls is given one.
                      on.setParameter(x);
                      const ZuPoint3d p = on.point();
                      out[0] = p.x;
                      out[1] = p.y;
                      out[2] = p.z;
                      // deriv counts from 1, unlike the array above, so derivative k starts at
                      // out[3 * k] and lands in the same places.
                      for (int k = 1; k <= 2; ++k) {
                          const ZuVector3d v = on.deriv(k);
                          out[3 * k] = v.x;
                          out[3 * k + 1] = v.y;
                          out[3 * k + 2] = v.z;
                      }
                  }),
    };
    const std::vector<NurbsPath> peerD2 = {
        nurbsPath("SISL s1221", t,
                  [sisl, &left](double x, double* out) {
                      int stat = 0;
                      // With 2 derivatives SISL writes point, first and second derivative one
                      // after the other, nine numbers in just the layout that out expects, so
                      // nothing needs rearranging.
                      s1221(sisl, 2, x, &left, out, &stat);
                  }),
        nurbsPath("OCCT Geom_BSplineCurve::D2", t,
                  [&occt, put, putVec](double x, double* out) {
                      gp_Pnt p;
                      gp_Vec v1, v2;
                      occt.D2(x, p, v1, v2);
                      put(out, p);
                      putVec(out + 3, v1);
                      putVec(out + 6, v2);
                  }),
        nurbsPath("OCCT GeomAdaptor_Curve::D2", t,
                  [&adaptor, put, putVec](double x, double* out) {
                      gp_Pnt p;
                      gp_Vec v1, v2;
                      adaptor.D2(x, p, v1, v2);
                      put(out, p);
                      putVec(out + 3, v1);
                      putVec(out + 6, v2);
                  }),
    };
    nurbsCase("nurbs p,d1,d2" + what, t, 3, zuD2, peerD2);
}

} // namespace

// With an argument, only the groups of rows whose name contains it (closest, point-on-curve,
// inverse, lu, length, intersection, interval, nurbs).
int main(int argc, char** argv) {
    // GSL's default handler aborts the program on any error, a missed integration tolerance
    // included. Switched off, its functions return a status and the remaining rows still run.
    gsl_set_error_handler_off();
    const std::string only = argc > 1 ? argv[1] : "";
    // Without an argument the search text is empty, which is found in every name, so all groups
    // run. A part of a name may select several: "inter" runs both intersection and interval. Text
    // that matches nothing prints only the header.
    const auto wanted = [&only](const char* group) {
        return std::string(group).find(only) != std::string::npos;
    };
    std::printf("%-46s | %-34s | %10s | %10s | %6s | %-10s | %s\n", "path", "peer", "zu ns",
                "peer ns", "ratio", "aim", "notes");
    if (wanted("closest"))
        closestPointRows();
    if (wanted("point-on-curve"))
        pointOnCurveRows();
    if (wanted("inverse"))
        inverseRows();
    if (wanted("lu"))
        luRows();
    if (wanted("length"))
        lengthRows();
    if (wanted("intersection"))
        intersectionRows();
    if (wanted("interval"))
        intervalRow();
    // Three of the four combinations: the plain cubic in order and at random, the rational one at
    // random only.
    if (wanted("nurbs")) {
        nurbsRows(false, false);
        nurbsRows(false, true);
        nurbsRows(true, true);
    }
    // Reading the sink once more makes the program's result depend on the sums. The exit status
    // says nothing about the aims, which have to be read from the table.
    return gSink == 12345.678 ? 1 : 0;
}
