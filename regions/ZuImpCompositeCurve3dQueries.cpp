// The composite curve's own answers about the whole chain: closest points, equality,
// degeneracy, splitting, explosion over a range, planarity, closedness, length, the parameter at
// a length, the bound block and evaluation with derivatives. Each works member by member.

#include <algorithm>
#include <cmath>

#include "ZuContext.h"
#include "ZuImpBoundBlock3d.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpOffsetCurve3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPosition3d.h"
#include "ZuTol.h"
#include "numeric/NmFinite.h"

namespace {

// Margin by which boundBlock() grows its finished block. It is added once, after the members'
// blocks are merged, so it does not pile up with the number of members.
const double kBlockSwell = 1e-8;

ZuImpInterval intervalOf(const ZuImpCurve3d& c) {
    ZuImpInterval iv;
    c.getInterval(iv, 0, 0);
    return iv;
}

// Whether u lies in the upper half of the interval: where a range that starts at u on a member
// whose end it reaches starts in fact on the next member. A closed member's start is its end
// too, and only the parameter tells the two apart.
bool inUpperHalf(double u, const ZuImpInterval& iv) {
    // Compares u with the midpoint without halving. On [0, 4], u = 4 gives 8 >= 4 and is the end,
    // while u = 0 gives 0 >= 4 and is the start. The midpoint itself counts as upper.
    return 2.0 * u >= iv.lowerBound() + iv.upperBound();
}

// Whether two unbounded lines that are not colinear meet: not parallel, and the point of the
// other's line that the closed form gives lies on this line (always so when both lie in the
// XY plane).
bool linesMeet(const ZuImpLinearEnt3d& line, const ZuImpLinearEnt3d& other, const ZuTol& tol) {
    // Parallel lines must leave here, since their cross product vanishes and the division below
    // would be by zero.
    if (line.isParallelTo(other, tol))
        return false;
    const ZuPoint3d p1 = line.pointOnLine(), p2 = other.pointOnLine();
    const ZuVector3d d1 = line.velocity(), d2 = other.velocity();
    const ZuVector3d c = d1.crossProduct(d2);
    // The two axes across the largest component of d1 x d2.
    unsigned k = 0;
    // The denominator of s below is minus c[k], so taking the component of largest size keeps the
    // division as far from zero as the two directions allow.
    for (unsigned j = 1; j < 3; ++j)
        if (std::fabs(c[j]) > std::fabs(c[k]))
            k = j;
    const unsigned u = (k + 1) % 3, v = (k + 2) % 3;
    // Solves p2 + s * d2 = p1 + t * d1 in the coordinates u and v, with t eliminated. With p1 =
    // (0,0,0), d1 = (1,0,0), p2 = (3,-2,0), d2 = (0,1,0), the axis k is 2, s = -2 / -1 = 2 and q =
    // (3,0,0).
    const double s =
        ((p1[u] - p2[u]) * d1[v] - (p1[v] - p2[v]) * d1[u]) / (d2[u] * d1[v] - d2[v] * d1[u]);
    const ZuPoint3d q = p2 + d2 * s;
    if (p1.z == 0.0 && p2.z == 0.0 && d1.z == 0.0 && d2.z == 0.0)
        return true;
    // Only two coordinates were solved. Skew lines agree in those and differ in the third, so q
    // has to be tested against this line.
    return line.isOn(q, tol) != 0;
}

// The eight corners of a block.
void appendCorners(const ZuImpBoundBlock3d& b, WyArray<ZuPoint3d>& corners) {
    // The low three bits of m switch the three edge vectors on or off: m = 5 gives base + d1 + d3.
    // Corners are appended, so one array can gather the blocks of several members.
    ZuPoint3d base;
    ZuVector3d d1, d2, d3;
    b.get(base, d1, d2, d3);
    for (int m = 0; m < 8; ++m)
        corners.append(base + d1 * (m & 1) + d2 * ((m >> 1) & 1) + d3 * ((m >> 2) & 1));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Closest points

ZuPoint3d ZuImpCompositeCurve3d::closestPointTo(const ZuPoint3d& p, double& param,
                                                const ZuTol& tol) const {
    // Asks each member for its own closest point and keeps the smallest distance. At a joint
    // shared by two members the earlier one supplies the parameter. Without members param stays 0.
    ZuPoint3d nearest;
    param = 0.0;
    double best = 0.0;
    const int n = memberCount();
    for (int i = 0; i < n; ++i) {
        double u = 0.0;
        const ZuPoint3d q = mCurves[i]->closestPointTo(p, u, tol);
        const double d = p.distanceTo(q);
        // A later member wins only when strictly nearer.
        if (i == 0 || d < best) {
            best = d;
            nearest = q;
            // The member answers in its own parameter, and callers expect one of the whole chain.
            param = localToGlobalParam(u, i);
        }
    }
    return nearest;
}

void ZuImpCompositeCurve3d::getClosestPointTo(const ZuPoint3d& p, ZuImpPointOnCurve3d& onThis,
                                              const ZuTol& tol) const {
    // The search is left to the overload above, and this one only loads its answer into onThis.
    // The curve must be set before the parameter, and the parameter before the evaluation.
    double param;
    const ZuPoint3d nearest = closestPointTo(p, param, tol);
    onThis.setCurve(*this);
    // One evaluation through the composite readies the point's cache for its later queries;
    // the point found is then stored as the point's own.
    onThis.setParameter(param);
    onThis.point();
    setPoint(onThis, param, nearest);
}

void ZuImpCompositeCurve3d::getClosestPointTo(const ZuImpCurve3d& other,
                                              ZuImpPointOnCurve3d& onThis,
                                              ZuImpPointOnCurve3d& onOther,
                                              const ZuTol& tol) const {
    // Working points, bound by each member's search in turn.
    ZuImpPointOnCurve3d a, b;
    // The best pair is kept in locals because the next member's search overwrites a and b. The
    // caller's two points are not touched until the loop is over.
    double best = 0.0, param = 0.0, otherParam = 0.0;
    ZuPoint3d nearest, otherNearest;
    const int n = memberCount();
    for (int i = 0; i < n; ++i) {
        mCurves[i]->getClosestPointTo(other, a, b, tol);
        const ZuPoint3d pa = a.point(), pb = b.point();
        const double d = pa.distanceTo(pb);
        if (i == 0 || d < best) {
            best = d;
            nearest = pa;
            otherNearest = pb;
            // Only this side needs mapping to the chain's parameter, as the other curve was
            // searched as a whole and b already holds its own parameter.
            param = localToGlobalParam(a.parameter(), i);
            otherParam = b.parameter();
        }
    }
    onThis.setCurve(*this);
    onOther.setCurve(other);
    if (n == 0) {
        // Nothing but the origin at parameter 0: the other curve's point nearest to it.
        onThis.setParameter(0.0);
        other.getClosestPointTo(onThis.point(), onOther, tol);
        return;
    }
    onThis.setParameter(param);
    onThis.point();
    setPoint(onThis, param, nearest);
    onOther.setParameter(otherParam);
    onOther.point();
    setPoint(onOther, otherParam, otherNearest);
}

// ---------------------------------------------------------------------------------------------
// Members of a range

bool ZuImpCompositeCurve3d::getIntervalCurves(const ZuImpInterval& range, int& first, int& last,
                                              ZuImpInterval& firstRange, ZuImpInterval& lastRange,
                                              ZuPoint3d& startPoint, ZuPoint3d& firstStart,
                                              ZuPoint3d& endPoint, ZuPoint3d& lastEnd,
                                              const ZuTol& tol) const {
    // Finds the members that a range of the chain begins and ends in, with the part of each that
    // it covers. Members strictly between are covered in full, which callers rely on. The answer
    // is false only for an empty chain; otherwise callers must still bound their loops, since
    // first may come back as n and last as -1.
    const int n = memberCount();
    if (n <= 0)
        return false;
    double k;
    int closed = -1; // asked only when a range runs past an end
    // Remembers the answer, so that isClosed() runs at most once even when both ends of the range
    // ask for it.
    const auto isClosedChain = [&]() {
        if (closed < 0)
            closed = isClosed(ZuContext::gTol) ? 1 : 0;
        return closed == 1;
    };

    first = -1;
    const double u1 = globalToLocalParam(range.lowerBound(), first, k, false);
    startPoint = mCurves[first]->evalPoint(u1);
    ZuPoint3d memberEnd;
    mCurves[first]->getInterval(firstRange, firstStart, memberEnd);
    // A range that starts at a member's end would give a first piece of no length, so it moves on
    // to the next member. With two members on [0, 1] and a start at the joint, u1 = 1 on member 0
    // becomes member 1 with its full interval.
    if (startPoint.isEqualTo(memberEnd, tol) && inUpperHalf(u1, firstRange)) {
        ++first;
        // Past the last member a closed chain goes on at member 0. In an open one first stays n,
        // and the member must not be read.
        if (first == n && isClosedChain())
            first = 0;
        if (first < n) {
            ZuPoint3d scratch;
            mCurves[first]->getInterval(firstRange, scratch, scratch);
        }
        // The moved start counts as the start of the new member, so explode() finds startPoint
        // equal to firstStart and can take that member whole.
        firstStart = startPoint;
    } else {
        // Here firstStart stays the member's natural start. The distance between it and startPoint
        // is how explode() tells a member cut at its front.
        firstRange.setLower(u1);
        firstRange.setUpper(firstRange.upperBound());
    }

    last = -1;
    const double u2 = globalToLocalParam(range.upperBound(), last, k, false);
    endPoint = mCurves[last]->evalPoint(u2);
    ZuPoint3d memberStart;
    mCurves[last]->getInterval(lastRange, memberStart, lastEnd);
    // The mirror of the start: a range that ends at a member's beginning ends in fact on the
    // member before. The lower half test keeps a closed member, whose two ends coincide, from
    // being dropped when the range reaches its far end.
    if (endPoint.isEqualTo(memberStart, tol) && !inUpperHalf(u2, lastRange)) {
        --last;
        // Before member 0 a closed chain ends on its last member. In an open one last stays -1,
        // which leaves the callers' loops nothing to visit.
        if (last < 0 && isClosedChain())
            last = n - 1;
        if (last >= 0) {
            ZuPoint3d scratch;
            mCurves[last]->getInterval(lastRange, scratch, scratch);
        }
        lastEnd = endPoint;
    } else {
        lastRange.setUpper(u2);
        lastRange.setLower(lastRange.lowerBound());
    }

    // Within one member each range has been cut at one end only, so both take the common part. For
    // 0.25 to 0.75 on a member over [0, 1], [0.25, 1] and [0, 0.75] become [0.25, 0.75].
    if (first == last)
        firstRange = lastRange =
            ZuImpInterval(firstRange.lowerBound(), lastRange.upperBound(), firstRange.tolerance());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Explosion

int ZuImpCompositeCurve3d::explode(WyArray<void*>& curves, WyArray<int>& isNew,
                                   const ZuImpInterval* range) const {
    // curves and isNew run in parallel: 1 marks an object made for this call, 0 one that existed
    // before, such as a member itself. Each member is replaced by its own pieces if it explodes,
    // is else handed out as it is when covered whole, and is else wrapped in a trimmed view. On
    // failure both lists come back empty.
    curves.setLogicalLength(0);
    isNew.setLogicalLength(0);
    int first, last;
    ZuImpInterval firstRange, lastRange;
    ZuPoint3d startPoint, firstStart, endPoint, lastEnd;
    if (!getIntervalCurves(range ? *range : mInterval, first, last, firstRange, lastRange,
                           startPoint, firstStart, endPoint, lastEnd, ZuContext::gTol))
        return 0;
    bool ok = true;
    for (int e = first; ok && e <= last && e < memberCount(); ++e) {
        ZuImpCurve3d* member = mCurves[e];
        const ZuImpInterval part =
            e == first ? firstRange : (e == last ? lastRange : intervalOf(*member));
        WyArray<void*> pieces;
        WyArray<int> made;
        if (member->explode(pieces, made, &part)) {
            const int had = curves.length();
            curves.append(pieces);
            // A piece without a flag counts as not new, so the clean-up below will not delete it.
            for (int j = 0; j < pieces.length(); ++j)
                isNew.append(j < made.length() ? made[j] : 0);
            // The lengths show whether an append was refused. The new pieces of this member are
            // then released here and both lists cut back, so that the final clean-up does not
            // release them a second time.
            if (curves.length() != had + pieces.length() || isNew.length() != curves.length()) {
                for (int j = 0; j < pieces.length(); ++j)
                    if (j < made.length() && made[j])
                        static_cast<ZuImpCurve3d*>(pieces[j])->deleteIfNotUsed();
                curves.setLogicalLength(had);
                isNew.setLogicalLength(had);
                ok = false;
            }
            continue;
        }
        // Only the first and last members can be cut. The test compares points rather than
        // parameters, so a cut within tolerance of the member's end still counts as whole.
        const bool whole = (e != first || startPoint.isEqualTo(firstStart, ZuContext::gTol)) &&
                           (e != last || endPoint.isEqualTo(lastEnd, ZuContext::gTol));
        if (whole) {
            const int at = curves.append(member);
            ok = at >= 0 && isNew.append(0) >= 0;
            // Takes the curve out again when its flag could not be stored, as the clean-up reads
            // isNew at every index of curves.
            if (!ok && at >= 0)
                curves.setLogicalLength(at);
            continue;
        }
        // The part of the member as a view: an offset of distance 0 without a normal.
        ZuImpOffsetCurve3d* view = new ZuImpOffsetCurve3d(*member, ZuVector3d::kIdentity, 0.0, 0);
        // A view without a curve has no link to its base and cannot be evaluated.
        if (!view || !view->curve()) {
            delete view;
            ok = false;
            continue;
        }
        setEntityType(*view, Zu::kOffsetCurve3d, Zu::kOffsetCurve2d);
        // The view starts out with its base's interval, so it has to be narrowed to the part. The
        // member itself is not trimmed.
        view->setInterval(part, 1);
        const int at = curves.append(view);
        // The entry is removed before the view is deleted, or the clean-up would reach a deleted
        // object.
        if (at < 0 || isNew.append(1) < 0) {
            if (at >= 0)
                curves.setLogicalLength(at);
            delete view;
            ok = false;
        }
    }
    if (!ok) {
        // A refused block gives nothing rather than part of the range.
        for (int j = 0; j < curves.length(); ++j)
            if (isNew[j])
                static_cast<ZuImpCurve3d*>(curves[j])->deleteIfNotUsed();
        curves.setLogicalLength(0);
        isNew.setLogicalLength(0);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Bound block

ZuImpBoundBlock3d ZuImpCompositeCurve3d::boundBlock(int dimension, const ZuImpInterval& range,
                                                    int oriented) const {
    // Gathers the corners of the blocks of the covered parts and encloses them in one block. An
    // empty chain gives a default block, without the margin.
    int first, last;
    ZuImpInterval firstRange, lastRange;
    ZuPoint3d startPoint, firstStart, endPoint, lastEnd;
    if (!getIntervalCurves(range, first, last, firstRange, lastRange, startPoint, firstStart,
                           endPoint, lastEnd, ZuContext::gTol))
        return ZuImpBoundBlock3d();
    WyArray<ZuPoint3d> corners;
    for (int e = first; e <= last && e < memberCount(); ++e) {
        const ZuImpCurve3d* member = mCurves[e];
        const ZuImpInterval part =
            e == first ? firstRange : (e == last ? lastRange : intervalOf(*member));
        appendCorners(member->boundBlock(dimension, part, oriented), corners);
    }
    ZuImpBoundBlock3d result;
    if (corners.length() > 0) {
        if (oriented) {
            result.set(corners, ZuContext::gTol.equalPoint());
        } else {
            // The unoriented block is the smallest and largest coordinate of the corners on each
            // axis, starting from the first corner.
            ZuPoint3d lo = corners[0], hi = corners[0];
            for (int i = 1; i < corners.length(); ++i)
                for (unsigned j = 0; j < 3; ++j) {
                    lo[j] = std::min(lo[j], corners[i][j]);
                    hi[j] = std::max(hi[j], corners[i][j]);
                }
            result.set(lo, hi);
        }
    }
    result.swell(kBlockSwell);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Shape

int ZuImpCompositeCurve3d::isClosed(const ZuTol& tol) const {
    // The members' outer points are compared only while the interval is exactly the whole chain. A
    // narrowed one, such as that of a piece from getSplitCurves(), starts or ends inside a member
    // and goes to the base class.
    const int n = memberCount();
    if (n > 0 && mInterval.lowerBound() == mSegParams[0] &&
        mInterval.upperBound() == mSegParams[n]) {
        ZuPoint3d start, end;
        // A chain that runs to infinity at either end has no point to compare and is not closed.
        if (!mCurves[0]->hasStartPoint(start) || !mCurves[n - 1]->hasEndPoint(end))
            return 0;
        return start.isEqualTo(end, tol) ? 1 : 0;
    }
    return ZuImpCurve3d::isClosed(tol);
}

// Walks the members until something fixes the plane: the first member that is not linear, or the
// first two lines that cross. Until then only one line is remembered, and after that each member
// is merely checked against the plane.
int ZuImpCompositeCurve3d::isPlanar(ZuImpPlanarEnt& plane, const ZuTol& tol) const {
    ZuImpPlanarEnt memberPlane;
    ZuImpLinearEnt3d memberLine, firstLine;
    bool planeFixed = false, lineFound = false;
    for (int i = 0; i < memberCount(); ++i) {
        const ZuImpCurve3d* m = mCurves[i];
        if (!m->isPlanar(memberPlane, tol))
            return 0;
        if (!m->isLinear(memberLine, tol)) {
            if (planeFixed) {
                if (!memberPlane.isCoplanarTo(plane, tol))
                    return 0;
            } else {
                // Testing firstLine alone is enough, since the other lines passed so far were
                // colinear with it or degenerate.
                if (lineFound && !firstLine.isOn(memberPlane, tol))
                    return 0;
                plane = memberPlane;
                planeFixed = true;
            }
            continue;
        }
        if (planeFixed) {
            if (!memberLine.isOn(plane, tol))
                return 0;
            continue;
        }
        // A linear member shrunk to a point has no direction to fix a plane with, so it must not
        // become firstLine.
        Zu::EntityId kind = Zu::kEntity3d;
        if (m->isDegenerate(kind, tol))
            continue;
        if (!lineFound) {
            firstLine = memberLine;
            lineFound = true;
            continue;
        }
        if (memberLine.isColinearTo(firstLine, tol))
            continue;
        if (!linesMeet(memberLine, firstLine, tol))
            return 0;
        // Two crossing lines span the plane: its normal is the cross product of their directions,
        // which is not zero because linesMeet() refuses parallel lines.
        plane.set(memberLine.pointOnLine(),
                  memberLine.direction().crossProduct(firstLine.direction()));
        planeFixed = true;
    }
    // If no plane was fixed, as for a straight chain or one without members, the answer is still 1
    // and plane is as the caller passed it.
    return 1;
}

// The period is left unwritten, so callers may read it only after a nonzero answer.
int ZuImpCompositeCurve3d::isPeriodic(double&, int) const {
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Length

double ZuImpCompositeCurve3d::length(double from, double to, double tol) const {
    // Adds the piece of the first member from u1 on, the full members between, and the piece of
    // the last up to u2. When both ends fall in one member, i1 equals i2 and the single term runs
    // from u1 to u2.
    if (memberCount() <= 0)
        return 0.0;
    int i1 = -1, i2 = -1;
    double k;
    const double u1 = globalToLocalParam(from, i1, k, false);
    const double u2 = globalToLocalParam(to, i2, k, false);
    // A range whose end lies on an earlier member than its start has length 0, not a negative one.
    if (i2 < i1)
        return 0.0;
    double sum = 0.0;
    for (int i = i1; i <= i2; ++i) {
        const ZuImpInterval iv = intervalOf(*mCurves[i]);
        const double a = i == i1 ? u1 : iv.lowerBound();
        const double b = i == i2 ? u2 : iv.upperBound();
        sum += mCurves[i]->length(a, b, tol);
    }
    return sum;
}

double ZuImpCompositeCurve3d::paramAtLength(double datum, double length, int positiveDirection,
                                            double tol) const {
    // The members' lengths would come back as NaN and walk the search off the end.
    if (!nmi::usableTol(tol))
        return datum;
    // A negative length means the same distance the other way, so from here on length is not
    // negative and forward alone holds the direction.
    bool forward = positiveDirection != 0;
    if (length < 0.0) {
        length = -length;
        forward = !forward;
    }
    const int n = memberCount();
    int i = -1;
    double k;
    const double u0 = globalToLocalParam(datum, i, k, false);
    const double eps = ZuContext::gTol.equalPoint();
    // Written as a negation so that a NaN length also returns the datum.
    if (!(length > eps) || n <= 0)
        return datum;
    // Uses up the length member by member. With members of length 3 and 4 and a length of 5 from
    // the start, the first leaves 2, and the second is asked for its parameter at 2. The loop has
    // no bound of its own: it ends inside a member or at one of the two chain ends below.
    for (int e = i;; e += forward ? 1 : -1) {
        // A length longer than what is left stops at the end of the chain, taken from mSegParams
        // and not from mInterval.
        if (e >= n)
            return mSegParams[n];
        if (e < 0)
            return mSegParams[0];
        const ZuImpInterval iv = intervalOf(*mCurves[e]);
        // start and end follow the direction of travel, so going backward start is the larger. The
        // member's length is therefore asked with the two put in order.
        const double start = e == i ? u0 : (forward ? iv.lowerBound() : iv.upperBound());
        const double end = forward ? iv.upperBound() : iv.lowerBound();
        const double l = mCurves[e]->length(std::min(start, end), std::max(start, end), tol);
        // A remainder within eps of the member's length is settled on this member, so that
        // rounding does not carry the search over the joint.
        if (length - l <= eps)
            return localToGlobalParam(
                mCurves[e]->paramAtLength(start, length, forward ? 1 : 0, tol), e);
        length -= l;
    }
}

// ---------------------------------------------------------------------------------------------
// Degeneracy, equality, splitting

int ZuImpCompositeCurve3d::isDegenerate(Zu::EntityId& kind, const ZuTol& tol) const {
    const int n = memberCount();
    if (n <= 0) {
        // Nothing at all is a point: the kind is written, for callers that read it.
        kind = entityType() < 0 ? Zu::kPosition2d : Zu::kPosition3d;
        return 1;
    }
    // One member with extent is enough to make the chain not degenerate. Otherwise kind holds what
    // the last member wrote.
    for (int i = 0; i < n; ++i)
        if (!mCurves[i]->isDegenerate(kind, tol))
            return 0;
    return 1;
}

int ZuImpCompositeCurve3d::isDegenerate(ZuImpEntity3d*& result, const ZuTol& tol) const {
    Zu::EntityId kind = Zu::kEntity3d;
    // Without a lower bound there is no start point to build the position from.
    if (!isDegenerate(kind, tol) || !mInterval.isBoundedBelow())
        return 0;
    ZuPoint3d start;
    hasStartPoint(start);
    ZuImpPosition3d* pos = new ZuImpPosition3d(start);
    if (pos)
        setEntityType(*pos, Zu::kPosition3d, Zu::kPosition2d);
    result = pos;
    return 1;
}

int ZuImpCompositeCurve3d::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    if (&other == this)
        return 1;
    if (other.type(1) != type(1) || !other.isKindOf(Zu::kCompositeCurve3d, 0))
        return 0;
    const ZuImpCompositeCurve3d& o = static_cast<const ZuImpCompositeCurve3d&>(other);
    const int n = memberCount();
    // The counts must agree before the loop, which indexes both chains with the same i. The
    // intervals are compared first, so the same members under different intervals are not equal.
    if (!(mInterval == o.mInterval) || o.memberCount() != n)
        return 0;
    for (int i = 0; i < n; ++i)
        if (!mCurves[i]->isEqualTo(*o.mCurves[i], tol))
            return 0;
    return 1;
}

void ZuImpCompositeCurve3d::getSplitCurves(double param, ZuImpCurve3d*& piece1,
                                           ZuImpCurve3d*& piece2) const {
    // Both pieces are copies of the whole composite that differ only in mInterval, so parameters
    // mean the same on them as on this curve. The caller receives both, or two nulls when the
    // split is refused.
    piece1 = piece2 = nullptr;
    const double e = mInterval.tolerance();
    // NaN needs its own test because it would pass both comparisons. A parameter outside by no
    // more than the interval's tolerance is accepted.
    if (std::isnan(param) || (mInterval.isBoundedBelow() && param < mInterval.lowerBound() - e) ||
        (mInterval.isBoundedAbove() && param > mInterval.upperBound() + e))
        return;
    ZuImpCompositeCurve3d* lower = static_cast<ZuImpCompositeCurve3d*>(copy());
    ZuImpCompositeCurve3d* upper = static_cast<ZuImpCompositeCurve3d*>(copy());
    if (!lower || !upper) {
        delete lower;
        delete upper;
        return;
    }
    lower->mInterval.setUpper(param);
    upper->mInterval.setLower(param);
    piece1 = lower;
    piece2 = upper;
}

// ---------------------------------------------------------------------------------------------
// Evaluation with derivatives

ZuPoint3d ZuImpCompositeCurve3d::evalPoint(double t, int numDeriv,
                                           WyArray<ZuVector3d>& derivs) const {
    // Evaluates the member that holds t and rescales its derivatives to the chain's parameter.
    // Without members the point is the origin and the derivatives are zero.
    const int n = numDeriv > 0 ? numDeriv : 0;
    ZuPoint3d p = ZuPoint3d::kOrigin;
    int i = -1;
    double k = 1.0;
    if (memberCount() > 0) {
        const double u = globalToLocalParam(t, i, k, false);
        p = mCurves[i]->evalPoint(u, n, derivs);
    } else {
        derivs.setLogicalLength(0);
    }
    // A member may answer fewer derivatives than asked; the rest are zero.
    const int had = derivs.length();
    derivs.setLogicalLength(n);
    // The array could not be resized, so the loops below must not index it up to n.
    if (derivs.length() != n)
        return p;
    for (int j = had; j < n; ++j)
        derivs[j] = ZuVector3d::kIdentity;
    // Chain rule for a linear parameter map: the derivative of order j is multiplied by k to the
    // power j. With k = 2 the first three are scaled by 2, 4 and 8.
    double scale = 1.0;
    for (int j = 0; j < n; ++j) {
        scale *= k;
        derivs[j] *= scale;
    }
    return p;
}
