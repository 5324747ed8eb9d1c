// The bound block implementation: construction, setters, conversion to the n-dimensional
// block, growth, swelling, tests and transformation.

#include "ZuImpBoundBlock3d.h"

#include <cmath>
#include <limits>

#include "NmVector.h"
#include "ZuContext.h"
#include "ZuMatrix3d.h"
#include "ZuTol.h"
#include "numeric/NmBoundBlock.h"
#include "numeric/NmFinite.h"

namespace {

inline bool isFinite(const ZuPoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

inline double lesser(double a, double b) {
    return b < a ? b : a;
}

inline double greater(double a, double b) {
    return b > a ? b : a;
}

// The extent of a box coordinate from lo to hi, rounded up where the difference rounds down: the
// box is read back as lo + extent, which must not fall short of the corner it came from.
inline double ulpOf(double x) {
    x = std::fabs(x);
    return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
}

inline double extentOf(double lo, double hi) {
    double e = hi - lo;
    if (!std::isfinite(e))
        return e;
    // A step of the largest unit in the last place of the three moves e and the sum alike.
    const double step = greater(ulpOf(e), greater(ulpOf(lo), ulpOf(hi)));
    for (int k = 0; k < 8 && lo + e < hi; ++k)
        e += step;
    return e;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and copying

ZuImpBoundBlock3d::ZuImpBoundBlock3d() noexcept : mIsBox(0) {
    setEntityType(*this, Zu::kBoundBlock3d, Zu::kBoundBlock3d);
}

ZuImpBoundBlock3d::ZuImpBoundBlock3d(const ZuPoint3d& p1, const ZuPoint3d& p2) noexcept
    : ZuImpBoundBlock3d() {
    set(p1, p2);
}

ZuImpBoundBlock3d::ZuImpBoundBlock3d(const ZuPoint3d& base, const ZuVector3d& d1,
                                     const ZuVector3d& d2, const ZuVector3d& d3) noexcept
    : ZuImpBoundBlock3d() {
    set(base, d1, d2, d3);
}

ZuImpBoundBlock3d::ZuImpBoundBlock3d(const WyArray<ZuPoint3d>& points, double tol)
    : ZuImpBoundBlock3d() {
    set(points, tol);
}

ZuImpBoundBlock3d::ZuImpBoundBlock3d(const NmBoundBlock& b) : ZuImpBoundBlock3d() {
    set(b);
}

ZuImpBoundBlock3d::ZuImpBoundBlock3d(const ZuImpBoundBlock3d& src) : ZuImpEntity3d(), mIsBox(0) {
    *this = src;
}

ZuImpBoundBlock3d::~ZuImpBoundBlock3d() {}

ZuImpBoundBlock3d& ZuImpBoundBlock3d::operator=(const ZuImpBoundBlock3d& src) {
    ZuImpEntity3d::operator=(src);
    mIsBox = src.mIsBox;
    mBase = src.mBase;
    mD1 = src.mD1;
    mD2 = src.mD2;
    mD3 = src.mD3;
    notifyModified();
    return *this;
}

ZuImpObject* ZuImpBoundBlock3d::copy() const {
    return new ZuImpBoundBlock3d(*this);
}

// ---------------------------------------------------------------------------------------------
// Kind

int ZuImpBoundBlock3d::isKindOf(Zu::EntityId id, int flag) const {
    if (id == (flag ? type(1) : Zu::kBoundBlock3d))
        return 1;
    return ZuImpEntity3d::isKindOf(id, flag);
}

Zu::EntityId ZuImpBoundBlock3d::type(int flag) const {
    if (!flag)
        return Zu::kBoundBlock3d;
    const int code = entityType();
    return static_cast<Zu::EntityId>(code < 0 ? -code : code);
}

int ZuImpBoundBlock3d::dimension() const {
    return type(1) == Zu::kBoundBlock2d ? 2 : 3;
}

// ---------------------------------------------------------------------------------------------
// Setters

ZuImpBoundBlock3d& ZuImpBoundBlock3d::set(const ZuPoint3d& c1, const ZuPoint3d& c2) {
    // Either corner may be this block's own base.
    const ZuPoint3d p1 = c1, p2 = c2;
    mIsBox = 1;
    mBase.set(lesser(p1.x, p2.x), lesser(p1.y, p2.y), lesser(p1.z, p2.z));
    mD1.set(extentOf(mBase.x, greater(p1.x, p2.x)), 0.0, 0.0);
    mD2.set(0.0, extentOf(mBase.y, greater(p1.y, p2.y)), 0.0);
    mD3.set(0.0, 0.0, extentOf(mBase.z, greater(p1.z, p2.z)));
    return *this;
}

ZuImpBoundBlock3d& ZuImpBoundBlock3d::set(const ZuPoint3d& base, const ZuVector3d& d1,
                                          const ZuVector3d& d2, const ZuVector3d& d3) {
    // The arguments may be this block's own fields, in any order.
    const ZuVector3d e1 = d1, e2 = d2, e3 = d3;
    mIsBox = 0;
    mBase = base;
    mD1 = e1;
    mD2 = e2;
    mD3 = e3;
    return *this;
}

ZuImpBoundBlock3d& ZuImpBoundBlock3d::set(const NmBoundBlock& b) {
    mIsBox = 0;
    mBase = ZuPoint3d::kOrigin;
    mD1 = mD2 = mD3 = ZuVector3d::kIdentity;
    // The block has room for three coordinates and three directions only.
    const int n = b.dim() < 3 ? b.dim() : 3;
    const NmVector& lo = b.lower();
    for (int i = 0; i < n; ++i)
        mBase[static_cast<unsigned int>(i)] = lo[i];
    ZuVector3d* edges[3] = {&mD1, &mD2, &mD3};
    if (b.isBox()) {
        mIsBox = 1;
        const NmVector& hi = b.upper();
        for (int i = 0; i < n; ++i)
            (*edges[i])[static_cast<unsigned int>(i)] =
                extentOf(mBase[static_cast<unsigned int>(i)], hi[i]);
        return *this;
    }
    const int m = b.edgeCount() < 3 ? b.edgeCount() : 3;
    for (int k = 0; k < m; ++k) {
        const NmVector& e = b.edge(k);
        for (int i = 0; i < n; ++i)
            (*edges[k])[static_cast<unsigned int>(i)] = e[i];
    }
    return *this;
}

ZuImpBoundBlock3d& ZuImpBoundBlock3d::setToBox(int flag) {
    mIsBox = flag;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Queries

void ZuImpBoundBlock3d::get(ZuPoint3d& base, ZuVector3d& d1, ZuVector3d& d2, ZuVector3d& d3) const {
    base = mBase;
    d1 = mD1;
    d2 = mD2;
    d3 = mD3;
}

void ZuImpBoundBlock3d::getMinMaxPoints(ZuPoint3d& min, ZuPoint3d& max) const {
    min = max = mBase;
    for (int corner = 1; corner < 8; ++corner) {
        ZuPoint3d p = mBase;
        if (corner & 1)
            p += mD1;
        if (corner & 2)
            p += mD2;
        if (corner & 4)
            p += mD3;
        for (unsigned int i = 0; i < 3; ++i) {
            min[i] = lesser(min[i], p[i]);
            max[i] = greater(max[i], p[i]);
        }
    }
}

NmBoundBlock ZuImpBoundBlock3d::nmBlock() const {
    const int n = dimension();
    NmBoundBlock b;
    const double base[3] = {mBase.x, mBase.y, mBase.z};
    if (mIsBox) {
        const double far[3] = {mBase.x + mD1.x, mBase.y + mD2.y, mBase.z + mD3.z};
        b.setMinMax(n, base, far);
        return b;
    }
    // Last edge first; edges within the default tolerance of zero are absent.
    const ZuVector3d* all[3] = {&mD1, &mD2, &mD3};
    double coords[3][3];
    const double* rows[3];
    int m = 0;
    for (int k = n - 1; k >= 0; --k) {
        const ZuVector3d& e = *all[k];
        if (e.isEqualTo(ZuVector3d::kIdentity, ZuContext::gTol))
            continue;
        coords[m][0] = e.x;
        coords[m][1] = e.y;
        coords[m][2] = e.z;
        rows[m] = coords[m];
        ++m;
    }
    if (m > 0)
        b.setParallelepiped(n, base, m, rows);
    else
        b.setBase(n, base);
    return b;
}

void ZuImpBoundBlock3d::getDirections(ZuVector3d dirs[3], double lengths[3]) const {
    const ZuVector3d* edges[3] = {&mD1, &mD2, &mD3};
    for (int i = 0; i < 3; ++i)
        lengths[i] = edges[i]->length();
    int imin = 2;
    if (lengths[2] > lengths[0])
        imin = 0;
    if (lengths[imin] > lengths[1])
        imin = 1;
    if (lengths[imin] > lengths[2])
        imin = 2;
    int imax = 0;
    if (lengths[1] > lengths[0])
        imax = 1;
    if (lengths[2] > lengths[imax])
        imax = 2;
    const int middle = 3 - imin - imax;
    const double tol = ZuContext::gTol.equalPoint();
    for (int i = 0; i < 3; ++i)
        if (lengths[i] >= tol)
            dirs[i] = *edges[i] / lengths[i];
    if (lengths[imin] >= tol)
        return;
    if (lengths[imax] < tol) {
        dirs[0] = ZuVector3d::kXAxis;
        dirs[1] = ZuVector3d::kYAxis;
        dirs[2] = ZuVector3d::kZAxis;
        return;
    }
    if (lengths[middle] < tol)
        dirs[middle] = dirs[imax].perpVector().normal(ZuContext::gTol);
    dirs[imin] = dirs[imax].crossProduct(dirs[middle]).normal(ZuContext::gTol);
}

int ZuImpBoundBlock3d::contains(const ZuPoint3d& p, double tol) const {
    const double q[3] = {p.x, p.y, p.z};
    return nmBlock().contains(q, tol);
}

int ZuImpBoundBlock3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    return contains(p, tol.equalPoint());
}

int ZuImpBoundBlock3d::isDisjoint(const ZuImpBoundBlock3d& other, double tol) const {
    return nmBlock().isDisjoint(other.nmBlock(), tol);
}

int ZuImpBoundBlock3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (other.type(1) != type(1))
        return 0;
    const ZuImpBoundBlock3d& b = static_cast<const ZuImpBoundBlock3d&>(other);
    return mBase.isEqualTo(b.mBase, tol) && mIsBox == b.mIsBox && mD1.isEqualTo(b.mD1, tol) &&
                   mD2.isEqualTo(b.mD2, tol) && mD3.isEqualTo(b.mD3, tol)
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------------------------
// Changes

ZuImpBoundBlock3d& ZuImpBoundBlock3d::extend(const ZuPoint3d& p) {
    if (!isFinite(p))
        return *this;
    NmBoundBlock b = nmBlock();
    // A block that cannot be converted is kept rather than replaced by a guess.
    if (b.dim() != dimension())
        return *this;
    if (b.size() == 0.0)
        return set(mBase, p);
    const double q[3] = {p.x, p.y, p.z};
    if (!b.extend(q))
        return *this;
    return set(b);
}

ZuImpBoundBlock3d& ZuImpBoundBlock3d::swell(double d) {
    // The edge directions rest on the default tolerance: without a usable one they are unknown.
    if (!nmi::usableTol(ZuContext::gTol.equalPoint()))
        return *this;
    ZuVector3d u[3];
    double len[3];
    getDirections(u, len);
    // A box is read through its diagonal (d1.x, d2.y, d3.z), so a direction rebuilt for one of
    // its short edges must stay on that edge's own axis: a rotated one would leave the box flat
    // where it should have grown, and short of what it bounded.
    if (mIsBox) {
        const double tol = ZuContext::gTol.equalPoint();
        const ZuVector3d* axes[3] = {&ZuVector3d::kXAxis, &ZuVector3d::kYAxis, &ZuVector3d::kZAxis};
        for (int i = 0; i < 3; ++i)
            if (len[i] < tol)
                u[i] = *axes[i];
    }
    mBase -= (u[0] + u[1] + u[2]) * d;
    mD1 = u[0] * (len[0] + 2.0 * d);
    mD2 = u[1] * (len[1] + 2.0 * d);
    mD3 = u[2] * (len[2] + 2.0 * d);
    return *this;
}

ZuImpEntity3d& ZuImpBoundBlock3d::transformBy(const ZuMatrix3d& m) {
    if (std::fabs(m(3, 3)) < 1e-12 || std::fabs(m(3, 0)) > 1e-12 || std::fabs(m(3, 1)) > 1e-12 ||
        std::fabs(m(3, 2)) > 1e-12)
        return *this;
    if (mIsBox) {
        bool diagonal = true;
        for (unsigned int i = 0; i < 3; ++i)
            for (unsigned int j = 0; j < 3; ++j)
                if (i != j && std::fabs(m(i, j)) > 1e-12)
                    diagonal = false;
        if (diagonal) {
            ZuPoint3d min, max;
            getMinMaxPoints(min, max);
            set(m * min, m * max);
            return *this;
        }
        // The edges stored per axis become the parallelepiped's edges.
        mIsBox = 0;
    }
    mBase = m * mBase;
    mD1.transformBy(m);
    mD2.transformBy(m);
    mD3.transformBy(m);
    notifyTransformed(m);
    return *this;
}
