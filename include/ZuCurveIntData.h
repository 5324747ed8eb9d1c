#ifndef ZU_CURVEINTDATA_H
#define ZU_CURVEINTDATA_H

#include "WyArray.h"
#include "Zu.h"
#include "ZuAllocated.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"

class ZuImpInterval;

// What an intersection of two curves found: isolated points, each with a parameter on either
// curve, a tolerance and a configuration for either curve, and overlaps, each with a range on
// either curve, two end points and whether the curves run the same way along it.
//
// Either curve of a pair may be the one that computes the answer. The reverse-order flag lets
// the second one write in its own order: while the flag is set every pair is stored exchanged
// and read back exchanged, so that a caller always reads its own curve first. The flag is the
// caller's to toggle around the hand-over; reset keeps it.
//
// The points array holds the isolated points first and then two end points per overlap. An index
// outside the stored entries reads as nothing: outputs keep what they held, a point reads as the
// origin, a tolerance as 0, and the writes that name an entry do nothing. A write whose storage
// cannot grow stores nothing, so the container always stays whole.
class ZU_EXPORT ZuCurveIntData : public ZuAllocated {
public:
    ZuCurveIntData();
    // Deep copies: the overlap ranges are duplicated. A copy whose storage is refused is empty.
    ZuCurveIntData(const ZuCurveIntData& src);
    ZuCurveIntData& operator=(const ZuCurveIntData& src);
    ~ZuCurveIntData();

    // Appends an isolated point (ahead of the overlap end points); the pairs are exchanged while
    // the flag is set.
    void addIntPoint(const ZuPoint3d& point, double param1, double param2, Zu::ZuXConfig config1,
                     Zu::ZuXConfig config2, double tol);
    // Overwrites entry i with the values in the order given, whatever the flag.
    void setIntPoint(int i, const ZuPoint3d& point, double param1, double param2,
                     Zu::ZuXConfig config1, Zu::ZuXConfig config2, double tol);
    void removeIntPoint(int i);
    void swapIntPoint(int i, int j);
    // Copies of both ranges (bounds, tolerance and bound bits) and the end points in the order of
    // the curve that adds them.
    void addOverlap(const ZuImpInterval& range1, const ZuImpInterval& range2,
                    const ZuPoint3d& pointA, const ZuPoint3d& pointB, int direction);
    void reverseOrder();
    // Empties everything but the flag.
    void reset();

    int numIntPoints() const;
    int numOverlap() const;
    ZuPoint3d intPnt(int i) const;
    void getIntParams(int i, double& param1, double& param2) const;
    void getIntConfigs(int i, Zu::ZuXConfig& config1, Zu::ZuXConfig& config2) const;
    double intTol(int i) const;
    // The ranges on the reader's first and second curve, and the end points in the order of the
    // reader's first curve.
    void getOverlap(int j, ZuImpInterval& range1, ZuImpInterval& range2, ZuPoint3d& start,
                    ZuPoint3d& end, int& direction) const;
    int orderReversed() const;

private:
    // Takes over the contents of src's copies, or leaves this empty when a copy was refused.
    void copyFrom(const ZuCurveIntData& src);
    void releaseRanges();
    bool validPoint(int i) const { return i >= 0 && i < numIntPoints(); }

    WyArray<ZuPoint3d> mPoints;
    WyArray<double> mParams;
    WyArray<int> mConfigs;
    WyArray<ZuImpInterval*> mOverlapRanges;
    WyArray<int> mOverlapDirections;
    int mReversed;
};

#endif
