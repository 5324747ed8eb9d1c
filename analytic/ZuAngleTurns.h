#ifndef ZU_ANALYTIC_ZUANGLETURNS_H
#define ZU_ANALYTIC_ZUANGLETURNS_H

#include <cmath>

// Whole turns added to or taken from an angle until it passes a bound: the step every arc
// operation uses to bring an angle or a parameter into a range.
//
// Counting the turns first keeps the cost constant: a loop of single turns would run for ages on
// large values, and for ever on values so large that a turn no longer changes them. Up to 16
// turns the single-turn loop runs as it is, so that ordinary values come out bit for bit as
// repeated addition gives them. A value or bound that is not finite is left alone: no number of
// turns moves it past the bound. Where a turn is below the resolution of the values the result is
// the value next to the bound that satisfies the condition.

const double kZuTwoPi = 6.283185307179586;
const double kZuPi = 3.141592653589793;

namespace zui_turns {

// Beyond this many turns a turn is lost in the rounding of the values.
const double kMaxTurns = 4.5e15;
const int kLoopTurns = 16;

inline bool below(double x, double bound, bool orEqual) {
    return orEqual ? x <= bound : x < bound;
}

inline bool above(double x, double bound, bool orEqual) {
    return orEqual ? x >= bound : x > bound;
}

// The value nearest the bound on its far side: the bound, or its neighbour when the bound itself
// does not satisfy the condition.
inline double past(double bound, bool orEqual, double direction) {
    return orEqual ? std::nextafter(bound, direction) : bound;
}

} // namespace zui_turns

// Adds whole turns while x < bound (x <= bound with orEqual).
inline void zuiTurnsUp(double& x, double bound, bool orEqual = false) {
    using namespace zui_turns;
    if (!below(x, bound, orEqual) || !std::isfinite(x) || !std::isfinite(bound))
        return;
    const double k = std::ceil((bound - x) / kZuTwoPi);
    if (!(k < kMaxTurns)) {
        x = past(bound, orEqual, HUGE_VAL);
        return;
    }
    if (k > kLoopTurns)
        x += (k - 2) * kZuTwoPi;
    for (int i = 0; below(x, bound, orEqual) && i <= kLoopTurns + 2; ++i)
        x += kZuTwoPi;
    if (below(x, bound, orEqual))
        x = past(bound, orEqual, HUGE_VAL);
}

// Takes whole turns away while x > bound (x >= bound with orEqual).
inline void zuiTurnsDown(double& x, double bound, bool orEqual = false) {
    using namespace zui_turns;
    if (!above(x, bound, orEqual) || !std::isfinite(x) || !std::isfinite(bound))
        return;
    const double k = std::ceil((x - bound) / kZuTwoPi);
    if (!(k < kMaxTurns)) {
        x = past(bound, orEqual, -HUGE_VAL);
        return;
    }
    if (k > kLoopTurns)
        x -= (k - 2) * kZuTwoPi;
    for (int i = 0; above(x, bound, orEqual) && i <= kLoopTurns + 2; ++i)
        x -= kZuTwoPi;
    if (above(x, bound, orEqual))
        x = past(bound, orEqual, -HUGE_VAL);
}

// Whole turns up while the angle lies below lower - slack, then down while it lies above
// upper + slack; whether it ends at or above lower - slack (else it lies in the gap below).
inline int zuiWrapAngleToRange(double lower, double slack, double upper, double& angle) {
    zuiTurnsUp(angle, lower - slack);
    zuiTurnsDown(angle, upper + slack);
    return angle >= lower - slack ? 1 : 0;
}

#endif
