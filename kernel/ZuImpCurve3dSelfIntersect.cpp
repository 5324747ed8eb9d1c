// Whether a curve crosses itself: in the XY plane, from a simplified polyline of its samples.

#include <cmath>
#include <vector>

#include "ZuContext.h"
#include "ZuCurveIntData.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCurve3d.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuTol.h"
#include "ZuVector2d.h"
#include "numeric/NmFinite.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2 * kPi;
// cos 1 degree: vertices that turn the polyline by less are dropped.
const double kStraight = 0.9998476951563913;
// The samples follow the curve to this fraction of its block's diagonal.
const double kSampleFraction = 1e-4;

// The relative test of the simplification and the turning sum: a and b agree to about the
// default point tolerance relative to their size.
bool relativelyEqual(double a, double b) {
    if (a == b)
        return true;
    return std::fabs((a + b) / (a - b)) > 2.0 / ZuContext::gTol.equalPoint();
}

ZuVector2d unit(const ZuVector2d& v) {
    const double len = v.length();
    return len > 0.0 ? v / len : v;
}

ZuPoint2d inPlane(const ZuPoint3d& p) {
    return ZuPoint2d(p.x, p.y);
}

ZuPoint3d inSpace(const ZuPoint2d& p) {
    return ZuPoint3d(p.x, p.y, 0.0);
}

struct Box {
    double x0, x1, y0, y1;
};

Box boxOf(const ZuPoint2d& a, const ZuPoint2d& b) {
    return Box{std::fmin(a.x, b.x), std::fmax(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.y, b.y)};
}

bool apart(const Box& a, const Box& b) {
    return a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0;
}

} // namespace

// The polyline test on a curve that lies in a plane parallel to XY. It never chooses a plane
// itself, so a curve handed to it is not rotated again.
static int zuiCrossesItselfInXY(const ZuImpCurve3d& curve, const ZuTol& tol) {
    const ZuTol& gTol = ZuContext::gTol;
    ZuImpInterval range;
    curve.getInterval(range, 0, 0);
    if (!range.isBounded())
        return 0;
    ZuPoint3d lo, hi;
    curve.boundBlock(3, 0).getMinMaxPoints(lo, hi);
    const double eps = lo.distanceTo(hi) * kSampleFraction;

    WyArray<ZuPoint3d> samples;
    WyArray<double> params;
    {
        ZuImpPointOnCurve3d onCurve(curve);
        curve.getSamplePoints(range.lowerBound(), range.upperBound(), eps, onCurve, samples, params,
                              nullptr, nullptr);
    }
    const int n = samples.length();
    if (n < 4 || params.length() != n)
        return 0;

    // Simplification: vertices where the polyline keeps its direction go.
    std::vector<ZuPoint2d> V;
    std::vector<double> T;
    V.push_back(inPlane(samples[0]));
    T.push_back(params[0]);
    ZuVector2d d = unit(inPlane(samples[1]) - inPlane(samples[0]));
    for (int i = 1; i <= n - 2; ++i) {
        const ZuPoint2d p = inPlane(samples[i]), prev = inPlane(samples[i - 1]);
        const ZuPoint2d next = inPlane(samples[i + 1]);
        if ((p - prev).length() < tol.equalVector())
            continue;
        const ZuVector2d din = unit(p - prev);
        const ZuVector2d dout = (next - p).length() <= tol.equalVector() ? din : unit(next - p);
        const double c = din.dotProduct(dout);
        const bool turns = !(din.dotProduct(d) > kStraight) || !(c > kStraight) ||
                           !(dout.dotProduct(d) > kStraight);
        if (turns && c != 1.0 && !relativelyEqual(c, 1.0) && !relativelyEqual(c, -1.0)) {
            V.push_back(p);
            T.push_back(params[i]);
            d = din;
        }
    }
    V.push_back(inPlane(samples[n - 1]));
    T.push_back(params[n - 1]);
    if (V.size() < 4)
        return 0;

    // A closed curve: the segments at its seam merge where they run on.
    const bool closed = curve.isClosed(tol) == 1;
    if (closed) {
        const size_t m = V.size();
        const ZuImpLinearEnt3d first(inSpace(V[0]), inSpace(V[1]), 0, 0);
        const ZuImpLinearEnt3d last(inSpace(V[m - 2]), inSpace(V[m - 1]), 0, 0);
        if (V[1].isEqualTo(V[m - 2], gTol)) {
            V.erase(V.begin());
            T.erase(T.begin());
            V.pop_back();
            T.pop_back();
        } else if (first.isOn(inSpace(V[m - 2]), gTol)) {
            V[0] = V[m - 2];
            V.pop_back();
            T.pop_back();
        } else if (last.isOn(inSpace(V[1]), gTol)) {
            V[m - 1] = V[1];
            V.erase(V.begin());
            T.erase(T.begin());
        }
        if (V.size() < 4)
            return 0;
    }

    // Turning: the directions of the segments and their total turn.
    std::vector<ZuVector2d> D(V.size());
    double turning = 0.0;
    for (size_t k = 1; k <= V.size() - 1;) {
        const size_t m = V.size();
        const ZuPoint2d w = k == m - 1 ? V[1] : V[k + 1];
        if (w.isEqualTo(V[k], gTol)) {
            V.erase(V.begin() + static_cast<long>(k));
            T.erase(T.begin() + static_cast<long>(k));
            D.pop_back();
            if (V.size() < 2)
                return 0;
            continue;
        }
        const ZuVector2d out = unit(w - V[k]), in = unit(V[k] - V[k - 1]);
        double a = std::atan2(out.y, out.x) - std::atan2(in.y, in.x);
        if (a > kPi)
            a -= kTwoPi;
        else if (a < -kPi)
            a += kTwoPi;
        D[k] = in;
        if (k == 1)
            D[0] = in;
        turning += a;
        ++k;
    }
    const int m = static_cast<int>(V.size());
    if (m < 4)
        return 0;
    if (closed) {
        const double s = std::fabs(turning);
        if (s != kTwoPi && !(std::fabs((s + kTwoPi) / (s - kTwoPi)) > 2.0 / gTol.equalPoint()))
            return 1;
    }

    // Pairs of segments that can meet, tested on the curve itself.
    std::vector<std::pair<double, double>> junctions;
    auto matchesJunction = [&](double u, double v) {
        for (size_t j = 0; j < junctions.size(); ++j) {
            if (relativelyEqual(junctions[j].first, u) && relativelyEqual(junctions[j].second, v)) {
                junctions.erase(junctions.begin() + static_cast<long>(j));
                return true;
            }
        }
        return false;
    };
    ZuCurveIntData local;
    for (int s = 1; s <= m - 2; ++s) {
        // The segments that run on along segment s cannot come back to it.
        int k = s + 1;
        while (k < m && !(D[k].dotProduct(D[s]) < 0.0))
            ++k;
        if (k == s + 1)
            k = s + 2;
        const Box boxS = boxOf(V[s - 1], V[s]);
        const ZuImpInterval rangeS(T[s - 1], T[s]);
        for (int pos = k; pos <= m - 1; ++pos) {
            if (apart(boxS, boxOf(V[pos - 1], V[pos])))
                continue;
            const ZuImpInterval rangePos(T[pos - 1], T[pos]);
            if (!curve.boundariesOverlap(rangeS, rangePos, 3))
                continue;
            curve.intersectWith(rangeS, rangePos, ZuVector3d::kZAxis, local, tol);
            for (int i = 0; i < local.numIntPoints(); ++i) {
                double u = 0.0, v = 0.0;
                Zu::ZuXConfig c1 = Zu::kXUndetermined, c2 = Zu::kXUndetermined;
                local.getIntParams(i, u, v);
                local.getIntConfigs(i, c1, c2);
                // A point met at a vertex shows up again from the next pair of segments.
                if (matchesJunction(u, v))
                    continue;
                if (relativelyEqual(u, v))
                    continue;
                if (u == range.lowerBound() && v == range.upperBound())
                    continue; // the closure of the curve
                if (c1 != Zu::kXLeftToRight && c1 != Zu::kXRightToLeft)
                    continue; // no crossing
                if (u == T[s - 1] || u == T[s] || v == T[pos])
                    junctions.push_back(std::make_pair(u, v));
                else
                    return 1;
            }
        }
    }
    return 0;
}

int ZuImpCurve3d::isSelfIntersecting(const ZuTol& tol) const {
    if (!nmi::usableTol(tol.equalPoint()) || !nmi::usableTol(tol.equalVector()))
        return 0;
    const ZuTol& gTol = ZuContext::gTol;
    ZuImpPlanarEnt plane;
    if (!isPlanar(plane, gTol)) {
        // A curve in no plane crosses itself where its projection onto the fitted plane does.
        ZuImpEntity3d* q = project(plane, plane.normal(), tol);
        if (!q)
            return 0;
        int answer = 0;
        ZuImpPlanarEnt qPlane;
        if (q->isKindOf(Zu::kCurve3d, 0)) {
            const ZuImpCurve3d& projected = static_cast<const ZuImpCurve3d&>(*q);
            if (projected.isPlanar(qPlane, gTol) == 1)
                answer = projected.isSelfIntersecting(tol);
        }
        delete q;
        return answer;
    }
    const ZuVector3d n = plane.normal().normal(gTol);
    ZuVector3d z = ZuVector3d::kZAxis;
    if (z.dotProduct(n) < 0.0)
        z = -z;
    if (!((n - z).length() > tol.equalVector()))
        return zuiCrossesItselfInXY(*this, tol);

    // In another plane: a copy is turned into one parallel to XY, its plane's normal along the
    // two longest edges of its block.
    ZuImpObject* made = copy();
    if (!made)
        return 0;
    ZuImpCurve3d& c = static_cast<ZuImpCurve3d&>(*made);
    ZuPoint3d base;
    ZuVector3d e[3];
    c.boundBlock(3, 1).get(base, e[0], e[1], e[2]);
    const ZuVector3d& longer = e[0].length() >= e[1].length() ? e[0] : e[1];
    const ZuVector3d& shorter = e[0].length() >= e[1].length() ? e[1] : e[0];
    const ZuVector3d& second = e[2].length() >= shorter.length() ? e[2] : shorter;
    const ZuVector3d m = longer.crossProduct(second).normal(gTol);
    c.transformBy(ZuMatrix3d().setToWorldToPlane(m));
    ZuImpPlanarEnt turned;
    int answer = 0;
    c.isPlanar(turned, gTol);
    // The copy goes to the polyline test directly: asking it to choose a plane again could
    // turn copies of copies for as long as the fitted planes keep missing XY.
    if (turned.normal().normal(gTol).isParallelTo(ZuVector3d::kZAxis, tol))
        answer = zuiCrossesItselfInXY(c, tol);
    delete made;
    return answer;
}
