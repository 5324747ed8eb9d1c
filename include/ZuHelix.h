#ifndef ZU_HELIX_H
#define ZU_HELIX_H

#include "WyArray.h"
#include "ZuCurve3d.h"
#include "ZuExport.h"
#include "ZuPoint3d.h"
#include "ZuVector3d.h"

// A helix (code Zu::kHelix): a curve winding about an axis with a radius that changes linearly
// from its start to its end while it climbs its height in its turns. The parameter is the winding
// angle. There is no 2D helix.
class ZU_EXPORT ZuHelix : public ZuCurve3d {
public:
    // One counter-clockwise turn of radius 1 and height 1 about the Z axis, from (1, 0, 0).
    ZuHelix();
    // The axis made unit ((0, 0, 1) for a zero vector), the start direction the start vector's
    // part across the axis, the numbers taken as magnitudes.
    ZuHelix(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec, const ZuVector3d& startVec,
            double startRadius, double endRadius, double height, double turns,
            bool isCounterClockwise);

    ZuHelix& set(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec, const ZuVector3d& startVec,
                 double startRadius, double endRadius, double height, double turns,
                 bool isCounterClockwise);

    // The axis point, the axis and the start direction as stored.
    ZuPoint3d axisPoint() const;
    ZuVector3d axisVec() const;
    ZuVector3d startVec() const;
    // Written as given, neither made unit nor perpendicular.
    ZuHelix& setAxisPoint(const ZuPoint3d& point);
    ZuHelix& setAxisVec(const ZuVector3d& vector);
    ZuHelix& setStartVec(const ZuVector3d& vector);

    // The visible part's radii at its ends, its height along the axis and its turns.
    double startRadius() const;
    double endRadius() const;
    double height() const;
    double turns() const;
    // Magnitudes; on a trimmed helix the whole helix changes so that the visible part takes the
    // value.
    ZuHelix& setStartRadius(double radius);
    ZuHelix& setEndRadius(double radius);
    ZuHelix& setHeight(double height);
    ZuHelix& setTurns(double turns);

    bool isCounterClockwise() const;
    // The start point stays; the winding turns the other way.
    ZuHelix& setIsCounterClockwise(bool isCounterClockwise);
    // The stored height over the stored turns, 0 for no turns.
    double turnHeight() const;
    // A trimmed helix described anew over [0, its visible span], with the same points.
    ZuHelix& normalize();

    // The curve root's forms stay reachable beside the helix's own.
    using ZuCurve3d::getSamplePoints;
    // numSample points at equal angles from the start to the end (one for a helix that is a
    // point).
    void getSamplePoints(int numSample, WyArray<ZuPoint3d>& points) const;
    // Samples whose chords stay within approxEps, kept by the curve for the next call.
    void getSamplePoints(double fromParam, double toParam, double approxEps,
                         WyArray<ZuPoint3d>& points, WyArray<double>& params) const;
    // samplesPerTurn samples to a turn from fromParam, the last at toParam.
    void getSamplePoints(double fromParam, double toParam, WyArray<ZuPoint3d>& points,
                         WyArray<double>& params, double samplesPerTurn) const;
};

#endif
