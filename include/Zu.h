#ifndef ZU_ZU_H
#define ZU_ZU_H

#include "ZuExport.h"

class ZuLibVersion;

// The library-wide enumerations. Their values are filed and returned to hosts, so they are fixed.
struct ZU_EXPORT Zu {
    enum ErrorCondition {
        kNoError = 0,
        kThisVectorZero = 1,
        kFirstArgZero = 2,
        kSecondArgZero = 3,
        kProjDirInPlane = 4,
        kPoints1And2Equal = 5,
        kPoints1And3Equal = 6,
        kPoints2And3Equal = 7,
        kPointsCollinear = 8,
        kPointTooFar = 9,
        kPointOnArc = 10,
        kPointInsideCircle = 11
    };

    // Fixed to int: implementations of 2D classes store the codes negated.
    enum EntityId : int {
        kEntity2d = 0,
        kEntity3d = 1,
        kPointEnt2d = 2,
        kPointEnt3d = 3,
        kPosition2d = 4,
        kPosition3d = 5,
        kPointOnCurve2d = 6,
        kPointOnCurve3d = 7,
        kPointOnSurface = 8,
        kBoundedPlane = 9,
        kCircArc2d = 10,
        kCircArc3d = 11,
        kCurve2d = 14,
        kCurve3d = 15,
        kEllipArc2d = 16,
        kEllipArc3d = 17,
        kLine2d = 18,
        kLine3d = 19,
        kLinearEnt2d = 20,
        kLinearEnt3d = 21,
        kLineSeg2d = 22,
        kLineSeg3d = 23,
        kPlanarEnt = 24,
        kPlane = 25,
        kRay2d = 26,
        kRay3d = 27,
        kSurface = 28,
        kSphere = 29,
        kCylinder = 30,
        kTorus = 31,
        kCone = 32,
        kSplineEnt2d = 33,
        kPolyline2d = 34,
        kAugPolyline2d = 35,
        kNurbCurve2d = 36,
        kCubicSplineCurve2d = 38,
        kSplineEnt3d = 39,
        kPolyline3d = 40,
        kAugPolyline3d = 41,
        kNurbCurve3d = 42,
        kDiscreteSpline3d = 43,
        kCubicSplineCurve3d = 44,
        kCompositeCurve2d = 46,
        kCompositeCurve3d = 47,
        kExternalSurface = 48,
        kNurbSurface = 49,
        kOffsetSurface = 51,
        kExternalCurve3d = 54,
        kExternalCurve2d = 55,
        kExternalBoundedSurface = 58,
        kCurveCurveInt2d = 59,
        kCurveCurveInt3d = 60,
        kBoundBlock2d = 61,
        kBoundBlock3d = 62,
        kOffsetCurve2d = 63,
        kOffsetCurve3d = 64,
        kImpObject = 67,
        kHatch = 69,
        kCurveSampleData = 72,
        kEllipCone = 73,
        kIntervalBoundBlock = 75,
        kClipBoundary2d = 76,
        kExternalObject = 77,
        kEntityPairOwner = 78,
        kSurfacePairOwner = 79,
        kHelix = 80
    };

    // How the other curve of a pair meets a reference curve at an intersection point. Sides are
    // taken looking along the reference curve's tangent, left being the side of normal x tangent;
    // before and after follow the other curve's parameter. The values are single bits so that
    // callers can test several at once.
    enum ZuXConfig : int {
        kXNotCoplanar = 1,          // the curves share no plane: no side is defined
        kXUndetermined = 2,         // sides cannot be told (vanishing tangents, equal curvature)
        kXLeftToRight = 4,          // crossing from the left to the right
        kXRightToLeft = 8,          // crossing from the right to the left
        kXTouchLeft = 16,           // a touch from the left, no crossing
        kXTouchRight = 32,          // a touch from the right, no crossing
        kXEndTouchLeft = 64,        // the other curve ends here on the left
        kXEndTouchRight = 128,      // the other curve ends here on the right
        kXLeftToOverlap = 256,      // from the left into a shared stretch
        kXOverlapToLeft = 512,      // out of a shared stretch to the left
        kXRightToOverlap = 1024,    // from the right into a shared stretch
        kXOverlapToRight = 2048,    // out of a shared stretch to the right
        kXOverlapPieceStart = 4096, // a piece of the other curve lying on the reference starts
        kXOverlapPieceEnd = 8192,   // such a piece ends
        // inside a shared stretch, or where two curves of one carrier meet end to end
        kXInOverlap = 16384
    };

    // Where a point lies against a closed curve, as the curve's containment test answers.
    enum PointContainment { kPointInside = 0, kPointOutside = 1, kPointOnCurve = 2 };

    // How the gap between two offset pieces is closed: by an arc about the corner, by a
    // chamfer line, or by extending both pieces to where they meet.
    enum OffsetCrvExtType { kExtendByArc = 0, kExtendByChamfer = 1, kExtendPieces = 2 };

    // How the knots of fit data follow from its fit points: the step from one point to the next
    // is the chord, its square root or 1; kKnotsAsGiven keeps the knots as they are, and
    // kKnotsUndetermined is what a classification answers that recognised none of these.
    enum KnotParameterization : int {
        kKnotsByChord = 0,
        kKnotsBySqrtChord = 1,
        kKnotsUniform = 2,
        kKnotsAsGiven = 15,
        kKnotsUndetermined = 16
    };

    // Held for the host; the library never reads it.
    static ZuLibVersion gLibVersion;
};

#endif
