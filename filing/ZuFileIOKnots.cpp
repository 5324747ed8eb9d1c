#include "ZuFileIO.h"
#include "ZuKnotVector.h"
#include "filing/ZuFileArrayFields.h"
#include "filing/ZuFilePrimitives.h"

// A knot vector: its tolerance, the three lengths of its knot array as it holds them, then the
// knots from first to last.

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuKnotVector& value,
                                      const ZuLibVersion& version) {
    Pemo::ErrorStatus es = ZuFilePrimitives::writeDouble(filer, value.tolerance(), version);
    if (es == Pemo::kOk)
        es = zuiWriteLengths(filer, value.logicalLength(), value.physicalLength(),
                             value.growLength(), version);
    for (int i = 0; es == Pemo::kOk && i < value.logicalLength(); ++i)
        es = ZuFilePrimitives::writeDouble(filer, value[i], version);
    return es;
}

// The tolerance is stored as soon as it was read. The lengths are applied only once all three
// were read and found sound; lengths no writer produces, or a buffer that cannot be had, leave the
// knot vector as it was, its tolerance included. Each knot is stored after its own read.
Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuKnotVector& value,
                                     const ZuLibVersion& version) {
    double tol = 0.0;
    Pemo::ErrorStatus es = ZuFilePrimitives::readDouble(filer, &tol, version);
    if (es != Pemo::kOk)
        return es;
    const double oldTol = value.tolerance();
    value.setTolerance(tol);
    ZuFiledLengths lengths;
    if ((es = zuiReadLengths(filer, lengths, version)) != Pemo::kOk)
        return es;
    if (!lengths.fitElementsOf(sizeof(double)))
        es = Pemo::kInvalidInput;
    else
        es = zuiApplyLengths(value, lengths);
    if (es != Pemo::kOk) {
        value.setTolerance(oldTol);
        return es;
    }
    for (int i = 0; i < lengths.logical; ++i) {
        double knot = 0.0;
        if ((es = ZuFilePrimitives::readDouble(filer, &knot, version)) != Pemo::kOk)
            return es;
        value[i] = knot;
    }
    return Pemo::kOk;
}
