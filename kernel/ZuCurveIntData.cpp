/*
 * Keeps the result of an intersection search in parallel arrays: isolated points with two
 * parameters, a tolerance and two configurations, and overlaps with two owned ranges, two end
 * points and a direction. One point array serves both, isolated points first and overlap ends
 * behind them, so the isolated points are counted from the configurations. Reversing the curves
 * only flips a flag, through which adding and reading translate. Adding secures room in every
 * array before the first write, which keeps the arrays in step when memory runs out.
 */
#include "ZuCurveIntData.h"

#include "ZuImpInterval.h"

namespace {

// Room for extra more elements without changing the contents, grown the way the array grows
// itself, so that the appends that follow cannot fail.
template <class T> bool makeRoom(WyArray<T>& a, int extra) {
    const int n = a.logicalLength();
    if (a.physicalLength() >= n + extra)
        return true;
    // Raising the length makes the array grow, and it stays short if that is refused, which the
    // next line tests. The old length is put back in either case.
    a.setLogicalLength(n + extra);
    const bool grown = a.logicalLength() == n + extra;
    a.setLogicalLength(n);
    return grown;
}

ZuImpInterval* newRange(const ZuImpInterval& src) {
    // The copy constructor keeps bounds, tolerance and bound bits, and no tie to a wrapper.
    return new ZuImpInterval(src);
}

} // namespace

ZuCurveIntData::ZuCurveIntData() : mReversed(0) {}

ZuCurveIntData::ZuCurveIntData(const ZuCurveIntData& src) : mReversed(src.mReversed) {
    copyFrom(src);
}

ZuCurveIntData& ZuCurveIntData::operator=(const ZuCurveIntData& src) {
    if (&src == this)
        return *this;
    // Must come before copyFrom, which appends to the range array and expects it empty. The self
    // test above is needed because this would destroy the source.
    reset();
    mReversed = src.mReversed;
    copyFrom(src);
    return *this;
}

ZuCurveIntData::~ZuCurveIntData() {
    reset();
}

void ZuCurveIntData::copyFrom(const ZuCurveIntData& src) {
    mPoints = src.mPoints;
    mParams = src.mParams;
    mConfigs = src.mConfigs;
    mOverlapDirections = src.mOverlapDirections;
    // An array assignment that was refused shows up as a shorter length. One failure empties the
    // whole record, so a partial copy is never left behind.
    bool whole = mPoints.length() == src.mPoints.length() &&
                 mParams.length() == src.mParams.length() &&
                 mConfigs.length() == src.mConfigs.length() &&
                 mOverlapDirections.length() == src.mOverlapDirections.length() &&
                 makeRoom(mOverlapRanges, src.mOverlapRanges.length());
    for (int k = 0; whole && k < src.mOverlapRanges.length(); ++k) {
        ZuImpInterval* r = newRange(*src.mOverlapRanges[k]);
        if (!r)
            whole = false;
        else
            mOverlapRanges.append(r);
    }
    if (!whole)
        reset();
}

// The array holds bare pointers that this object owns, so the records are deleted before the
// length drops.
void ZuCurveIntData::releaseRanges() {
    for (int k = 0; k < mOverlapRanges.length(); ++k)
        delete mOverlapRanges[k];
    mOverlapRanges.setLogicalLength(0);
}

// The reversal flag survives, so results added afterwards are still taken in the caller's current
// order.
void ZuCurveIntData::reset() {
    releaseRanges();
    mPoints.setLogicalLength(0);
    mParams.setLogicalLength(0);
    mConfigs.setLogicalLength(0);
    mOverlapDirections.setLogicalLength(0);
}

void ZuCurveIntData::addIntPoint(const ZuPoint3d& point, double param1, double param2,
                                 Zu::ZuXConfig config1, Zu::ZuXConfig config2, double tol) {
    if (!makeRoom(mPoints, 1) || !makeRoom(mParams, 3) || !makeRoom(mConfigs, 2))
        return;
    const int n = numIntPoints();
    // With 2 points and 1 overlap, mPoints holds 4 entries: the new point goes in at index 2 and
    // the overlap ends move to 3 and 4.
    if (numOverlap() > 0)
        mPoints.insertAt(n, point);
    else
        mPoints.append(point);
    mParams.append(mReversed ? param2 : param1);
    mParams.append(mReversed ? param1 : param2);
    mParams.append(tol);
    mConfigs.append(mReversed ? config2 : config1);
    mConfigs.append(mReversed ? config1 : config2);
}

void ZuCurveIntData::setIntPoint(int i, const ZuPoint3d& point, double param1, double param2,
                                 Zu::ZuXConfig config1, Zu::ZuXConfig config2, double tol) {
    if (!validPoint(i))
        return;
    mPoints[i] = point;
    mParams[3 * i] = param1;
    mParams[3 * i + 1] = param2;
    mParams[3 * i + 2] = tol;
    mConfigs[2 * i] = config1;
    mConfigs[2 * i + 1] = config2;
}

void ZuCurveIntData::removeIntPoint(int i) {
    if (!validPoint(i))
        return;
    // The overlap ends behind move down by one, in step with the count that getOverlap starts
    // from. For i = 1, parameters 3 to 5 and configurations 2 to 3 go.
    mPoints.removeAt(i);
    mParams.removeSubArray(3 * i, 3 * i + 2);
    mConfigs.removeSubArray(2 * i, 2 * i + 1);
}

void ZuCurveIntData::swapIntPoint(int i, int j) {
    if (i == j || !validPoint(i) || !validPoint(j))
        return;
    const ZuPoint3d p = mPoints[i];
    mPoints[i] = mPoints[j];
    mPoints[j] = p;
    for (int k = 0; k < 3; ++k) {
        const double t = mParams[3 * i + k];
        mParams[3 * i + k] = mParams[3 * j + k];
        mParams[3 * j + k] = t;
    }
    for (int k = 0; k < 2; ++k) {
        const int c = mConfigs[2 * i + k];
        mConfigs[2 * i + k] = mConfigs[2 * j + k];
        mConfigs[2 * j + k] = c;
    }
}

void ZuCurveIntData::addOverlap(const ZuImpInterval& range1, const ZuImpInterval& range2,
                                const ZuPoint3d& pointA, const ZuPoint3d& pointB, int direction) {
    if (!makeRoom(mOverlapRanges, 2) || !makeRoom(mPoints, 2) || !makeRoom(mOverlapDirections, 1))
        return;
    // Both records first: an overlap is stored whole or not at all.
    ZuImpInterval* r1 = newRange(range1);
    ZuImpInterval* r2 = r1 ? newRange(range2) : nullptr;
    if (!r2) {
        delete r1;
        return;
    }
    mOverlapRanges.append(mReversed ? r2 : r1);
    mOverlapRanges.append(mReversed ? r1 : r2);
    // Along an overlap run backwards, the end point that comes first depends on whose order is
    // read; the stored order is always the caller's first curve's.
    const bool exchange = direction == 0 && mReversed;
    mPoints.append(exchange ? pointB : pointA);
    mPoints.append(exchange ? pointA : pointB);
    mOverlapDirections.append(direction);
}

void ZuCurveIntData::reverseOrder() {
    mReversed = mReversed ? 0 : 1;
}

// mPoints cannot give this count, since it also holds two end points per overlap.
int ZuCurveIntData::numIntPoints() const {
    return mConfigs.length() / 2;
}

int ZuCurveIntData::numOverlap() const {
    return mOverlapRanges.length() / 2;
}

ZuPoint3d ZuCurveIntData::intPnt(int i) const {
    return i >= 0 && i < mPoints.length() ? mPoints[i] : ZuPoint3d::kOrigin;
}

void ZuCurveIntData::getIntParams(int i, double& param1, double& param2) const {
    if (!validPoint(i))
        return;
    // Reversed, f is 1: for i = 2, param1 is read from entry 7 and param2 from entry 6, undoing
    // the exchange made in addIntPoint.
    const int f = mReversed ? 1 : 0;
    param1 = mParams[3 * i + f];
    param2 = mParams[3 * i + 1 - f];
}

void ZuCurveIntData::getIntConfigs(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const {
    if (!validPoint(i))
        return;
    const int f = mReversed ? 1 : 0;
    config1 = static_cast<Zu::ZuXConfig>(mConfigs[2 * i + f]);
    config2 = static_cast<Zu::ZuXConfig>(mConfigs[2 * i + 1 - f]);
}

double ZuCurveIntData::intTol(int i) const {
    return validPoint(i) ? mParams[3 * i + 2] : 0.0;
}

void ZuCurveIntData::getOverlap(int j, ZuImpInterval& range1, ZuImpInterval& range2,
                                ZuPoint3d& start, ZuPoint3d& end, int& direction) const {
    if (j < 0 || j >= numOverlap())
        return;
    const int f = mReversed ? 1 : 0;
    const ZuImpInterval& r1 = *mOverlapRanges[2 * j + f];
    const ZuImpInterval& r2 = *mOverlapRanges[2 * j + 1 - f];
    range1 = r1;
    range2 = r2;
    direction = mOverlapDirections[j];
    // With 3 isolated points, overlap 1 has its ends at entries 5 and 6.
    const int base = numIntPoints() + 2 * j;
    const bool exchange = direction == 0 && mReversed;
    start = mPoints[exchange ? base + 1 : base];
    end = mPoints[exchange ? base : base + 1];
}

int ZuCurveIntData::orderReversed() const {
    return mReversed;
}
