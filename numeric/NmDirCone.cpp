#include "numeric/NmDirCone.h"

#include <cmath>

#include "numeric/NmBoundBlock.h"
#include "numeric/NmFinite.h"
#include "numeric/NmPointList.h"

namespace {

const double kPi = 3.14159265358979323846;
// Tangents spread by more than this sine from the cone's axis (almost 90 degrees) give no cone.
const double kMaxSpread = 0.9999999;
// Fitted half-widths are widened for the rounding of the containment tests. The tangent that
// sets a half-width lies on the cone's face, where the simplex sees it outside by the rounding
// of its cross-section coordinates (those of unit vectors, so absolute) divided by the half-
// width: an absolute allowance, relative to 1 + the widest half-width, keeps it inside. And a
// nearly flat cone (one half-width far below the other) makes every coefficient of the simplex
// carry the rounding divided by the thin width, so the thin one is kept to a fixed share of the
// wide one.
const double kFitRounding = 1e-13;
const double kFlatShare = 0.05;

using nmi::absVal;
using nmi::allFinite;
using nmi::largestAbs;

enum { kEquation = 0, kNonNegativeColumn = 3 };

} // namespace

NmDirCone::NmDirCone() : k(0) {}

NmDirCone::NmDirCone(const NmDirCone& other) : k(0) {
    *this = other;
}

NmDirCone& NmDirCone::operator=(const NmDirCone& other) {
    if (&other == this)
        return *this;
    axis.reset(other.axis);
    s[0].reset(other.s[0]);
    s[1].reset(other.s[1]);
    k = other.k;
    // A refused copy leaves the cleared cone, which claims nothing.
    if (axis.dim() != other.axis.dim() || s[0].dim() != other.s[0].dim() ||
        s[1].dim() != other.s[1].dim())
        clear();
    return *this;
}

void NmDirCone::clear() {
    axis.reset(0);
    s[0].reset(0);
    s[1].reset(0);
    k = 0;
}

void NmDirCone::setAxis(int n, const double* a) {
    clear();
    if (n <= 0 || !a || !allFinite(a, n))
        return;
    bool zero = true;
    for (int i = 0; i < n && zero; ++i)
        zero = a[i] == 0.0;
    if (zero)
        return;
    axis.reset(n, a);
    if (axis.dim() != n)
        clear();
}

void NmDirCone::set(int n, const double* a, int count, const double* const* halfWidths) {
    setAxis(n, a);
    if (isCleared())
        return;
    if (count < 0 || count > 2 || (count > 0 && !halfWidths)) {
        clear();
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!halfWidths[i] || !allFinite(halfWidths[i], n)) {
            clear();
            return;
        }
        s[i].reset(n, halfWidths[i]);
        if (s[i].dim() != n) {
            clear();
            return;
        }
    }
    k = count;
    if (k == 0)
        return;
    // The cross-section at the axis point: the segment from -s_0 to s_0, or the parallelogram
    // with corners +-s_0, +-s_1. When it holds the axis point the generators surround the origin
    // and the cone is no cone.
    NmVector e0(s[0]), e1(s[0]);
    NmVector base(s[0]);
    if (e0.dim() != n || e1.dim() != n || base.dim() != n) {
        clear();
        return;
    }
    base.negate();
    if (k == 1) {
        e0 *= 2.0;
    } else {
        e0 -= s[1];
        e1 += s[1];
    }
    const NmVector edgeVectors[2] = {e0, e1};
    NmBoundBlock section;
    if (edgeVectors[0].dim() != n || edgeVectors[1].dim() != n ||
        !section.setFromVectors(base, k, edgeVectors)) {
        clear();
        return;
    }
    NmVector point(axis);
    if (point.dim() != n || section.contains(&point[0], 1e-12))
        clear();
}

double NmDirCone::angle() const {
    if (isCleared())
        return kPi;
    const double A = axis * axis;
    double smallest = 1.0;
    for (int i = 0; i < k; ++i) {
        const double S = s[i] * s[i], T = axis * s[i];
        const double c = (A - S) / std::sqrt((A + S - 2 * T) * (A + S + 2 * T));
        if (!(c == c))
            return kPi; // a generator of length 0: no opening can be told
        if (c < smallest)
            smallest = c;
    }
    if (smallest < -1.0)
        smallest = -1.0;
    return std::acos(smallest);
}

bool NmDirCone::generators(NmVector* g) const {
    for (int i = 0; i < k; ++i) {
        g[2 * i].reset(axis);
        g[2 * i + 1].reset(axis);
        if (g[2 * i].dim() != axis.dim() || g[2 * i + 1].dim() != axis.dim())
            return false;
        g[2 * i] -= s[i];
        g[2 * i + 1] += s[i];
    }
    return true;
}

int NmDirCone::contains(const double* v, double tol) const {
    const int n = axis.dim();
    // The cleared cone covers every direction; what cannot be judged counts as inside, and
    // nothing can be judged against a tolerance that is negative or not a number.
    if (n == 0 || !v || !allFinite(v, n) || !nmi::usableTol(tol))
        return 1;
    double big = 0.0;
    for (int i = 0; i < n; ++i)
        if (absVal(v[i]) > big)
            big = absVal(v[i]);
    if (big < tol)
        return 1;
    NmVector u(n, v);
    if (u.dim() != n)
        return 1;
    u /= big;
    if (k == 0)
        return (axis * u) / std::sqrt((axis * axis) * (u * u)) > 1 - tol;
    NmVector g[4];
    NmMatrix A(n, 2 * k);
    NmIntVec rowKinds(n, kEquation), colKinds(2 * k, kNonNegativeColumn);
    if (!generators(g) || A.rowDim() != n || rowKinds.n != n || colKinds.n != 2 * k)
        return 1;
    for (int j = 0; j < 2 * k; ++j)
        for (int i = 0; i < n; ++i)
            A(i, j) = g[j][i];
    return A.feasible(u, rowKinds, colKinds, tol) != NmMatrix::kSimplexInfeasible;
}

int NmDirCone::containsLine(const double* v, double tol) const {
    const int n = axis.dim();
    if (n == 0 || !v)
        return 1;
    if (contains(v, tol))
        return 1;
    NmVector w(n, v);
    if (w.dim() != n)
        return 1;
    w.negate();
    return contains(&w[0], tol);
}

NmDirCone NmDirCone::negated() const {
    NmDirCone result;
    if (isCleared())
        return result;
    NmVector a(axis);
    if (a.dim() != axis.dim())
        return result;
    a.negate();
    const double* widths[2] = {nullptr, nullptr};
    NmVector w0(s[0]), w1(s[1]);
    if (w0.dim() != s[0].dim() || w1.dim() != s[1].dim())
        return result;
    if (k > 0)
        widths[0] = &w0[0];
    if (k > 1)
        widths[1] = &w1[0];
    result.set(a.dim(), &a[0], k, widths);
    return result;
}

int NmDirCone::isDisjoint(const NmDirCone& other, double tol) const {
    const int n = axis.dim();
    if (n == 0 || other.axis.dim() != n || !nmi::usableTol(tol))
        return 0;
    if (k == 0) {
        NmVector a(axis);
        return a.dim() == n && !other.contains(&a[0], tol);
    }
    if (other.k == 0) {
        NmVector a(other.axis);
        return a.dim() == n && !contains(&a[0], tol);
    }
    if (largestAbs(other.axis) < tol || largestAbs(axis) < tol)
        return 0;
    // Is there a unit combination of other's generators that this cone also generates?
    const int cOther = 2 * other.k, cThis = 2 * k, cols = cOther + cThis;
    NmVector gOther[4], gThis[4];
    NmMatrix A(n + 1, cols);
    NmVector b(n + 1, 0.0);
    NmIntVec rowKinds(n + 1, kEquation), colKinds(cols, kNonNegativeColumn);
    if (!other.generators(gOther) || !generators(gThis) || A.rowDim() != n + 1 ||
        b.dim() != n + 1 || rowKinds.n != n + 1 || colKinds.n != cols)
        return 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < cOther; ++j)
            A(i, j) = gOther[j][i];
        for (int j = 0; j < cThis; ++j)
            A(i, cOther + j) = -gThis[j][i];
    }
    for (int j = 0; j < cOther; ++j)
        A(n, j) = 1.0;
    b[n] = 1.0;
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i <= n; ++i)
            if (!std::isfinite(A(i, j)))
                return 0;
    // Only a proof of infeasibility sets the cones apart.
    return A.feasible(b, rowKinds, colKinds, tol) == NmMatrix::kSimplexInfeasible;
}

int NmDirCone::isLineDisjoint(const NmDirCone& other, double tol) const {
    return isDisjoint(other, tol) && isDisjoint(other.negated(), tol);
}

int NmDirCone::fit(NmPointList& samples, int n, int first, int last) {
    clear();
    if (n < 1 || n > 3 || samples.dim < 2 * n || first < 0 || first >= samples.count || last < 0 ||
        last >= samples.count)
        return 0;
    int runLength = 1;
    for (int node = first; node != last;) {
        node = samples.next[node];
        if (node < 0 || node >= samples.count || ++runLength > samples.count)
            return 0;
    }
    const int width = samples.dim;
    // Scatter of the unit tangents; tangents too short to have a direction are left out, and a
    // tangent that is not finite leaves no cone to be fitted.
    NmMatrix S(n);
    if (S.rowDim() != n)
        return 0;
    int usable = 0;
    for (int node = first, step = 0; step < runLength; ++step, node = samples.next[node]) {
        const double* t = samples.coords + static_cast<long>(node) * width + n;
        if (!allFinite(t, n))
            return 0;
        double tt = 0.0;
        for (int i = 0; i < n; ++i)
            tt += t[i] * t[i];
        if (tt < 1e-12)
            continue;
        const double len = std::sqrt(tt);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                S(i, j) += (t[i] / len) * (t[j] / len);
        ++usable;
    }
    if (usable == 0)
        return 0;
    NmVector values;
    if (!S.eigensystem(values) || values.dim() != n || !allFinite(values))
        return 0;
    int main = 0;
    for (int i = 1; i < n; ++i)
        if (values[i] > values[main])
            main = i;
    if (!(values[main] > 0))
        return 0;
    double a[3], b[2][3];
    for (int i = 0; i < n; ++i) {
        a[i] = S(i, main);
        for (int j = 1; j < n; ++j)
            b[j - 1][i] = S(i, (main + j) % n);
    }
    if (!allFinite(a, n) || (n > 1 && !allFinite(b[0], n)) || (n > 2 && !allFinite(b[1], n)))
        return 0;
    // Orientation by the first tangent; the half-widths are the largest transverse offsets of
    // the tangents in the cross-section at unit distance along the axis, per transverse axis.
    // (The sine of the transverse angle alone is too small when a tangent leans along both
    // transverse axes at once, and the cone would miss it.)
    int flag = 1;
    bool oriented = false;
    double c0 = 0.0, w[2] = {0.0, 0.0}, h[2] = {0.0, 0.0}, minAlong = 1.0;
    for (int node = first, step = 0; step < runLength; ++step, node = samples.next[node]) {
        const double* t = samples.coords + static_cast<long>(node) * width + n;
        double tt = 0.0;
        for (int i = 0; i < n; ++i)
            tt += t[i] * t[i];
        if (tt < 1e-12)
            continue;
        const double len = std::sqrt(tt);
        double u[3];
        double c = 0.0;
        for (int i = 0; i < n; ++i) {
            u[i] = t[i] / len;
            c += u[i] * a[i];
        }
        if (!oriented) {
            c0 = c;
            oriented = true;
        } else if (c0 * c <= 0) {
            for (int i = 0; i < n; ++i)
                u[i] = -u[i];
            flag = 0;
        }
        const double along = absVal(c);
        if (along < minAlong)
            minAlong = along;
        for (int j = 0; j < n - 1; ++j) {
            double across = 0.0;
            for (int i = 0; i < n; ++i)
                across += u[i] * b[j][i];
            across = absVal(across);
            if (across > w[j])
                w[j] = across;
            if (along > 0 && across / along > h[j])
                h[j] = across / along;
        }
    }
    for (int j = 0; j < n - 1; ++j)
        if (w[j] > kMaxSpread)
            return 0;
    if (n > 1 && !(minAlong >= std::sqrt(1 - kMaxSpread * kMaxSpread)))
        return 0;
    const double widest = h[0] > h[1] ? h[0] : h[1];
    for (int j = 0; j < n - 1; ++j) {
        if (n > 2 && h[j] < kFlatShare * widest)
            h[j] = kFlatShare * widest;
        h[j] += kFitRounding * (1.0 + widest);
    }
    if (c0 < 0)
        for (int i = 0; i < n; ++i)
            a[i] = -a[i];
    double s0[3], s1[3];
    for (int i = 0; i < n; ++i) {
        s0[i] = h[0] * b[0][i] - (n > 2 ? h[1] * b[1][i] : 0.0);
        s1[i] = h[0] * b[0][i] + (n > 2 ? h[1] * b[1][i] : 0.0);
    }
    axis.reset(n, a);
    k = n - 1;
    if (k >= 1)
        s[0].reset(n, s0);
    if (k >= 2)
        s[1].reset(n, s1);
    if (axis.dim() != n || (k >= 1 && s[0].dim() != n) || (k >= 2 && s[1].dim() != n)) {
        clear();
        return 0;
    }
    return flag;
}

void NmDirCone::transformBy(const NmMatrix& M) {
    const int n = axis.dim(), rows = M.rowDim();
    if (n == 0)
        return;
    if (M.colDim() != n || rows == 0) {
        clear();
        return;
    }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < n; ++j)
            if (!std::isfinite(M(i, j))) {
                clear();
                return;
            }
    if (rows < n) {
        refitProjected(M);
        return;
    }
    NmVector a = M * axis, w0, w1;
    if (k >= 1)
        w0 = M * s[0];
    if (k >= 2)
        w1 = M * s[1];
    if (a.dim() != rows || (k >= 1 && w0.dim() != rows) || (k >= 2 && w1.dim() != rows) ||
        !allFinite(a) || !allFinite(w0) || !allFinite(w1) || largestAbs(a) == 0.0) {
        // A map that loses the axis leaves no direction to speak of.
        clear();
        return;
    }
    axis.reset(a);
    s[0].reset(w0);
    s[1].reset(w1);
    if (axis.dim() != rows || s[0].dim() != w0.dim() || s[1].dim() != w1.dim())
        clear();
}

void NmDirCone::refitProjected(const NmMatrix& M) {
    // The image of the cone is the cone of the images of its generators: fit around those (each
    // scaled to a usable length), and give up the cone when the fit cannot hold them all in one
    // direction.
    const int rows = M.rowDim();
    NmVector g[4];
    int count = 2 * k;
    if (k == 0) {
        g[0].reset(axis);
        count = g[0].dim() == axis.dim() ? 1 : 0;
    } else if (!generators(g)) {
        count = 0;
    }
    NmPointList list(2 * rows);
    NmVector entry(2 * rows, 0.0);
    if (count == 0 || list.capacity == 0 || entry.dim() != 2 * rows) {
        clear();
        return;
    }
    int inserted = 0;
    for (int j = 0; j < count; ++j) {
        NmVector image = M * g[j];
        if (image.dim() != rows) {
            clear();
            return;
        }
        const double big = largestAbs(image);
        if (big == 0.0)
            continue; // a generator mapped to zero adds no direction
        for (int i = 0; i < rows; ++i)
            entry[rows + i] = image[i] / big;
        if (!list.insert(entry)) {
            clear();
            return;
        }
        ++inserted;
    }
    if (inserted == 0 || !fit(list, rows, 0, list.last))
        clear();
}
