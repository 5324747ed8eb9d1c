/*
 * Gives the two evaluator data classes their empty, out-of-line destructors.
 */
#include "ZuEvaluatorDataCurve.h"
#include "ZuEvaluatorDataSurface.h"

ZuEvaluatorDataCurve::~ZuEvaluatorDataCurve() {}

ZuEvaluatorDataSurface::~ZuEvaluatorDataSurface() {}
