// The forms of NURBS curves: rational, closed, periodic and open; joining another curve to the
// end, splitting in two, and cutting the definition down to the interval.

#include <cmath>

#include "ZuContext.h"
#include "ZuImpFitData3d.h"
#include "ZuImpNurbCurve3d.h"
#include "ZuInterval.h"
#include "foundation/ZuReserve.h"
#include "numeric/NmFinite.h"
#include "splines/ZuEvalDataNurbCrv.h"
#include "splines/ZuNurbCurveUtil.h"

// Puts the interval back to the whole domain, so a trim held only in mInterval would be lost.
// makeClosed and makePeriodic therefore call hardTrim() first, which cuts the definition itself.
void ZuImpNurbCurve3d::formChanged() {
    freeCurrentStorage();
    notifyModified();
    setNaturalInterval();
}

// ---------------------------------------------------------------------------------------------
// Rational form

ZuImpNurbCurve3d& ZuImpNurbCurve3d::makeRational(double w) {
    // The negated comparison turns away NaN along with zero and negative weights; infinity needs
    // the second test.
    if (!(w > 0.0) || !std::isfinite(w))
        return *this;
    const int n = mControlPoints.length();
    if (mFlags & kSplineRational) {
        if (mWeights.length() != n)
            return *this;
        // Control points are stored multiplied by their weights, so point and weight are scaled
        // together and the curve keeps its shape. For a curve already rational, w is a factor and
        // not the new weight: weight 2 with w = 3 becomes 6.
        for (int i = 0; i < n; ++i) {
            mWeights[i] *= w;
            mControlPoints[i] *= w;
        }
    } else {
        // The room for the weights is had before anything is written, so a refusal leaves the
        // curve non-rational and unchanged.
        if (!zuiReserve(mWeights, n))
            return *this;
        mWeights.setLogicalLength(n);
        for (int i = 0; i < n; ++i)
            mWeights[i] = w;
        // Brings the plain points into the multiplied form. With w = 0.5 the point (2, 0, 0) is
        // stored as (1, 0, 0), and dividing by the weight gives (2, 0, 0) again.
        if (w != 1.0)
            for (int i = 0; i < n; ++i)
                mControlPoints[i] *= w;
    }
    mFlags = static_cast<std::uint16_t>(mFlags | kSplineRational);
    definitionChanged();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Closed, periodic and open forms

ZuImpNurbCurve3d& ZuImpNurbCurve3d::makeClosed() {
    const ZuTol& g = ZuContext::gTol;
    if (isClosed(g))
        return *this;
    // The ends to be closed are those of the trimmed curve, so they have to become the ends of the
    // definition first.
    hardTrim();
    const int p = mDegree;
    // The switch chooses between two results. When it is on, the gap is closed by the fit data or
    // by a bridging curve and no periodic flag is set here; when it is off, a curve without fit
    // data is turned into the short periodic form.
    if (zuiPeriodicSplineSwitch()) {
        if (mFitData) {
            if (mFitData->isClosed(g))
                return *this;
            mFitData->makeClosed();
            WyArray<double> kinks;
            const int fitKnots = mFitData->mKnots.length();
            // All three arrays get their room before the first append, so knots, points and
            // weights grow together or not at all.
            if (hasKinks(kinks) && fitKnots > 0 && zuiReserve(mKnots, mKnots.length() + 1) &&
                zuiReserve(mControlPoints, mControlPoints.length() + 1) &&
                zuiReserve(mWeights, mWeights.length() + 1)) {
                // The closing fit point gets a stretch of its own: one more knot, and the first
                // control point again at the end.
                const double last = mFitData->mKnots[fitKnots - 1];
                mKnots.append(last);
                const int k = mKnots.length();
                // The last p + 1 knots take the new end value, which clamps the end there. For a
                // cubic with knots 0, 0, 0, 0, 5, 5, 5, 5 and last = 8 the result is 0, 0, 0, 0,
                // 5, 8, 8, 8, 8: the old end remains as one interior knot.
                for (int j = k - p - 1; j < k; ++j)
                    if (j >= 0)
                        mKnots[j] = last;
                // The temporary copy keeps the value independent of the array that is being
                // appended to.
                mControlPoints.append(ZuPoint3d(mControlPoints[0]));
                if ((mFlags & kSplineRational) && mWeights.length() > 0)
                    mWeights.append(mWeights[0]);
            }
            freeCurrentStorage();
            regenerate();
            definitionChanged();
            return *this;
        }
        WyArray<ZuVector3d> d;
        // d is filled again by the second evaluation, so the end derivative is copied out first.
        // If a derivative is not delivered, a default vector stands in for it.
        const ZuPoint3d e = evalPoint(endDomain(), 1, d);
        const ZuVector3d ed = d.length() == 1 ? d[0] : ZuVector3d();
        const ZuPoint3d s = evalPoint(startDomain(), 1, d);
        const ZuVector3d sd = d.length() == 1 ? d[0] : ZuVector3d();
        const double c = e.distanceTo(s);
        // Degrees are matched before the join: a quadratic is raised to 3, and for a higher degree
        // the bridge is raised instead, by 2 for a curve of degree 5. For degree 1 the evening out
        // is left to appendCurve.
        if (p == 2)
            elevateDegree(1);
        ZuImpNurbCurve3d bridge(e, ed, s, sd, 0.0, c);
        if (mDegree > 3)
            bridge.elevateDegree(mDegree - 3);
        joinWith(bridge, g);
        formChanged();
        return *this;
    }
    if (mFitData) {
        if (!mFitData->isClosed(g)) {
            mFitData->makeClosed();
            freeCurrentStorage();
            regenerate();
        }
        formChanged();
        return *this;
    }
    const int n = mControlPoints.length();
    // Counts the repeats of the first control point behind it and at the end of the polygon. They
    // are removed so that each corner stands once: A, A, B, C, D, A has lead 1 and trail 1 and
    // leaves A, B, C, D.
    int lead = 0;
    for (int i = 1; i <= n - 2 && mControlPoints[i].isEqualTo(mControlPoints[0], g); ++i)
        ++lead;
    int trail = 0;
    for (int i = n - 1; i >= 1 && mControlPoints[i].isEqualTo(mControlPoints[0], g); --i)
        ++trail;
    const int left = n - lead - trail;
    // Checked before the arrays are cut, so that a polygon too short for the degree stays as it
    // is.
    if (left < p || left < 3 || !zuiReserve(mKnots, left + 1))
        return *this;
    const bool rational = (mFlags & kSplineRational) != 0 && mWeights.length() == n;
    if (trail > 0) {
        mControlPoints.setLogicalLength(n - trail);
        if (rational)
            mWeights.setLogicalLength(n - trail);
    }
    if (lead > 0) {
        mControlPoints.removeSubArray(0, lead - 1);
        if (rational)
            mWeights.removeSubArray(0, lead - 1);
    }
    // The old knot values have no meaning for the polygon read as a periodic curve.
    mKnots.setLogicalLength(left + 1);
    // The periodic form has one knot more than control points. Four points get the knots 0, 1, 2,
    // 3, 4, which make four equal spans.
    for (int i = 0; i <= left; ++i)
        mKnots[i] = i;
    mFlags = static_cast<std::uint16_t>(mFlags | kSplinePeriodic);
    resetLinFlags();
    formChanged();
    return *this;
}

bool ZuImpNurbCurve3d::makePeriodic() {
    Zu::EntityId kind;
    // A degenerate curve is refused before the trim, so it stays unchanged.
    if (isDegenerate(kind, ZuContext::gTol))
        return false;
    if (mFlags & kSplinePeriodic)
        return true;
    hardTrim();
    // With the switch off and no fit data, makeClosed may already set the periodic flag itself.
    if (!isClosed(ZuContext::gTol))
        makeClosed();
    bool periodic = true;
    // With the switch on, the closed curve is the result and the answer is true without a periodic
    // flag. With it off, setPeriodicity must succeed and the flag must really be set.
    if (!zuiPeriodicSplineSwitch()) {
        periodic = setPeriodicity(kPeriodicForm) && (mFlags & kSplinePeriodic);
        if (periodic)
            mFlags = static_cast<std::uint16_t>(mFlags | kSplinePeriodic);
    }
    formChanged();
    return periodic;
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::makeNonPeriodic() {
    setPeriodicity(kNonPeriodicForm);
    return *this;
}

// Opens a closed curve by taking its last stretch away; how depends on the switch, the fit data
// and the periodic flag. A curve whose ends do not meet is only trimmed to its interval.
ZuImpNurbCurve3d& ZuImpNurbCurve3d::makeOpen() {
    hardTrim();
    if (!isClosed(ZuContext::gTol))
        return *this;
    if (zuiPeriodicSplineSwitch()) {
        if ((mFlags & kSplinePeriodic) && !setPeriodicity(kNonPeriodicForm))
            return *this;
        // Steps over the p + 1 knots of the clamped end to the knot before them. For a cubic with
        // 0, 0, 0, 0, 1, 2, 2, 2, 2 that is index 4, so u = 1 and the curve is cut back to end at
        // 1.
        const int i = mKnots.length() - (mDegree + 1) - 1;
        if (i < 0)
            return *this;
        const double u = mKnots[i]; // where the last span starts
        // The last span starts where the curve starts, so there is only one span, and cutting it
        // off would leave nothing.
        if (mInterval.isBoundedBelow() &&
            std::fabs(mInterval.lowerBound() - u) <= mInterval.tolerance())
            return *this;
        hardTrimByParams(startParam(), u);
    } else if (mFitData) {
        if (mFitData->numFitPoints() <= 2)
            return *this;
        deleteFitPointAt(mFitData->numFitPoints() - 1);
    } else if (mFlags & kSplinePeriodic) {
        // Both ends clamped over the same control points: the first knot p more times in
        // front, the last p knots lowered to the one before them.
        if (mControlPoints.length() == mDegree)
            --mDegree;
        // Read only after the degree may have dropped: a clamped curve needs at least one point
        // more than its degree, so three points of a periodic cubic continue as a quadratic.
        const int q = mDegree;
        if (q > 0) {
            const int before = mKnots.length();
            mKnots.insertAt(0, mKnots[0], q);
            if (mKnots.length() != before + q)
                return *this;
            const int k = mKnots.length();
            // For a cubic with periodic knots 0, 1, 2, 3, 4 the insertion gives 0, 0, 0, 0, 1, 2,
            // 3, 4, and this loop makes it 0, 0, 0, 0, 1, 1, 1, 1: eight knots for the four
            // control points, as the clamped form needs.
            for (int j = k - q; j < k; ++j)
                mKnots[j] = mKnots[k - q - 1];
        }
    } else {
        deleteControlPointAt(mControlPoints.length() - 1);
    }
    freeCurrentStorage();
    mFlags = static_cast<std::uint16_t>(mFlags & ~kSplinePeriodic);
    setNaturalInterval();
    notifyModified();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Joining

ZuImpNurbCurve3d& ZuImpNurbCurve3d::joinWith(const ZuImpNurbCurve3d& other, const ZuTol& tol) {
    // The result of appendCurve is dropped here, so a caller that must know whether the curves
    // were joined has to compare for itself.
    appendCurve(other, &tol);
    return *this;
}

// The work is done on copies of both curves and assigned at the end, so that a step that
// cannot be made (an elevation refused, a block not had) leaves this curve as it was.
bool ZuImpNurbCurve3d::appendCurve(const ZuImpNurbCurve3d& other, const ZuTol* tol) {
    if ((mFlags & kSplinePeriodic) || (other.mFlags & kSplinePeriodic) || !hasUsableDefinition() ||
        !other.hasUsableDefinition())
        return false;
    // A null tolerance is allowed and means that the ends are not compared: the other curve is
    // then appended wherever it starts.
    if (tol && (!nmi::usableTol(tol->equalPoint()) || !nmi::usableTol(tol->equalVector())))
        return false;
    // From here on failures go through ok instead of a return, so that both copies reach their
    // delete.
    ZuImpNurbCurve3d* head = static_cast<ZuImpNurbCurve3d*>(copy());
    ZuImpNurbCurve3d* tail = static_cast<ZuImpNurbCurve3d*>(other.copy());
    bool ok = head && tail;
    if (ok) {
        // Trimmed curves are joined at their visible ends, so the trim has to be cut into both
        // definitions before the ends are compared.
        head->hardTrim();
        tail->hardTrim();
        ok = head->hasUsableDefinition() && tail->hasUsableDefinition();
    }
    if (ok && tol)
        ok = head->evalPoint(head->endDomain())
                 .isEqualTo(tail->evalPoint(tail->startDomain()), *tol);
    if (ok) {
        const bool r1 = (head->mFlags & kSplineRational) != 0;
        const bool r2 = (tail->mFlags & kSplineRational) != 0;
        double w1 = 1.0;
        double w2 = 1.0;
        // Index k - p - 1 is the end of the domain of the first curve, index p the start of the
        // domain of the second; the evaluation there also gives the weight at the joint.
        if (r1)
            head->evalPoint(head->mKnots[head->mKnots.length() - head->mDegree - 1], &w1);
        if (r2)
            tail->evalPoint(tail->mKnots[tail->mDegree], &w2);
        // Both weights must agree at the joint, because the multiplied points would otherwise jump
        // there even if the curves meet. With w1 = 2 and w2 = 0.5 the second curve is scaled by 4
        // and its weight becomes 2.
        if (r1 && r2 && w1 != w2)
            tail->makeRational(w1 / w2);
        else if (r1 && !r2)
            tail->makeRational(w1);
        else if (!r1 && r2)
            head->makeRational(w2);
        if (head->mDegree < tail->mDegree)
            head->elevateDegree(tail->mDegree - head->mDegree);
        else if (tail->mDegree < head->mDegree)
            tail->elevateDegree(head->mDegree - tail->mDegree);
        // makeRational and elevateDegree can leave a curve as it is, so the match is checked
        // before the arrays are merged.
        ok = head->mDegree == tail->mDegree &&
             (head->mFlags & kSplineRational) == (tail->mFlags & kSplineRational);
    }
    const int order = ok ? head->mDegree + 1 : 0;
    const bool rational = ok && (head->mFlags & kSplineRational) != 0;
    if (ok) {
        const int k1 = head->mKnots.length();
        const int k2 = tail->mKnots.length();
        const int n2 = tail->mControlPoints.length();
        // Room for all appends is had at once; the loops below can then run through without
        // stopping halfway.
        ok = zuiReserve(head->mKnots, k1 + k2 - order) &&
             zuiReserve(head->mControlPoints, head->mControlPoints.length() + n2) &&
             (!rational || zuiReserve(head->mWeights, head->mWeights.length() + n2));
        if (ok) {
            const double junction = head->mKnots[k1 - 1];
            // The second curve is shifted to begin at the junction, and its first p + 1 knots are
            // skipped because those at the end of the first curve stand for them. Cubics on 0..2
            // and 5..6 have shift -3 and give 0, 2 and 3 four times each: twelve knots for eight
            // control points.
            const double shift = junction - tail->mKnots[0];
            for (int i = order; i < k2; ++i)
                head->mKnots.append(tail->mKnots[i] + shift);
            for (int i = 0; i < n2; ++i)
                head->mControlPoints.append(tail->mControlPoints[i]);
            if (rational)
                for (int i = 0; i < n2; ++i)
                    head->mWeights.append(tail->mWeights[i]);
            // The arrays were extended directly, so stored evaluation data is dropped before
            // removeKnot works on them. The junction knot stands p + 1 times at this point, and
            // the removal is held to the global tolerance.
            head->freeCurrentStorage();
            head->removeKnot(junction, ZuContext::gTol);
            head->setNaturalInterval();
        }
    }
    delete tail;
    if (ok) {
        *this = *head;
        // The assignment may run out of memory; the number of knots tells whether it went through.
        ok = mKnots.length() == head->mKnots.length();
    }
    delete head;
    return ok;
}

ZuImpCurve3d* ZuImpNurbCurve3d::join(ZuImpCurve3d* other, const ZuTol& tol) const {
    if (!other || !other->isKindOf(Zu::kNurbCurve3d, 1))
        return ZuImpCurve3d::join(other, tol);
    ZuImpNurbCurve3d* joined = static_cast<ZuImpNurbCurve3d*>(copy());
    // This curve is const and stays as it is: the join is made on a copy, which goes to the caller
    // as a new object.
    if (joined && joined->appendCurve(*static_cast<const ZuImpNurbCurve3d*>(other), &tol))
        return joined;
    delete joined;
    // Curves that do not meet make no single NURBS curve: they go into a composite.
    return ZuImpCurve3d::join(other, tol);
}

// ---------------------------------------------------------------------------------------------
// Hard trim

ZuImpNurbCurve3d& ZuImpNurbCurve3d::hardTrimByParams(double a, double b) {
    if (!hasUsableDefinition() || !std::isfinite(a) || !std::isfinite(b))
        return *this;
    const double kt = mKnots.tolerance();
    const double s = startDomain();
    const double e = endDomain();
    // Parameters outside the domain, or in the wrong order, would unsort the knots.
    if (!(a >= s - kt && b <= e + kt && b - a > kt))
        return *this;
    // An end within the knot tolerance of the domain needs no cut. If that is true of both, only
    // the interval is set and the definition stays whole.
    const bool atStart = std::fabs(s - a) < kt;
    const bool atEnd = std::fabs(e - b) < kt;
    if (atStart && atEnd) {
        setInterval(ZuImpInterval(a, b, mInterval.tolerance()), 1);
        return *this;
    }
    // The fit data is rebuilt once, from the cut curve, with the caller's parameterization and
    // fit tolerance: the insertions below would each rebuild it with the library's.
    ZuImpFitData3d* fit = mFitData;
    // While the pointer is null the curve behaves as one without fit data. Each way out from here
    // must put either fit or its replacement back.
    mFitData = nullptr;
    if ((mFlags & kSplinePeriodic) && !setPeriodicity(kNonPeriodicForm)) {
        mFitData = fit;
        return *this;
    }
    const int order = mDegree + 1;
    const bool rational = (mFlags & kSplineRational) != 0;
    ZuImpInterval spanRecord;
    ZuInterval span(spanRecord, 0);
    if (!atStart) {
        // Repeated p + 1 times, the knot parts the curve in two pieces that share no control
        // point, so everything in front of it can be dropped.
        insertKnot(a, order);
        // Searching at a + kt lands behind the last copy of a. For a cubic on 0..1 cut at 0.5, the
        // interval starts at index 7 and g is 3: knots 0 to 3 and control points 0 to 3 go, and
        // four points remain.
        const int g = mKnots.getInterval(order, a + kt, span) - order;
        if (g >= 0 && g < mControlPoints.length()) {
            mKnots.removeSubVector(0, g);
            mControlPoints.removeSubArray(0, g);
            if (rational)
                mWeights.removeSubArray(0, g);
        }
    }
    if (!atEnd) {
        insertKnot(b, order);
        // Here g is the number of knots to keep. Cut at b = 0.5, the same cubic has its interval
        // at index 7, so g is 8 and g - order leaves four control points.
        const int g = mKnots.getInterval(order, b + kt, span) + 1;
        const int k = mKnots.length();
        const int n = mControlPoints.length();
        if (g >= order && g < k && g - order < n) {
            mKnots.setLogicalLength(g);
            mControlPoints.setLogicalLength(g - order);
            if (rational)
                mWeights.setLogicalLength(g - order);
        }
    }
    unloadSpan();
    if (fit) {
        const Zu::KnotParameterization param = fit->knotParameterization();
        const ZuTol fitTolerance = fit->mFitTolerance;
        // If the rebuild fails, whatever it left is deleted and the former fit data comes back, so
        // the curve does not lose it.
        if (buildFitData(param) && mFitData) {
            mFitData->mFitTolerance = fitTolerance;
            delete fit;
        } else {
            delete mFitData;
            mFitData = fit;
        }
    }
    setNaturalInterval();
    return *this;
}

ZuImpNurbCurve3d& ZuImpNurbCurve3d::hardTrim() {
    const double lo = mInterval.lowerBound();
    const double hi = mInterval.upperBound();
    const double t = mInterval.tolerance();
    const double s = startDomain();
    const double e = endDomain();
    // An open side reaches the end of the domain.
    const bool startUntrimmed = !mInterval.isBoundedBelow() || std::fabs(lo - s) <= t;
    const bool endUntrimmed = !mInterval.isBoundedAbove() || std::fabs(hi - e) <= t;
    if (startUntrimmed && endUntrimmed)
        return *this;
    // For an untrimmed side the end of the domain itself is passed, not the bound close to it.
    // hardTrimByParams then recognizes it as an end and inserts no knot there.
    return hardTrimByParams(startUntrimmed ? s : lo, endUntrimmed ? e : hi);
}

// ---------------------------------------------------------------------------------------------
// Split

void ZuImpNurbCurve3d::getSplitCurves(double t, ZuImpCurve3d*& piece1,
                                      ZuImpCurve3d*& piece2) const {
    // Both pointers stay null unless both pieces could be made. The pieces are new objects that
    // pass to the caller.
    piece1 = nullptr;
    piece2 = nullptr;
    if (!hasUsableDefinition() || !std::isfinite(t))
        return;
    if (mFlags & kSplinePeriodic) {
        // The short periodic form has too few points for two pieces: split the clamped form.
        ZuImpNurbCurve3d* open = static_cast<ZuImpNurbCurve3d*>(copy());
        if (!open)
            return;
        // The clamped copy covers a single period, so the parameter is brought into it before the
        // split.
        const double b = bringParamToBounds(t);
        // The flag is tested as well as the result, because the recursive call must not enter this
        // branch again.
        if (open->setPeriodicity(kNonPeriodicForm) && !(open->mFlags & kSplinePeriodic))
            open->getSplitCurves(b, piece1, piece2);
        delete open;
        return;
    }
    const int p = mDegree;
    const int o = p + 1;
    ZuKnotVector head(mKnots.tolerance());
    ZuKnotVector tail(mKnots.tolerance());
    // Both knot vectors get t with multiplicity p + 1, so each piece is clamped where it was cut.
    // A negative index means that there is no split at t.
    const int s = mKnots.split(t, &head, o, &tail, o);
    if (s < 0)
        return;
    const int nL = head.length() - o;
    const int nR = tail.length() - o;
    const int n = mControlPoints.length();
    // Each piece needs at least p + 1 points, and the old points copied to the right piece must
    // lie within the polygon.
    if (nL - o < 0 || nR - o < 0 || s + 1 + (nR - o) > n)
        return;
    const bool rational = (mFlags & kSplineRational) != 0;
    // Rational curves are split in four coordinates, multiplied point and weight together, so that
    // the triangle also yields the weights of the new points.
    const int dim = rational ? 4 : 3;
    ZuEvalDataNurbCrv* storage = new ZuEvalDataNurbCrv(dim, o, 0, rational ? 1 : 0);
    WyArray<ZuPoint3d> left, right;
    WyArray<double> leftW, rightW, values;
    if (!storage || !storage->valid() || !zuiReserve(left, nL) || !zuiReserve(right, nR) ||
        !zuiReserve(values, dim * o) ||
        (rational && (!zuiReserve(leftW, nL) || !zuiReserve(rightW, nR)))) {
        delete storage;
        return;
    }
    values.setLogicalLength(dim * o);
    left.setLogicalLength(nL);
    right.setLogicalLength(nR);
    if (rational) {
        leftW.setLogicalLength(nL);
        rightW.setLogicalLength(nR);
    }
    // Points away from the cut are taken over unchanged; the p + 1 next to it come from the
    // triangle. For a cubic with knots 0, 0, 0, 0, 1, 2, 2, 2, 2 split at 1.5, the left piece has
    // five points: the first is copied, four are computed.
    for (int i = 0; i < nL - o; ++i) {
        left[i] = mControlPoints[i];
        if (rational)
            leftW[i] = mWeights[i];
    }
    for (int i = o; i < nR; ++i) {
        right[i] = mControlPoints[s + 1 + i - o];
        if (rational)
            rightW[i] = mWeights[s + 1 + i - o];
    }
    // The last column of the triangle from the right, the diagonal from the left.
    setCurrentData(t, *storage);
    bool ok = storage->spanIndex() >= 0;
    if (ok) {
        storage->deBoorTriangle(t);
        storage->getRightSplitPoints(values.asArrayPtr(), p, 0, dim - 1);
        for (int c = 0; c < o; ++c) {
            const double* v = values.asArrayPtr() + c * dim;
            right[c].set(v[0], v[1], v[2]);
            if (rational)
                rightW[c] = v[3];
        }
        // If t is itself a knot, the spans on its two sides differ, so the left piece needs a
        // triangle of its own. It overwrites storage and values, which is why the right points are
        // copied out first.
        setCurrentDataLeft(t, *storage);
        ok = storage->spanIndex() >= 0;
    }
    if (ok) {
        storage->deBoorTriangle(t);
        storage->getLeftSplitPoints(values.asArrayPtr(), 0, dim - 1);
        for (int c = 0; c < o; ++c) {
            const double* v = values.asArrayPtr() + c * dim;
            left[nL - o + c].set(v[0], v[1], v[2]);
            if (rational)
                leftW[nL - o + c] = v[3];
        }
    }
    delete storage;
    if (!ok)
        return;

    // Builds one piece, or returns null if an array could not be copied in full. In the rational
    // case the points are already multiplied by their weights and are assigned as they stand; the
    // interval must then be set by hand.
    auto makePiece = [&](const ZuKnotVector& knots, const WyArray<ZuPoint3d>& points,
                         const WyArray<double>& weights) -> ZuImpNurbCurve3d* {
        ZuImpNurbCurve3d* piece;
        if (rational) {
            piece = new ZuImpNurbCurve3d(p, 1);
            if (piece) {
                piece->mKnots = knots;
                piece->mControlPoints = points;
                piece->mWeights = weights;
                if (piece->mKnots.length() != knots.length() ||
                    piece->mControlPoints.length() != points.length() ||
                    piece->mWeights.length() != weights.length()) {
                    delete piece;
                    return nullptr;
                }
                piece->setNaturalInterval();
            }
        } else {
            piece = new ZuImpNurbCurve3d(p, knots, points, nullptr, 0);
            if (piece && piece->mControlPoints.length() != points.length()) {
                delete piece;
                return nullptr;
            }
        }
        if (piece)
            setEntityType(*piece, Zu::kNurbCurve3d, Zu::kNurbCurve2d);
        return piece;
    };
    ZuImpNurbCurve3d* a = makePiece(head, left, leftW);
    // The second piece is not tried when the first one failed; the deletes below accept null.
    ZuImpNurbCurve3d* b = a ? makePiece(tail, right, rightW) : nullptr;
    if (!a || !b) {
        delete a;
        delete b;
        return;
    }
    piece1 = a;
    piece2 = b;
}
