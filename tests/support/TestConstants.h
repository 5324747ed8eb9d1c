/*
 * Supplies pi, a quiet NaN and positive infinity as doubles for code in zutest.
 */
#ifndef ZU_TEST_TESTCONSTANTS_H
#define ZU_TEST_TESTCONSTANTS_H

#include <limits>

namespace zutest {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace zutest

#endif
