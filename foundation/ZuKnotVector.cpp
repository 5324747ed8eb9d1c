#include "ZuKnotVector.h"

#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "ZuImpInterval.h"
#include "ZuInterval.h"

double ZuKnotVector::globalKnotTolerance = 1e-9;

ZuKnotVector::ZuKnotVector() : mKnots(), mTolerance(globalKnotTolerance) {}

ZuKnotVector::ZuKnotVector(double tol) : mKnots(), mTolerance(tol) {}

// An array of size slots assigned to an empty vector copies no slots, so the vector ends empty
// with the default lengths; the temporary array would only be allocated to be thrown away.
ZuKnotVector::ZuKnotVector(int size, int growSize, double tol) : mKnots(), mTolerance(tol) {
    (void)size;
    (void)growSize;
}

ZuKnotVector::ZuKnotVector(int count, const double* knots, double tol) : mKnots(), mTolerance(tol) {
    if (count <= 0 || !knots)
        return;
    mKnots.setPhysicalLength(count > 8 ? count : 8);
    if (mKnots.physicalLength() < count)
        return;
    mKnots.setLogicalLength(count);
    std::memcpy(mKnots.asArrayPtr(), knots, static_cast<std::size_t>(count) * sizeof(double));
}

ZuKnotVector::ZuKnotVector(const ZuKnotVector& src) : mKnots(), mTolerance(src.mTolerance) {
    mKnots = src.mKnots;
}

// Each run of equal knots is written its multiplicity + plusMult times. A run counts at least
// one knot, so that a zero or NaN tolerance (which gives every knot multiplicity 0) still moves
// on. A result that cannot be held leaves the vector empty.
ZuKnotVector::ZuKnotVector(int plusMult, const ZuKnotVector& source)
    : mKnots(), mTolerance(source.mTolerance) {
    const int n = source.length();
    long long total = 0;
    for (int index = 0; index < n;) {
        int m = source.multiplicityAt(index);
        if (m < 1)
            m = 1;
        const long long copies = static_cast<long long>(m) + plusMult;
        if (copies > 0)
            total += copies;
        if (total > INT_MAX)
            return;
        index += m;
    }
    const long long reserve = static_cast<long long>(plusMult) * (source.numIntervals() + 1) + n;
    if (reserve > 0 && reserve <= INT_MAX) {
        mKnots.setPhysicalLength(static_cast<int>(reserve));
        if (mKnots.physicalLength() != reserve)
            return;
    }
    for (int index = 0; index < n;) {
        int m = source.multiplicityAt(index);
        if (m < 1)
            m = 1;
        const double knot = source[index];
        for (long long c = 0; c < static_cast<long long>(m) + plusMult; ++c) {
            if (mKnots.append(knot) < 0) {
                mKnots.setPhysicalLength(0);
                return;
            }
        }
        index += m;
    }
}

ZuKnotVector::ZuKnotVector(const WyArray<double>& knots, double tol) : mKnots(), mTolerance(tol) {
    mKnots = knots;
}

ZuKnotVector::~ZuKnotVector() = default;

ZuKnotVector& ZuKnotVector::operator=(const ZuKnotVector& src) {
    if (this == &src)
        return *this;
    mKnots = src.mKnots;
    if (mKnots.length() != src.mKnots.length())
        return *this; // the knots could not be held: nothing changed
    mTolerance = src.mTolerance;
    return *this;
}

ZuKnotVector& ZuKnotVector::operator=(const WyArray<double>& knots) {
    mKnots = knots;
    return *this;
}

// The knots may come from this vector's own buffer: a source inside it never needs a larger
// buffer, and the overlapping copy is a move. A source running past the buffer's end is refused.
ZuKnotVector& ZuKnotVector::set(int count, const double* knots, double tol) {
    const int n = count < 0 ? 0 : count;
    if (n > 0 && !knots)
        return *this;
    const double* buffer = mKnots.asArrayPtr();
    if (n > 0 && buffer && std::less_equal<const double*>()(buffer, knots) &&
        std::less<const double*>()(knots, buffer + mKnots.physicalLength())) {
        if (n > mKnots.physicalLength() - (knots - buffer))
            return *this;
    }
    mKnots.setLogicalLength(n);
    if (mKnots.length() != n)
        return *this;
    if (n > 0)
        std::memmove(mKnots.asArrayPtr(), knots, static_cast<std::size_t>(n) * sizeof(double));
    mTolerance = tol;
    return *this;
}

ZuKnotVector& ZuKnotVector::setLogicalLength(int n) {
    mKnots.setLogicalLength(n);
    return *this;
}

ZuKnotVector& ZuKnotVector::setPhysicalLength(int n) {
    mKnots.setPhysicalLength(n);
    return *this;
}

ZuKnotVector& ZuKnotVector::setGrowLength(int n) {
    mKnots.setGrowLength(n);
    return *this;
}

ZuKnotVector& ZuKnotVector::setTolerance(double t) {
    mTolerance = t;
    return *this;
}

// An empty vector has no parameters; it answers 0 rather than reading a missing buffer.
double ZuKnotVector::startParam() const {
    return isEmpty() ? 0.0 : mKnots[0];
}

double ZuKnotVector::endParam() const {
    return isEmpty() ? 0.0 : mKnots[length() - 1];
}

int ZuKnotVector::isEqualTo(const ZuKnotVector& other) const {
    const int n = length();
    if (n != other.length())
        return 0;
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(mKnots[i] - other.mKnots[i]) <= mTolerance))
            return 0;
    }
    return 1;
}

int ZuKnotVector::contains(double x) const {
    if (isEmpty())
        return 0;
    return mKnots[0] - mTolerance <= x && x <= mKnots[length() - 1] + mTolerance;
}

int ZuKnotVector::isOn(double x) const {
    const int n = length();
    for (int i = 0; i < n; ++i) {
        if (std::fabs(mKnots[i] - x) < mTolerance)
            return 1;
    }
    return 0;
}

int ZuKnotVector::multiplicityAt(int index) const {
    const int n = length();
    if (index < 0 || index >= n)
        return 0;
    const double knot = mKnots[index];
    int m = 0;
    for (int j = index; j < n && std::fabs(knot - mKnots[j]) < mTolerance; ++j)
        ++m;
    for (int j = index - 1; j >= 0 && std::fabs(knot - mKnots[j]) < mTolerance; --j)
        ++m;
    return m;
}

int ZuKnotVector::multiplicityAt(double x) const {
    const int n = length();
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (std::fabs(x - mKnots[i]) < mTolerance)
            ++m;
        else if (mKnots[i] > x)
            break;
    }
    return m;
}

int ZuKnotVector::numIntervals() const {
    const int n = length();
    int count = 0;
    for (int i = 1; i < n; ++i) {
        if (std::fabs(mKnots[i] - mKnots[i - 1]) > mTolerance)
            ++count;
    }
    return count;
}

// The number of distinct knots written into out, or -1 when out could not be made long enough
// (it is then left as it was).
int ZuKnotVector::getDistinctKnots(WyArray<double>& out) const {
    const int n = length();
    const int count = n > 0 ? numIntervals() + 1 : 0;
    out.setLogicalLength(count);
    if (out.length() != count)
        return -1;
    if (n == 0)
        return 0;
    out[0] = mKnots[0];
    int w = 1;
    for (int j = 1; j < n; ++j) {
        if (std::fabs(mKnots[j] - mKnots[j - 1]) > mTolerance)
            out[w++] = mKnots[j];
    }
    return count;
}

// The binary span search shared by getInterval, insert and split. It needs at least two knots
// and an order of at least 1, so that every knot it reads exists.
int ZuKnotVector::spanIndex(int order, double x) const {
    const double* k = mKnots.asArrayPtr();
    const int n = length();
    assert(n >= 2 && order >= 1);
    int lo = order - 1;
    int hi = n - order;
    int mid = (lo + hi) / 2;
    while (lo < hi) {
        if (k[mid] > x)
            hi = mid - 1;
        else if (x < k[mid + 1])
            break;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
    }
    if (mid < 0)
        mid = 0;
    if (mid > n - 2)
        mid = n - 2;
    return mid;
}

// Without two knots, or with an order below 1, there is no span: the answer is -1 and the span
// is left as it was.
int ZuKnotVector::getInterval(int order, double x, ZuInterval& span) const {
    if (length() < 2 || order < 1)
        return -1;
    const int i = spanIndex(order, x);
    ZuImpInterval* imp = ZuImpInterval::impInterval(span);
    if (imp)
        imp->set(mKnots[i], mKnots[i + 1]);
    return i;
}

// A split needs a knot after x: with fewer than two knots, x at or beyond the last knot, or a NaN
// x, the answer is -1. Negative multiplicities count as 0; the head keeps at least its copies of
// x, as the tail does, so that a run of knots within the tolerance around the span cannot make a
// negative count. A half given as null is not written. On failure (-1) the values of both halves
// are as they were.
int ZuKnotVector::split(double x, ZuKnotVector* head, int multLast, ZuKnotVector* tail,
                        int multFirst) const {
    const int n = length();
    if (n < 2 || !(x < mKnots[n - 1]))
        return -1;
    if (multLast < 0)
        multLast = 0;
    if (multFirst < 0)
        multFirst = 0;
    // A half that is this vector would overwrite the knots still to be read.
    if (head == this || tail == this) {
        ZuKnotVector source(*this);
        if (source.length() != n)
            return -1;
        return source.split(x, head, multLast, tail, multFirst);
    }
    const int i = spanIndex(1, x);
    long long h = static_cast<long long>(i) + multLast + 1;
    if (x - mKnots[i] <= mTolerance)
        h -= multiplicityAt(i);
    if (h < multLast)
        h = multLast;
    long long m = static_cast<long long>(n) + multFirst - i - 1;
    if (mKnots[i + 1] - x <= mTolerance)
        m -= multiplicityAt(i + 1);
    if (m < multFirst)
        m = multFirst;
    if (h > INT_MAX || m > INT_MAX)
        return -1;

    const int headBefore = head ? head->length() : 0;
    if (head) {
        head->mKnots.setLogicalLength(static_cast<int>(h));
        if (head->length() != h)
            return -1;
    }
    if (tail) {
        tail->mKnots.setLogicalLength(static_cast<int>(m));
        if (tail->length() != m) {
            if (head)
                head->mKnots.setLogicalLength(headBefore);
            return -1;
        }
    }
    if (head) {
        const int kept = static_cast<int>(h) - multLast;
        for (int j = 0; j < kept; ++j)
            head->mKnots[j] = mKnots[j];
        for (int j = kept; j < h; ++j)
            head->mKnots[j] = x;
    }
    if (tail) {
        const int kept = static_cast<int>(m) - multFirst;
        for (int j = 0; j < multFirst; ++j)
            tail->mKnots[j] = x;
        for (int j = 0; j < kept; ++j)
            tail->mKnots[multFirst + j] = mKnots[n - kept + j];
    }
    return i;
}

// The copies go in one at a time; if one cannot, those already in are taken out again.
// All copies go in at once: one growth, one move of the knots after index.
ZuKnotVector& ZuKnotVector::insertAt(int index, double value, int multiplicity) {
    const int n = length();
    const bool inRange = index >= 0 && index <= n;
    assert(inRange && "knot index out of range");
    if (!inRange || multiplicity <= 0 || multiplicity > INT_MAX - n)
        return *this;
    mKnots.setLogicalLength(n + multiplicity);
    if (length() != n + multiplicity)
        return *this; // the growth was refused and nothing changed
    double* k = mKnots.asArrayPtr();
    std::memmove(k + index + multiplicity, k + index,
                 static_cast<std::size_t>(n - index) * sizeof(double));
    for (int c = 0; c < multiplicity; ++c)
        k[index + c] = value;
    return *this;
}

// Within the knot range x goes in just after the span containing it, outside it at the end it
// lies beyond: either way the knots stay sorted.
ZuKnotVector& ZuKnotVector::insert(double x) {
    const int n = length();
    int index;
    if (n == 0 || x < mKnots[0])
        index = 0;
    else if (x > mKnots[n - 1] || n == 1)
        index = n;
    else
        index = spanIndex(1, x) + 1;
    return insertAt(index, x, 1);
}

int ZuKnotVector::append(double x) {
    return mKnots.append(x);
}

// The room for the joined knots is made before any knot is rescaled, so a failed growth leaves
// both vectors as they were. Appending the vector to itself joins it to a copy of itself. An
// empty vector or an empty tail has nothing to join.
ZuKnotVector& ZuKnotVector::append(ZuKnotVector& tail, double ratio) {
    if (&tail == this) {
        ZuKnotVector copy(*this);
        if (copy.length() != length())
            return *this;
        return append(copy, ratio);
    }
    const int n = length();
    const int k = tail.length();
    if (n == 0 || k == 0)
        return *this;
    const double first = mKnots[0];
    const double last = mKnots[n - 1];
    const double t0 = tail.mKnots[0];
    const double t1 = tail.mKnots[k - 1];
    const double lt = t1 - t0;
    double scale = 1.0;
    double newLast = last;
    double tailScale;
    if (ratio == 0.0) {
        tailScale = ((last + lt) - last) / lt;
    } else {
        const double total = lt + (last - first);
        const double ltNew = total / (ratio + 1.0);
        scale = ((first + ltNew * ratio) - first) / (last - first);
        newLast = (last - first) * scale + first;
        tailScale = ((newLast + ltNew) - newLast) / (t1 - t0);
    }

    mKnots.setLogicalLength(n - 1);
    mKnots.append(tail.mKnots);
    if (mKnots.length() != n - 1 + k) {
        mKnots.setLogicalLength(n);
        return *this;
    }
    if (ratio != 0.0) {
        for (int i = 0; i < n - 1; ++i)
            mKnots[i] = (mKnots[i] - first) * scale + first;
    }
    for (int j = 0; j < k; ++j) {
        const double knot = tailScale * (tail.mKnots[j] - t0) + newLast;
        tail.mKnots[j] = knot;
        mKnots[n - 1 + j] = knot;
    }
    return *this;
}

ZuKnotVector& ZuKnotVector::removeAt(int index) {
    const bool inRange = index >= 0 && index < length();
    assert(inRange && "knot index out of range");
    if (inRange)
        mKnots.removeAt(index);
    return *this;
}

ZuKnotVector& ZuKnotVector::removeSubVector(int start, int end) {
    // start == end + 1 is the empty run before start.
    const bool inRange = start >= 0 && start - 1 <= end && end < length();
    assert(inRange && "knot index out of range");
    if (inRange && start <= end)
        mKnots.removeSubArray(start, end);
    return *this;
}

ZuKnotVector& ZuKnotVector::reverse() {
    const int n = length();
    if (n == 0)
        return *this;
    const double first = mKnots[0];
    const double last = mKnots[n - 1];
    mKnots.reverse();
    for (int i = 0; i < n; ++i)
        mKnots[i] = first + last - mKnots[i];
    return *this;
}

ZuKnotVector& ZuKnotVector::setRange(double a, double b) {
    const int n = length();
    if (n == 0)
        return *this;
    const double first = mKnots[0];
    const double last = mKnots[n - 1];
    const double factor = (b - a) / (last - first);
    for (int i = 0; i < n; ++i)
        mKnots[i] = factor * (mKnots[i] - first) + a;
    return *this;
}
