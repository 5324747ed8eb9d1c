/*
 * Finds where two curves meet in the XY plane by exhaustive search. Each curve is sampled into a
 * polyline, whose segments are grouped into chunks with bounding boxes. Segment pairs from chunks
 * with meeting boxes are intersected, and each crossing gives Newton's method its start on the
 * true curves. Only refined meetings are kept, once per point. A meeting that the sampled
 * polylines do not show as a crossing is not found, so the sample count decides how fine a detail
 * is seen.
 */
#include "BruteIntersect.h"

#include <algorithm>
#include <cmath>

#include "WyArray.h"
#include "ZuImpCurve3d.h"
#include "ZuVector3d.h"

namespace zutest {

namespace {

// Parallel arrays with strictly ascending t; segment i runs from sample i to sample i + 1.
struct Sampled {
    std::vector<double> t;
    std::vector<double> x, y;
};

Sampled sample(const BruteRange& r, int n) {
    Sampled s;
    for (int i = 0; i <= n; ++i)
        s.t.push_back(i == n ? r.hi : r.lo + (r.hi - r.lo) * i / n);
    // Breaks become samples of their own, so no segment cuts across a corner there. Range 0 to 4
    // with n = 4 and a break at 2.5 gives 0, 1, 2, 2.5, 3, 4.
    for (double b : r.breaks)
        if (b > r.lo && b < r.hi)
            s.t.push_back(b);
    // unique drops only adjacent equals, so the sort must come first.
    std::sort(s.t.begin(), s.t.end());
    s.t.erase(std::unique(s.t.begin(), s.t.end()), s.t.end());
    for (double t : s.t) {
        const ZuPoint3d p = r.curve->evalPoint(t);
        s.x.push_back(p.x);
        s.y.push_back(p.y);
    }
    return s;
}

// Boxes that merely touch count as meeting.
struct Box {
    double x0, x1, y0, y1;
    bool meets(const Box& o) const { return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0); }
};

// With 1000 segments per curve there are 32 boxes each, so 1024 box tests stand before a million
// segment pairs. Box c must start at segment c * kChunk, because bruteIntersections works the
// segment index back from it.
const int kChunk = 32;

std::vector<Box> chunkBoxes(const Sampled& s) {
    std::vector<Box> boxes;
    const int segments = static_cast<int>(s.t.size()) - 1;
    for (int c = 0; c * kChunk < segments; ++c) {
        Box b{1e300, -1e300, 1e300, -1e300};
        // The upper bound is inclusive because the chunk's last segment ends at the next chunk's
        // first sample: 70 segments use samples 0-32, 32-64 and 64-70.
        for (int i = c * kChunk; i <= std::min(segments, (c + 1) * kChunk); ++i) {
            b.x0 = std::min(b.x0, s.x[i]);
            b.x1 = std::max(b.x1, s.x[i]);
            b.y0 = std::min(b.y0, s.y[i]);
            b.y1 = std::max(b.y1, s.y[i]);
        }
        const double grow = 1e-9 * (1 + std::fabs(b.x1) + std::fabs(b.y1));
        b.x0 -= grow;
        b.x1 += grow;
        b.y0 -= grow;
        b.y1 += grow;
        boxes.push_back(b);
    }
    return boxes;
}

// Where segment i of a meets segment j of b: the fractions along both, allowing a little past
// the ends so that a crossing at a sample is seen from both sides.
bool segmentsCross(const Sampled& a, int i, const Sampled& b, int j, double& s, double& u) {
    const double ax = a.x[i], ay = a.y[i], dx = a.x[i + 1] - ax, dy = a.y[i + 1] - ay;
    const double bx = b.x[j], by = b.y[j], ex = b.x[j + 1] - bx, ey = b.y[j + 1] - by;
    // Cross product of the directions. It is zero for parallel segments, so overlapping collinear
    // ones report no crossing.
    const double den = dx * ey - dy * ex;
    if (den == 0.0)
        return false;
    // For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and both fractions come out as 2 / 4 = 0.5.
    s = ((bx - ax) * ey - (by - ay) * ex) / den;
    u = ((bx - ax) * dy - (by - ay) * dx) / den;
    const double slack = 1e-9;
    return s >= -slack && s <= 1 + slack && u >= -slack && u <= 1 + slack;
}

void pointAndTangent(const ZuImpCurve3d& c, double t, ZuPoint3d& p, ZuVector3d& d) {
    WyArray<ZuVector3d> derivs;
    p = c.evalPoint(t, 1, derivs);
    // A missing derivative becomes a zero vector, which makes the determinant in polish zero and
    // ends its iteration.
    d = derivs.length() > 0 ? derivs[0] : ZuVector3d();
}

// Newton on a(t) = b(u) in XY, kept in the ranges; true when the curves come within 1e-11.
bool polish(const BruteRange& a, const BruteRange& b, double& t, double& u) {
    for (int k = 0; k < 60; ++k) {
        ZuPoint3d p, q;
        ZuVector3d dp, dq;
        pointAndTangent(*a.curve, t, p, dp);
        pointAndTangent(*b.curve, u, q, dq);
        const double fx = p.x - q.x, fy = p.y - q.y;
        if (std::hypot(fx, fy) < 1e-13)
            return true;
        const double det = -dp.x * dq.y + dp.y * dq.x;
        // With parallel tangents there is no step to take, but the distance test after the loop
        // can still accept the point reached so far.
        if (det == 0.0)
            break;
        // Cramer's rule for dp * st - dq * su = -(p - q).
        const double st = (-fx * -dq.y - -fy * -dq.x) / det;
        const double su = (dp.x * -fy - dp.y * -fx) / det;
        // Clamping keeps meetings at the range ends reachable and never returns a parameter
        // outside the range.
        t = std::min(a.hi, std::max(a.lo, t + st));
        u = std::min(b.hi, std::max(b.lo, u + su));
    }
    const ZuPoint3d p = a.curve->evalPoint(t), q = b.curve->evalPoint(u);
    return std::hypot(p.x - q.x, p.y - q.y) < 1e-11;
}

} // namespace

// Absolute values ignore the curves' directions, so the angle lies in 0 to pi/2: tangents (1, 0)
// and (-1, 1) give pi/4.
double meetingAngle(const ZuImpCurve3d& a, double t1, const ZuImpCurve3d& b, double t2) {
    ZuPoint3d p, q;
    ZuVector3d dp, dq;
    pointAndTangent(a, t1, p, dp);
    pointAndTangent(b, t2, q, dq);
    const double cross = std::fabs(dp.x * dq.y - dp.y * dq.x);
    const double dot = std::fabs(dp.x * dq.x + dp.y * dq.y);
    return std::atan2(cross, dot);
}

std::vector<BruteMeeting> bruteIntersections(const BruteRange& a, const BruteRange& b, int n) {
    const Sampled sa = sample(a, n), sb = sample(b, n);
    const std::vector<Box> ba = chunkBoxes(sa), bb = chunkBoxes(sb);
    const int na = static_cast<int>(sa.t.size()) - 1, nb = static_cast<int>(sb.t.size()) - 1;
    std::vector<BruteMeeting> found;
    for (size_t ca = 0; ca < ba.size(); ++ca) {
        for (size_t cb = 0; cb < bb.size(); ++cb) {
            if (!ba[ca].meets(bb[cb]))
                continue;
            const int i0 = static_cast<int>(ca) * kChunk, j0 = static_cast<int>(cb) * kChunk;
            for (int i = i0; i < std::min(na, i0 + kChunk); ++i) {
                for (int j = j0; j < std::min(nb, j0 + kChunk); ++j) {
                    double s = 0, u = 0;
                    if (!segmentsCross(sa, i, sb, j, s, u))
                        continue;
                    // Clamped because segmentsCross accepts fractions slightly outside 0 to 1.
                    double t1 = sa.t[i] + (sa.t[i + 1] - sa.t[i]) * std::min(1.0, std::max(0.0, s));
                    double t2 = sb.t[j] + (sb.t[j + 1] - sb.t[j]) * std::min(1.0, std::max(0.0, u));
                    if (!polish(a, b, t1, t2))
                        continue;
                    BruteMeeting m;
                    m.t1 = t1;
                    m.t2 = t2;
                    // Taken from the first curve, so its z is that curve's; only x and y were
                    // matched.
                    m.point = a.curve->evalPoint(t1);
                    m.angle = meetingAngle(*a.curve, t1, *b.curve, t2);
                    bool known = false;
                    // A crossing at a shared sample turns up in neighbouring segments. The first
                    // record found stays, even if a curve passes the same point again at another
                    // parameter.
                    for (const BruteMeeting& f : found)
                        if (f.point.distanceTo(m.point) < 1e-9)
                            known = true;
                    if (!known)
                        found.push_back(m);
                }
            }
        }
    }
    // In order of discovery, chunk pair by chunk pair, so not necessarily sorted by t1.
    return found;
}

} // namespace zutest
