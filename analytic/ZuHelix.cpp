// The public helix: forwarding members over ZuImpHelix.

#include "ZuHelix.h"

#include "ZuImpHelix.h"
#include "kernel/ZuWrapperImp.h"

namespace {

using Helix = ZuWrapperImp<ZuImpHelix>;

} // namespace

// Passes a newly allocated implementation to the ZuCurve3d constructor. This class adds nothing to
// it here; the members below reach the implementation through Helix::apply when they change it and
// Helix::ask when they read it.
ZuHelix::ZuHelix() : ZuCurve3d(new ZuImpHelix()) {}

// Start radius, end radius, height and turns are four adjacent doubles, so two of them swapped
// here or in set would still compile. Keep the order the same in both.
ZuHelix::ZuHelix(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec, const ZuVector3d& startVec,
                 double startRadius, double endRadius, double height, double turns,
                 bool isCounterClockwise)
    : ZuCurve3d(new ZuImpHelix(axisPoint, axisVec, startVec, startRadius, endRadius, height, turns,
                               isCounterClockwise)) {}

ZuHelix& ZuHelix::set(const ZuPoint3d& axisPoint, const ZuVector3d& axisVec,
                      const ZuVector3d& startVec, double startRadius, double endRadius,
                      double height, double turns, bool isCounterClockwise) {
    // The lambda returns nothing. The reference handed back, which lets setters be chained, comes
    // from apply and not from the implementation's own set.
    return Helix::apply(*this, [&](auto& h) {
        h.set(axisPoint, axisVec, startVec, startRadius, endRadius, height, turns,
              isCounterClockwise);
    });
}

ZuPoint3d ZuHelix::axisPoint() const {
    // The lambda's deduced return type drops any reference, so the caller gets a copy of the point
    // and no way into the implementation.
    return Helix::ask(*this, [](auto& h) { return h.axisPoint(); });
}

ZuVector3d ZuHelix::axisVec() const {
    return Helix::ask(*this, [](auto& h) { return h.axisVec(); });
}

ZuVector3d ZuHelix::startVec() const {
    return Helix::ask(*this, [](auto& h) { return h.startVec(); });
}

ZuHelix& ZuHelix::setAxisPoint(const ZuPoint3d& point) {
    return Helix::apply(*this, [&](auto& h) { h.setAxisPoint(point); });
}

ZuHelix& ZuHelix::setAxisVec(const ZuVector3d& vector) {
    return Helix::apply(*this, [&](auto& h) { h.setAxisVec(vector); });
}

ZuHelix& ZuHelix::setStartVec(const ZuVector3d& vector) {
    return Helix::apply(*this, [&](auto& h) { h.setStartVec(vector); });
}

double ZuHelix::startRadius() const {
    return Helix::ask(*this, [](auto& h) { return h.startRadius(); });
}

double ZuHelix::endRadius() const {
    return Helix::ask(*this, [](auto& h) { return h.endRadius(); });
}

double ZuHelix::height() const {
    return Helix::ask(*this, [](auto& h) { return h.height(); });
}

double ZuHelix::turns() const {
    return Helix::ask(*this, [](auto& h) { return h.turns(); });
}

ZuHelix& ZuHelix::setStartRadius(double radius) {
    return Helix::apply(*this, [&](auto& h) { h.setStartRadius(radius); });
}

ZuHelix& ZuHelix::setEndRadius(double radius) {
    return Helix::apply(*this, [&](auto& h) { h.setEndRadius(radius); });
}

ZuHelix& ZuHelix::setHeight(double height) {
    return Helix::apply(*this, [&](auto& h) { h.setHeight(height); });
}

ZuHelix& ZuHelix::setTurns(double turns) {
    return Helix::apply(*this, [&](auto& h) { h.setTurns(turns); });
}

bool ZuHelix::isCounterClockwise() const {
    return Helix::ask(*this, [](auto& h) { return h.isCounterClockwise(); });
}

ZuHelix& ZuHelix::setIsCounterClockwise(bool isCounterClockwise) {
    return Helix::apply(*this, [&](auto& h) { h.setIsCounterClockwise(isCounterClockwise); });
}

double ZuHelix::turnHeight() const {
    return Helix::ask(*this, [](auto& h) { return h.turnHeight(); });
}

ZuHelix& ZuHelix::normalize() {
    return Helix::apply(*this, [](auto& h) { h.normalize(); });
}

void ZuHelix::getSamplePoints(int numSample, WyArray<ZuPoint3d>& points) const {
    // Emptied before the call: earlier contents never mix with the new samples, and clearing
    // afterwards would erase the result.
    points.setLogicalLength(0);
    Helix::ask(*this, [&](auto& h) {
        h.getSamplePoints(numSample, points);
        // A dummy value for ask to pass back, which is dropped here; the samples leave through the
        // captured array.
        return 0;
    });
}

void ZuHelix::getSamplePoints(double fromParam, double toParam, double approxEps,
                              WyArray<ZuPoint3d>& points, WyArray<double>& params) const {
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    Helix::ask(*this, [&](auto& h) {
        // The trailing false matters for choosing the overload. Without it the argument types fit
        // the seven-argument form used below, which takes its first double as samples per turn: a
        // call with 0, 6.28 and 0.01 would then mean 0 samples per turn from 6.28 to 0.01.
        h.getSamplePoints(fromParam, toParam, approxEps, points, params, nullptr, nullptr, false);
        return 0;
    });
}

void ZuHelix::getSamplePoints(double fromParam, double toParam, WyArray<ZuPoint3d>& points,
                              WyArray<double>& params, double samplesPerTurn) const {
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    Helix::ask(*this, [&](auto& h) {
        // The samples per turn come last in the public signature but first here, ahead of the two
        // parameters. All three are doubles, so the compiler would not notice a wrong order.
        h.getSamplePoints(samplesPerTurn, fromParam, toParam, points, params, nullptr, nullptr);
        return 0;
    });
}
