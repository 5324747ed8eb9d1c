#include "ZuFileIO.h"

#include "ZuImpInterval.h"
#include "ZuInterval.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuScale2d.h"
#include "ZuScale3d.h"
#include "ZuTol.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "filing/ZuFilePrimitives.h"

// The value types' fields. Each table is filed strictly in order; the first non-zero status ends
// it and is returned. Points, vectors, matrices and scales are read straight into the target.

typedef ZuFilePrimitives Prim;

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuPoint2d& value,
                                      const ZuLibVersion& version) {
    return Prim::writePoint2d(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuPoint2d& value,
                                     const ZuLibVersion& version) {
    return Prim::readPoint2d(filer, &value, version);
}

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuVector2d& value,
                                      const ZuLibVersion& version) {
    return Prim::writeVector2d(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuVector2d& value,
                                     const ZuLibVersion& version) {
    return Prim::readVector2d(filer, &value, version);
}

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuPoint3d& value,
                                      const ZuLibVersion& version) {
    return Prim::writePoint3d(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuPoint3d& value,
                                     const ZuLibVersion& version) {
    return Prim::readPoint3d(filer, &value, version);
}

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuVector3d& value,
                                      const ZuLibVersion& version) {
    return Prim::writeVector3d(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuVector3d& value,
                                     const ZuLibVersion& version) {
    return Prim::readVector3d(filer, &value, version);
}

namespace {

// A square matrix row by row, each entry a double.
template <unsigned N, class M>
Pemo::ErrorStatus writeEntries(ZuFiler* filer, const M& m, const ZuLibVersion& version) {
    for (unsigned r = 0; r < N; ++r) {
        for (unsigned c = 0; c < N; ++c) {
            Pemo::ErrorStatus es = Prim::writeDouble(filer, m(r, c), version);
            if (es != Pemo::kOk)
                return es;
        }
    }
    return Pemo::kOk;
}

template <unsigned N, class M>
Pemo::ErrorStatus readEntries(ZuFiler* filer, M& m, const ZuLibVersion& version) {
    for (unsigned r = 0; r < N; ++r) {
        for (unsigned c = 0; c < N; ++c) {
            Pemo::ErrorStatus es = Prim::readDouble(filer, &m(r, c), version);
            if (es != Pemo::kOk)
                return es;
        }
    }
    return Pemo::kOk;
}

} // namespace

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuMatrix2d& value,
                                      const ZuLibVersion& version) {
    return writeEntries<3>(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuMatrix2d& value,
                                     const ZuLibVersion& version) {
    return readEntries<3>(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuMatrix3d& value,
                                      const ZuLibVersion& version) {
    return writeEntries<4>(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuMatrix3d& value,
                                     const ZuLibVersion& version) {
    return readEntries<4>(filer, value, version);
}

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuScale2d& value,
                                      const ZuLibVersion& version) {
    Pemo::ErrorStatus es = Prim::writeDouble(filer, value.sx, version);
    if (es != Pemo::kOk)
        return es;
    return Prim::writeDouble(filer, value.sy, version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuScale2d& value,
                                     const ZuLibVersion& version) {
    Pemo::ErrorStatus es = Prim::readDouble(filer, &value.sx, version);
    if (es != Pemo::kOk)
        return es;
    return Prim::readDouble(filer, &value.sy, version);
}

Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuScale3d& value,
                                      const ZuLibVersion& version) {
    Pemo::ErrorStatus es = Prim::writeDouble(filer, value.sx, version);
    if (es == Pemo::kOk)
        es = Prim::writeDouble(filer, value.sy, version);
    if (es == Pemo::kOk)
        es = Prim::writeDouble(filer, value.sz, version);
    return es;
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuScale3d& value,
                                     const ZuLibVersion& version) {
    Pemo::ErrorStatus es = Prim::readDouble(filer, &value.sx, version);
    if (es == Pemo::kOk)
        es = Prim::readDouble(filer, &value.sy, version);
    if (es == Pemo::kOk)
        es = Prim::readDouble(filer, &value.sz, version);
    return es;
}

// Only the two tolerances are filed; the relative flag and the rest stay the target's own.
Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuTol& value,
                                      const ZuLibVersion& version) {
    Pemo::ErrorStatus es = Prim::writeDouble(filer, value.equalPoint(), version);
    if (es != Pemo::kOk)
        return es;
    return Prim::writeDouble(filer, value.equalVector(), version);
}

Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuTol& value, const ZuLibVersion& version) {
    double t = 0.0;
    Pemo::ErrorStatus es = Prim::readDouble(filer, &t, version);
    if (es != Pemo::kOk)
        return es;
    value.setEqualPoint(t);
    t = 0.0;
    es = Prim::readDouble(filer, &t, version);
    if (es != Pemo::kOk)
        return es;
    value.setEqualVector(t);
    return Pemo::kOk;
}

// An interval is filed from its record: tolerance, the two bound flags, and both stored bounds,
// also those of an unbounded side.
Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const ZuInterval& value,
                                      const ZuLibVersion& version) {
    const ZuImpInterval* imp = ZuImpInterval::impInterval(value);
    if (!imp)
        return Pemo::kInvalidInput; // a wrapper whose record could not be allocated
    Pemo::ErrorStatus es = Prim::writeDouble(filer, imp->tolerance(), version);
    if (es == Pemo::kOk)
        es = Prim::writeBoolean(filer, imp->isBoundedBelow(), version);
    if (es == Pemo::kOk)
        es = Prim::writeBoolean(filer, imp->isBoundedAbove(), version);
    if (es == Pemo::kOk)
        es = Prim::writeDouble(filer, imp->lowerBound(), version);
    if (es == Pemo::kOk)
        es = Prim::writeDouble(filer, imp->upperBound(), version);
    return es;
}

// The tolerance is stored at once; the bounds only after all four further fields were read. Bits
// of the flag word other than the two bound bits stay as they are, and nobody is notified.
Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, ZuInterval& value,
                                     const ZuLibVersion& version) {
    ZuImpInterval* imp = ZuImpInterval::impInterval(value);
    if (!imp)
        return Pemo::kInvalidInput;
    double tol = 0.0;
    Pemo::ErrorStatus es = Prim::readDouble(filer, &tol, version);
    if (es != Pemo::kOk)
        return es;
    imp->setTolerance(tol);
    int below = 0, above = 0;
    double lower = 0.0, upper = 0.0;
    if ((es = Prim::readBoolean(filer, &below, version)) != Pemo::kOk)
        return es;
    if ((es = Prim::readBoolean(filer, &above, version)) != Pemo::kOk)
        return es;
    if ((es = Prim::readDouble(filer, &lower, version)) != Pemo::kOk)
        return es;
    if ((es = Prim::readDouble(filer, &upper, version)) != Pemo::kOk)
        return es;
    // Each form keeps both stored bounds and sets exactly its own bound bits.
    if (below && above) {
        imp->set(lower, upper);
    } else if (below) {
        imp->set(1, upper); // bounded below only, both bounds upper
        imp->setLower(lower);
    } else if (above) {
        imp->set(1, lower); // the lower bound first, then bounded above only
        imp->set(0, upper);
    } else {
        imp->set(); // unbounded, lower = upper = 0
    }
    return Pemo::kOk;
}
