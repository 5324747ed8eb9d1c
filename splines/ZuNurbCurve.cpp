// The public NURBS curves over ZuImpNurbCurve3d; the 2D class shares the implementation at
// z = 0 and converts on the way.

#include "ZuContext.h"
#include "ZuCurve2d.h"
#include "ZuCurve3d.h"
#include "ZuEllipArc2d.h"
#include "ZuEllipArc3d.h"
#include "ZuImpEllipArc3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuImpPolyline3d.h"
#include "ZuKnotVector.h"
#include "ZuLineSeg2d.h"
#include "ZuLineSeg3d.h"
#include "ZuNurbCurve2d.h"
#include "ZuNurbCurve3d.h"
#include "ZuPolyline2d.h"
#include "ZuPolyline3d.h"
#include "ZuTol.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"
#include "splines/ZuNurbFromCurve.h"
#include "splines/ZuSplineLift.h"

namespace {

using Nurb = ZuWrapperImp<ZuImpNurbCurve3d>;

// Through a polyline; without one, a curve without definition.
ZuImpNurbCurve3d* throughPolyline(int degree, const ZuEntityWrapper& polyline, int periodic) {
    // The polyline's own implementation is read directly, so ZuPolyline3d and ZuPolyline2d
    // wrappers both come through here: either way the source is a ZuImpPolyline3d and no point
    // array has to be lifted first.
    const ZuImpPolyline3d* source = ZuWrapperImp<ZuImpPolyline3d>::of(polyline);
    // Both branches hand back a new implementation, so the wrapper constructors can pass the
    // result straight to their base class without a case of their own for a missing polyline.
    return source ? new ZuImpNurbCurve3d(degree, *source, periodic)
                  : new ZuImpNurbCurve3d(WyArray<ZuPoint3d>());
}

// The exact conversion of the source wrapper's implementation, of class Source; without one, a
// curve without definition.
template <class Source> ZuImpNurbCurve3d* convertedFrom(const ZuEntityWrapper& source) {
    // Source has to be the implementation class behind the wrapper, not the wrapper class itself:
    // an arc wrapper of either dimension goes with ZuImpEllipArc3d, a segment wrapper with
    // ZuImpLinearEnt3d.
    const Source* imp = ZuWrapperImp<Source>::of(source);
    // The static type of *imp picks the ZuImpNurbCurve3d constructor, which is why this is a
    // template: reading the source as a plain ZuImpCurve3d would not select the constructor for
    // arcs or for linear entities. No epsilon is passed, in contrast to zuiNurbFromCurve.
    return imp ? new ZuImpNurbCurve3d(*imp) : new ZuImpNurbCurve3d(WyArray<ZuPoint3d>());
}

// Gives the bare implementation pointer for the places that need it outside ask and apply: the
// curve that joinWith takes as its argument, and methods that decide for themselves what happens
// on null.
const ZuImpNurbCurve3d* nurbOf(const ZuEntityWrapper& curve) {
    return Nurb::of(curve);
}

} // namespace

// Shared by the 3D and the 2D constructor from a curve, since it only needs the common wrapper
// base. It converts first and then adjusts degree and evaluation mode on the new object, so the
// source curve is only read.
ZuImpNurbCurve3d* zuiNurbFromCurve(const ZuEntityWrapper& curve, double epsilon) {
    // Read through the general curve implementation class, so any kind of curve can be the source;
    // the constructor taking epsilon then does the conversion.
    const ZuImpCurve3d* source = ZuWrapperImp<ZuImpCurve3d>::of(curve);
    ZuImpNurbCurve3d* imp = source ? new ZuImpNurbCurve3d(*source, epsilon)
                                   : new ZuImpNurbCurve3d(WyArray<ZuPoint3d>());
    // This test has to stay ahead of the calls below, which all dereference imp. The null goes on
    // to the wrapper's base constructor as it is.
    if (!imp)
        return nullptr;
    // elevateDegree takes the number of degrees to add, not the degree to reach. A conversion of
    // degree 1 is raised by 3 - 1 = 2 and one of degree 2 by 1; degree 3 or 5 is left alone, so
    // the call never gets zero or a negative step.
    const int degree = imp->degree();
    if (degree < 3)
        imp->elevateDegree(3 - degree);
    // Set on every result, including the curve without definition and curves whose degree needed
    // no raising.
    imp->setEvalMode(1);
    // The caller takes over the new object; both callers here give it at once to the base class of
    // the wrapper under construction.
    return imp;
}

// ---------------------------------------------------------------------------------------------
// ZuNurbCurve3d

ZuNurbCurve3d::ZuNurbCurve3d() : ZuSplineEnt3d(new ZuImpNurbCurve3d) {}

// The form without a knot parameterization fixes it to Zu::kKnotsByChord. The 2D constructor and
// the setFitData overloads without that argument use the same default, so a change here has to be
// made in all of them to keep them alike.
ZuNurbCurve3d::ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuVector3d& startTangent,
                             const ZuVector3d& endTangent, int startTangentDefined,
                             int endTangentDefined, const ZuTol& fitTolerance)
    : ZuSplineEnt3d(new ZuImpNurbCurve3d(fitPoints, startTangent, endTangent, startTangentDefined,
                                         endTangentDefined, Zu::kKnotsByChord, fitTolerance)) {}

// The general form of the fit constructor with end tangents: each tangent comes with its own flag,
// and both flags go to the implementation unchanged, so one end can be marked as defined and the
// other not.
ZuNurbCurve3d::ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuVector3d& startTangent,
                             const ZuVector3d& endTangent, int startTangentDefined,
                             int endTangentDefined, Zu::KnotParameterization knotParam,
                             const ZuTol& fitTolerance)
    : ZuSplineEnt3d(new ZuImpNurbCurve3d(fitPoints, startTangent, endTangent, startTangentDefined,
                                         endTangentDefined, knotParam, fitTolerance)) {}

// Passes neither tangents nor a knot parameterization; the implementation's own constructor for
// points and tolerance settles both.
ZuNurbCurve3d::ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints, const ZuTol& fitTolerance)
    : ZuSplineEnt3d(new ZuImpNurbCurve3d(fitPoints, fitTolerance)) {}

ZuNurbCurve3d::ZuNurbCurve3d(const WyArray<ZuPoint3d>& fitPoints,
                             const WyArray<ZuVector3d>& fitTangents, const ZuTol& fitTolerance,
                             int isPeriodic)
    : ZuSplineEnt3d(new ZuImpNurbCurve3d(fitPoints, fitTangents, fitTolerance, isPeriodic)) {}

// The degree stays as the exact conversion gives it. The constructor from a general curve differs
// here: it raises the result to at least 3 and sets the evaluation mode, so the same arc can end
// up with another degree depending on which constructor is used.
ZuNurbCurve3d::ZuNurbCurve3d(const ZuEllipArc3d& arc)
    : ZuSplineEnt3d(convertedFrom<ZuImpEllipArc3d>(arc)) {}

// The segment's implementation is read as ZuImpLinearEnt3d, and as with the arc there is no degree
// raising afterwards.
ZuNurbCurve3d::ZuNurbCurve3d(const ZuLineSeg3d& segment)
    : ZuSplineEnt3d(convertedFrom<ZuImpLinearEnt3d>(segment)) {}

// The null pointer stands for the absent weights. One implementation constructor serves this form
// and the weighted one below, told apart only by that pointer.
ZuNurbCurve3d::ZuNurbCurve3d(int degree, const ZuKnotVector& knots,
                             const WyArray<ZuPoint3d>& controlPoints, int isPeriodic)
    : ZuSplineEnt3d(new ZuImpNurbCurve3d(degree, knots, controlPoints, nullptr, isPeriodic)) {}

// The weights go in by address because the implementation's parameter is an optional array; here
// the pointer is never null, even when the array itself is empty.
ZuNurbCurve3d::ZuNurbCurve3d(int degree, const ZuKnotVector& knots,
                             const WyArray<ZuPoint3d>& controlPoints,
                             const WyArray<double>& weights, int isPeriodic)
    : ZuSplineEnt3d(new ZuImpNurbCurve3d(degree, knots, controlPoints, &weights, isPeriodic)) {}

ZuNurbCurve3d::ZuNurbCurve3d(int degree, const ZuPolyline3d& fitPolyline, int isPeriodic)
    : ZuSplineEnt3d(throughPolyline(degree, fitPolyline, isPeriodic)) {}

// epsilon bounds the conversion, so the result may be an approximation, unlike the arc and segment
// constructors, which convert exactly.
ZuNurbCurve3d::ZuNurbCurve3d(const ZuCurve3d& curve, double epsilon)
    : ZuSplineEnt3d(zuiNurbFromCurve(curve, epsilon)) {}

int ZuNurbCurve3d::numFitPoints() const {
    // The pattern of the query methods: ask hands the implementation to the lambda and the
    // lambda's value becomes the method's. The parameter is auto& so that the same form serves
    // const and non-const methods.
    return Nurb::ask(*this, [](auto& c) { return c.numFitPoints(); });
}

// The index is passed on as given, here and in the other indexed methods of both classes; no range
// test is made at this level, and the returned int is the implementation's answer.
int ZuNurbCurve3d::getFitPointAt(int index, ZuPoint3d& point) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getFitPointAt(index, point); });
}

int ZuNurbCurve3d::setFitPointAt(int index, const ZuPoint3d& point) {
    return Nurb::ask(*this, [&](auto& c) { return c.setFitPointAt(index, point); });
}

int ZuNurbCurve3d::addFitPointAt(int index, const ZuPoint3d& point) {
    return Nurb::ask(*this, [&](auto& c) { return c.addFitPointAt(index, point); });
}

int ZuNurbCurve3d::deleteFitPointAt(int index) {
    return Nurb::ask(*this, [&](auto& c) { return c.deleteFitPointAt(index); });
}

int ZuNurbCurve3d::getFitTolerance(ZuTol& fitTolerance) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getFitTolerance(fitTolerance); });
}

int ZuNurbCurve3d::setFitTolerance(const ZuTol& fitTolerance) {
    return Nurb::ask(*this, [&](auto& c) { return c.setFitTolerance(fitTolerance); });
}

int ZuNurbCurve3d::getFitTangents(ZuVector3d& startTangent, ZuVector3d& endTangent) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getFitTangents(startTangent, endTangent); });
}

// The longer form also reports for each end whether its tangent is defined, matching the two flags
// the fit constructors take.
int ZuNurbCurve3d::getFitTangents(ZuVector3d& startTangent, ZuVector3d& endTangent,
                                  int& startTangentDefined, int& endTangentDefined) const {
    return Nurb::ask(*this, [&](auto& c) {
        return c.getFitTangents(startTangent, endTangent, startTangentDefined, endTangentDefined);
    });
}

int ZuNurbCurve3d::setFitTangents(const ZuVector3d& startTangent, const ZuVector3d& endTangent) {
    return Nurb::ask(*this, [&](auto& c) { return c.setFitTangents(startTangent, endTangent); });
}

int ZuNurbCurve3d::setFitTangents(const ZuVector3d& startTangent, const ZuVector3d& endTangent,
                                  int startTangentDefined, int endTangentDefined) const {
    ZuImpNurbCurve3d* imp = const_cast<ZuImpNurbCurve3d*>(nurbOf(*this));
    // Without an implementation the answer is 0 and nothing is changed.
    return imp ? imp->setFitTangents(startTangent, endTangent, startTangentDefined,
                                     endTangentDefined)
               : 0;
}

int ZuNurbCurve3d::getFitKnotParameterization(Zu::KnotParameterization& knotParam) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getFitKnotParameterization(knotParam); });
}

int ZuNurbCurve3d::setFitKnotParameterization(Zu::KnotParameterization knotParam) {
    return Nurb::ask(*this, [&](auto& c) { return c.setFitKnotParameterization(knotParam); });
}

int ZuNurbCurve3d::getFitData(WyArray<ZuPoint3d>& fitPoints, ZuTol& fitTolerance,
                              int& tangentsExist, ZuVector3d& startTangent,
                              ZuVector3d& endTangent) const {
    // A throwaway variable for the parameterization, which this shorter form has no way to return.
    // It starts as undetermined and is dropped after the call; callers that need the value use the
    // longer overload.
    Zu::KnotParameterization knotParam = Zu::kKnotsUndetermined;
    return getFitData(fitPoints, fitTolerance, tangentsExist, startTangent, endTangent, knotParam);
}

int ZuNurbCurve3d::getFitData(WyArray<ZuPoint3d>& fitPoints, ZuTol& fitTolerance,
                              int& tangentsExist, ZuVector3d& startTangent, ZuVector3d& endTangent,
                              Zu::KnotParameterization& knotParam) const {
    return Nurb::ask(*this, [&](auto& c) {
        return c.getFitData(fitPoints, fitTolerance, tangentsExist, startTangent, endTangent,
                            knotParam);
    });
}

ZuNurbCurve3d& ZuNurbCurve3d::setFitData(const WyArray<ZuPoint3d>& fitPoints,
                                         const ZuVector3d& startTangent,
                                         const ZuVector3d& endTangent, const ZuTol& fitTolerance) {
    // The extra enum argument selects the overload below, so this call does not come back to
    // itself. As in the constructors, the default is Zu::kKnotsByChord.
    return setFitData(fitPoints, startTangent, endTangent, Zu::kKnotsByChord, fitTolerance);
}

ZuNurbCurve3d& ZuNurbCurve3d::setFitData(const WyArray<ZuPoint3d>& fitPoints,
                                         const ZuVector3d& startTangent,
                                         const ZuVector3d& endTangent,
                                         Zu::KnotParameterization knotParam,
                                         const ZuTol& fitTolerance) {
    // The pattern of the chaining setters: apply runs the lambda on the implementation and gives
    // back the wrapper, so the lambda returns nothing and any status the implementation reports is
    // not seen by the caller.
    return Nurb::apply(*this, [&](auto& c) {
        c.setFitData(fitPoints, startTangent, endTangent, knotParam, fitTolerance);
    });
}

// Takes the fit knots themselves instead of a rule for deriving them, which is why this overload
// has no knot parameterization argument.
ZuNurbCurve3d& ZuNurbCurve3d::setFitData(const ZuKnotVector& fitKnots,
                                         const WyArray<ZuPoint3d>& fitPoints,
                                         const ZuVector3d& startTangent,
                                         const ZuVector3d& endTangent, const ZuTol& fitTolerance,
                                         int isPeriodic) {
    return Nurb::apply(*this, [&](auto& c) {
        c.setFitData(fitKnots, fitPoints, startTangent, endTangent, fitTolerance, isPeriodic);
    });
}

ZuNurbCurve3d& ZuNurbCurve3d::setFitData(int degree, const WyArray<ZuPoint3d>& fitPoints,
                                         const ZuTol& fitTolerance) {
    return Nurb::apply(*this, [&](auto& c) { c.setFitData(degree, fitPoints, fitTolerance); });
}

int ZuNurbCurve3d::purgeFitData() {
    return Nurb::ask(*this, [](auto& c) { return c.purgeFitData(); });
}

int ZuNurbCurve3d::buildFitData() {
    // Here the default is undetermined, not Zu::kKnotsByChord as in setFitData, so the choice of
    // parameterization is left to the implementation.
    return buildFitData(Zu::kKnotsUndetermined);
}

int ZuNurbCurve3d::buildFitData(Zu::KnotParameterization knotParam) {
    return Nurb::ask(*this, [&](auto& c) { return c.buildFitData(knotParam); });
}

void ZuNurbCurve3d::getDefinitionData(int& degree, int& rational, int& periodic,
                                      ZuKnotVector& knots, WyArray<ZuPoint3d>& controlPoints,
                                      WyArray<double>& weights) const {
    // The lambda returns nothing; the results come back only through the six reference arguments,
    // and the caller gets no sign of success or failure.
    Nurb::ask(*this, [&](auto& c) {
        c.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    });
}

int ZuNurbCurve3d::getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getParamsOfC1Discontinuity(params, tol); });
}

int ZuNurbCurve3d::getParamsOfG1Discontinuity(WyArray<double>& params, const ZuTol& tol) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getParamsOfG1Discontinuity(params, tol); });
}

int ZuNurbCurve3d::addControlPointAt(double newKnot, const ZuPoint3d& point, double weight) {
    return Nurb::ask(*this, [&](auto& c) { return c.addControlPointAt(newKnot, point, weight); });
}

int ZuNurbCurve3d::deleteControlPointAt(int index) {
    return Nurb::ask(*this, [&](auto& c) { return c.deleteControlPointAt(index); });
}

ZuNurbCurve3d& ZuNurbCurve3d::insertKnot(double newKnot) {
    // The implementation's insertKnot has a second argument that this interface does not offer; it
    // is fixed at 1 here, in addKnot below and in the 2D counterparts of both.
    return Nurb::apply(*this, [&](auto& c) { c.insertKnot(newKnot, 1); });
}

ZuNurbCurve3d& ZuNurbCurve3d::addKnot(double newKnot) {
    return Nurb::apply(*this, [&](auto& c) { c.addKnot(newKnot, 1); });
}

int ZuNurbCurve3d::numWeights() const {
    return Nurb::ask(*this, [](auto& c) { return c.numWeights(); });
}

double ZuNurbCurve3d::weightAt(int index) const {
    return Nurb::ask(*this, [&](auto& c) { return c.weightAt(index); });
}

// Returns the spline base type, unlike the other chaining setters of this class. A call chained
// after it sees only what ZuSplineEnt3d offers, so setWeightAt has to come last in a chain of
// NURBS calls.
ZuSplineEnt3d& ZuNurbCurve3d::setWeightAt(int index, double weight) {
    return Nurb::apply(*this, [&](auto& c) { c.setWeightAt(index, weight); });
}

int ZuNurbCurve3d::evalMode() const {
    return Nurb::ask(*this, [](auto& c) { return c.evalMode(); });
}

// Among the constructors here only the one from a general curve sets a mode, namely 1; the others
// leave whatever the implementation starts with.
ZuNurbCurve3d& ZuNurbCurve3d::setEvalMode(int mode) {
    return Nurb::apply(*this, [&](auto& c) { c.setEvalMode(mode); });
}

ZuNurbCurve3d& ZuNurbCurve3d::makeRational(double weight) {
    return Nurb::apply(*this, [&](auto& c) { c.makeRational(weight); });
}

ZuNurbCurve3d& ZuNurbCurve3d::makeClosed() {
    return Nurb::apply(*this, [](auto& c) { c.makeClosed(); });
}

ZuNurbCurve3d& ZuNurbCurve3d::makePeriodic() {
    return Nurb::apply(*this, [](auto& c) { c.makePeriodic(); });
}

ZuNurbCurve3d& ZuNurbCurve3d::makeNonPeriodic() {
    return Nurb::apply(*this, [](auto& c) { c.makeNonPeriodic(); });
}

ZuNurbCurve3d& ZuNurbCurve3d::makeOpen() {
    return Nurb::apply(*this, [](auto& c) { c.makeOpen(); });
}

// plusDegree is added to the present degree: to take a curve from degree 3 to degree 5, pass 2.
ZuNurbCurve3d& ZuNurbCurve3d::elevateDegree(int plusDegree) {
    return Nurb::apply(*this, [&](auto& c) { c.elevateDegree(plusDegree); });
}

ZuNurbCurve3d& ZuNurbCurve3d::hardTrimByParams(double newStartParam, double newEndParam) {
    return Nurb::apply(*this, [&](auto& c) { c.hardTrimByParams(newStartParam, newEndParam); });
}

ZuNurbCurve3d& ZuNurbCurve3d::joinWith(const ZuNurbCurve3d& curve) {
    // The other curve is looked up before apply, which only supplies the implementation of this
    // one.
    const ZuImpNurbCurve3d* other = nurbOf(curve);
    return Nurb::apply(*this, [&](auto& c) {
        // The test sits inside the lambda so that the method still returns this wrapper when the
        // other curve has no implementation; this curve then stays as it was. The caller cannot
        // choose a tolerance, the join uses ZuContext::gTol.
        if (other)
            c.joinWith(*other, ZuContext::gTol);
    });
}

// ---------------------------------------------------------------------------------------------
// ZuNurbCurve2d

namespace {

// The back pointer and the 2D code of a new 2D NURBS wrapper.
void serve2d(ZuNurbCurve2d& w) {
    // The address of the wrapper itself is stored, so this has to run on the final object and not
    // on a temporary. It works through apply and therefore needs the base class, which holds the
    // implementation, to be built already; that is why the constructors call it from their bodies.
    // A new constructor must call it too, or delegate to one that does.
    Nurb::apply(w, [&w](auto& c) { c.setEntity2d(&w, Zu::kNurbCurve2d); });
}

} // namespace

ZuNurbCurve2d::ZuNurbCurve2d() : ZuSplineEnt2d(new ZuImpNurbCurve3d) {
    serve2d(*this);
}

// Delegates to the constructor with a knot parameterization instead of building its own
// implementation, so serve2d runs once, in that constructor's body, and this one stays empty.
ZuNurbCurve2d::ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuVector2d& startTangent,
                             const ZuVector2d& endTangent, int startTangentDefined,
                             int endTangentDefined, const ZuTol& fitTolerance)
    : ZuNurbCurve2d(fitPoints, startTangent, endTangent, startTangentDefined, endTangentDefined,
                    Zu::kKnotsByChord, fitTolerance) {}

// The lifted points and tangents are temporaries that end with the initializer. The
// implementation's constructor therefore has to copy what it keeps and must not hold on to the
// arrays or vectors it is given.
ZuNurbCurve2d::ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuVector2d& startTangent,
                             const ZuVector2d& endTangent, int startTangentDefined,
                             int endTangentDefined, Zu::KnotParameterization knotParam,
                             const ZuTol& fitTolerance)
    : ZuSplineEnt2d(new ZuImpNurbCurve3d(zuiLifted(fitPoints), zuiTo3d(startTangent),
                                         zuiTo3d(endTangent), startTangentDefined,
                                         endTangentDefined, knotParam, fitTolerance)) {
    serve2d(*this);
}

ZuNurbCurve2d::ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints, const ZuTol& fitTolerance)
    : ZuSplineEnt2d(new ZuImpNurbCurve3d(zuiLifted(fitPoints), fitTolerance)) {
    serve2d(*this);
}

ZuNurbCurve2d::ZuNurbCurve2d(const WyArray<ZuPoint2d>& fitPoints,
                             const WyArray<ZuVector2d>& fitTangents, const ZuTol& fitTolerance,
                             int isPeriodic)
    : ZuSplineEnt2d(new ZuImpNurbCurve3d(zuiLifted(fitPoints), zuiLifted(fitTangents), fitTolerance,
                                         isPeriodic)) {
    serve2d(*this);
}

// No lifting is needed: the 2D arc wrapper already stands on a ZuImpEllipArc3d, so the conversion
// is the one the 3D class uses, and only the registration as a 2D entity is added.
ZuNurbCurve2d::ZuNurbCurve2d(const ZuEllipArc2d& arc)
    : ZuSplineEnt2d(convertedFrom<ZuImpEllipArc3d>(arc)) {
    serve2d(*this);
}

ZuNurbCurve2d::ZuNurbCurve2d(const ZuLineSeg2d& segment)
    : ZuSplineEnt2d(convertedFrom<ZuImpLinearEnt3d>(segment)) {
    serve2d(*this);
}

ZuNurbCurve2d::ZuNurbCurve2d(int degree, const ZuKnotVector& knots,
                             const WyArray<ZuPoint2d>& controlPoints, int isPeriodic)
    : ZuSplineEnt2d(
          new ZuImpNurbCurve3d(degree, knots, zuiLifted(controlPoints), nullptr, isPeriodic)) {
    serve2d(*this);
}

// Only the control points are lifted. Knots and weights have no dimension and go through as they
// are.
ZuNurbCurve2d::ZuNurbCurve2d(int degree, const ZuKnotVector& knots,
                             const WyArray<ZuPoint2d>& controlPoints,
                             const WyArray<double>& weights, int isPeriodic)
    : ZuSplineEnt2d(
          new ZuImpNurbCurve3d(degree, knots, zuiLifted(controlPoints), &weights, isPeriodic)) {
    serve2d(*this);
}

ZuNurbCurve2d::ZuNurbCurve2d(int degree, const ZuPolyline2d& fitPolyline, int isPeriodic)
    : ZuSplineEnt2d(throughPolyline(degree, fitPolyline, isPeriodic)) {
    serve2d(*this);
}

// The degree is at least 3 and the evaluation mode 1 before serve2d runs, exactly as for the 3D
// class, because both use zuiNurbFromCurve.
ZuNurbCurve2d::ZuNurbCurve2d(const ZuCurve2d& curve, double epsilon)
    : ZuSplineEnt2d(zuiNurbFromCurve(curve, epsilon)) {
    serve2d(*this);
}

int ZuNurbCurve2d::numFitPoints() const {
    return Nurb::ask(*this, [](auto& c) { return c.numFitPoints(); });
}

int ZuNurbCurve2d::getFitPointAt(int index, ZuPoint2d& point) const {
    // Starts at the origin so that there is a defined value to convert. The caller's point is
    // written in any case: if the lookup leaves p alone, point becomes (0, 0), so the returned int
    // has to be tested before the point is used.
    ZuPoint3d p = ZuPoint3d::kOrigin;
    const int found = Nurb::ask(*this, [&](auto& c) { return c.getFitPointAt(index, p); });
    point = zuiTo2d(p);
    return found;
}

int ZuNurbCurve2d::setFitPointAt(int index, const ZuPoint2d& point) {
    // The lift happens inside the lambda, so it costs nothing unless the implementation is really
    // called; the same holds for the other 2D setters that convert there.
    return Nurb::ask(*this, [&](auto& c) { return c.setFitPointAt(index, zuiTo3d(point)); });
}

int ZuNurbCurve2d::addFitPointAt(int index, const ZuPoint2d& point) {
    return Nurb::ask(*this, [&](auto& c) { return c.addFitPointAt(index, zuiTo3d(point)); });
}

int ZuNurbCurve2d::deleteFitPointAt(int index) {
    return Nurb::ask(*this, [&](auto& c) { return c.deleteFitPointAt(index); });
}

int ZuNurbCurve2d::getFitTolerance(ZuTol& fitTolerance) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getFitTolerance(fitTolerance); });
}

int ZuNurbCurve2d::setFitTolerance(const ZuTol& fitTolerance) {
    return Nurb::ask(*this, [&](auto& c) { return c.setFitTolerance(fitTolerance); });
}

int ZuNurbCurve2d::getFitTangents(ZuVector2d& startTangent, ZuVector2d& endTangent) const {
    // Local 3D vectors stand in for the 2D results and are given a value first, because both are
    // converted back below whether or not the query succeeds.
    ZuVector3d start = ZuVector3d::kIdentity;
    ZuVector3d end = ZuVector3d::kIdentity;
    const int found = Nurb::ask(*this, [&](auto& c) { return c.getFitTangents(start, end); });
    startTangent = zuiTo2d(start);
    endTangent = zuiTo2d(end);
    return found;
}

int ZuNurbCurve2d::setFitTangents(const ZuVector2d& startTangent, const ZuVector2d& endTangent) {
    return Nurb::ask(*this, [&](auto& c) {
        return c.setFitTangents(zuiTo3d(startTangent), zuiTo3d(endTangent));
    });
}

int ZuNurbCurve2d::getFitKnotParameterization(Zu::KnotParameterization& knotParam) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getFitKnotParameterization(knotParam); });
}

int ZuNurbCurve2d::setFitKnotParameterization(Zu::KnotParameterization knotParam) {
    return Nurb::ask(*this, [&](auto& c) { return c.setFitKnotParameterization(knotParam); });
}

int ZuNurbCurve2d::getFitData(WyArray<ZuPoint2d>& fitPoints, ZuTol& fitTolerance,
                              int& tangentsExist, ZuVector2d& startTangent,
                              ZuVector2d& endTangent) const {
    Zu::KnotParameterization knotParam = Zu::kKnotsUndetermined;
    return getFitData(fitPoints, fitTolerance, tangentsExist, startTangent, endTangent, knotParam);
}

int ZuNurbCurve2d::getFitData(WyArray<ZuPoint2d>& fitPoints, ZuTol& fitTolerance,
                              int& tangentsExist, ZuVector2d& startTangent, ZuVector2d& endTangent,
                              Zu::KnotParameterization& knotParam) const {
    WyArray<ZuPoint3d> points;
    ZuVector3d start = ZuVector3d::kIdentity;
    ZuVector3d end = ZuVector3d::kIdentity;
    const int found = Nurb::ask(*this, [&](auto& c) {
        return c.getFitData(points, fitTolerance, tangentsExist, start, end, knotParam);
    });
    // The tangents are written back on failure as well, then holding their starting values unless
    // the implementation changed them, whereas the point array below is replaced only on success.
    // After an answer of 0 the caller's fitPoints are therefore still the old ones.
    startTangent = zuiTo2d(start);
    endTangent = zuiTo2d(end);
    if (found)
        zuiTo2d(points, fitPoints);
    return found;
}

ZuNurbCurve2d& ZuNurbCurve2d::setFitData(const WyArray<ZuPoint2d>& fitPoints,
                                         const ZuVector2d& startTangent,
                                         const ZuVector2d& endTangent, const ZuTol& fitTolerance) {
    return setFitData(fitPoints, startTangent, endTangent, Zu::kKnotsByChord, fitTolerance);
}

ZuNurbCurve2d& ZuNurbCurve2d::setFitData(const WyArray<ZuPoint2d>& fitPoints,
                                         const ZuVector2d& startTangent,
                                         const ZuVector2d& endTangent,
                                         Zu::KnotParameterization knotParam,
                                         const ZuTol& fitTolerance) {
    return Nurb::apply(*this, [&](auto& c) {
        // The lifted array and vectors live only until this call ends, so the implementation has
        // to take copies, as in the constructors.
        c.setFitData(zuiLifted(fitPoints), zuiTo3d(startTangent), zuiTo3d(endTangent), knotParam,
                     fitTolerance);
    });
}

ZuNurbCurve2d& ZuNurbCurve2d::setFitData(const ZuKnotVector& fitKnots,
                                         const WyArray<ZuPoint2d>& fitPoints,
                                         const ZuVector2d& startTangent,
                                         const ZuVector2d& endTangent, const ZuTol& fitTolerance,
                                         int isPeriodic) {
    return Nurb::apply(*this, [&](auto& c) {
        c.setFitData(fitKnots, zuiLifted(fitPoints), zuiTo3d(startTangent), zuiTo3d(endTangent),
                     fitTolerance, isPeriodic);
    });
}

ZuNurbCurve2d& ZuNurbCurve2d::setFitData(int degree, const WyArray<ZuPoint2d>& fitPoints,
                                         const ZuTol& fitTolerance) {
    return Nurb::apply(*this,
                       [&](auto& c) { c.setFitData(degree, zuiLifted(fitPoints), fitTolerance); });
}

int ZuNurbCurve2d::purgeFitData() {
    return Nurb::ask(*this, [](auto& c) { return c.purgeFitData(); });
}

int ZuNurbCurve2d::buildFitData() {
    // Undetermined, as in the 3D class, so both leave the choice to the implementation in the same
    // way.
    return buildFitData(Zu::kKnotsUndetermined);
}

int ZuNurbCurve2d::buildFitData(Zu::KnotParameterization knotParam) {
    return Nurb::ask(*this, [&](auto& c) { return c.buildFitData(knotParam); });
}

void ZuNurbCurve2d::getDefinitionData(int& degree, int& rational, int& periodic,
                                      ZuKnotVector& knots, WyArray<ZuPoint2d>& controlPoints,
                                      WyArray<double>& weights) const {
    // Fetched by hand instead of through ask because the points need a step of their own
    // afterwards. Without an implementation the method returns at once and none of the six outputs
    // is touched, so callers should give them values beforehand.
    const ZuImpNurbCurve3d* imp = nurbOf(*this);
    if (!imp)
        return;
    WyArray<ZuPoint3d> points;
    imp->getDefinitionData(degree, rational, periodic, knots, points, weights);
    // The conversion has to follow the query, which fills the 3D array; it carries the points over
    // to the caller's 2D array.
    zuiTo2d(points, controlPoints);
}

int ZuNurbCurve2d::getParamsOfC1Discontinuity(WyArray<double>& params, const ZuTol& tol) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getParamsOfC1Discontinuity(params, tol); });
}

int ZuNurbCurve2d::getParamsOfG1Discontinuity(WyArray<double>& params, const ZuTol& tol) const {
    return Nurb::ask(*this, [&](auto& c) { return c.getParamsOfG1Discontinuity(params, tol); });
}

int ZuNurbCurve2d::addControlPointAt(double newKnot, const ZuPoint2d& point, double weight) {
    // Only the position is lifted; the knot value and the weight pass unchanged.
    return Nurb::ask(*this,
                     [&](auto& c) { return c.addControlPointAt(newKnot, zuiTo3d(point), weight); });
}

int ZuNurbCurve2d::deleteControlPointAt(int index) {
    return Nurb::ask(*this, [&](auto& c) { return c.deleteControlPointAt(index); });
}

ZuNurbCurve2d& ZuNurbCurve2d::insertKnot(double newKnot) {
    return Nurb::apply(*this, [&](auto& c) { c.insertKnot(newKnot, 1); });
}

ZuNurbCurve2d& ZuNurbCurve2d::addKnot(double newKnot) {
    return Nurb::apply(*this, [&](auto& c) { c.addKnot(newKnot, 1); });
}

int ZuNurbCurve2d::numWeights() const {
    return Nurb::ask(*this, [](auto& c) { return c.numWeights(); });
}

double ZuNurbCurve2d::weightAt(int index) const {
    return Nurb::ask(*this, [&](auto& c) { return c.weightAt(index); });
}

// Returns ZuSplineEnt2d&, so as in the 3D class it belongs at the end of a chain.
ZuSplineEnt2d& ZuNurbCurve2d::setWeightAt(int index, double weight) {
    return Nurb::apply(*this, [&](auto& c) { c.setWeightAt(index, weight); });
}

int ZuNurbCurve2d::evalMode() const {
    return Nurb::ask(*this, [](auto& c) { return c.evalMode(); });
}

ZuNurbCurve2d& ZuNurbCurve2d::setEvalMode(int mode) {
    return Nurb::apply(*this, [&](auto& c) { c.setEvalMode(mode); });
}

ZuNurbCurve2d& ZuNurbCurve2d::makeRational(double weight) {
    return Nurb::apply(*this, [&](auto& c) { c.makeRational(weight); });
}

ZuNurbCurve2d& ZuNurbCurve2d::makeClosed() {
    return Nurb::apply(*this, [](auto& c) { c.makeClosed(); });
}

ZuNurbCurve2d& ZuNurbCurve2d::makePeriodic() {
    return Nurb::apply(*this, [](auto& c) { c.makePeriodic(); });
}

ZuNurbCurve2d& ZuNurbCurve2d::makeNonPeriodic() {
    return Nurb::apply(*this, [](auto& c) { c.makeNonPeriodic(); });
}

ZuNurbCurve2d& ZuNurbCurve2d::makeOpen() {
    return Nurb::apply(*this, [](auto& c) { c.makeOpen(); });
}

// Again an increment and not a target degree; since the implementation is shared, the 2D curve
// changes in the same way as the 3D one.
ZuNurbCurve2d& ZuNurbCurve2d::elevateDegree(int plusDegree) {
    return Nurb::apply(*this, [&](auto& c) { c.elevateDegree(plusDegree); });
}

ZuNurbCurve2d& ZuNurbCurve2d::hardTrimByParams(double newStartParam, double newEndParam) {
    return Nurb::apply(*this, [&](auto& c) { c.hardTrimByParams(newStartParam, newEndParam); });
}

ZuNurbCurve2d& ZuNurbCurve2d::joinWith(const ZuNurbCurve2d& curve) {
    const ZuImpNurbCurve3d* other = nurbOf(curve);
    return Nurb::apply(*this, [&](auto& c) {
        // A curve without an implementation is skipped and this one comes back unchanged. No
        // conversion is needed for the join, because both sides are already ZuImpNurbCurve3d
        // objects.
        if (other)
            c.joinWith(*other, ZuContext::gTol);
    });
}
