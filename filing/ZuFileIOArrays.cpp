#include "WyArray.h"
#include "ZuFileIO.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "filing/ZuFileArrayFields.h"
#include "filing/ZuFilePrimitives.h"

// Arrays of plain values: the logical, physical and grow lengths as the array holds them, then
// exactly the logical number of elements. Int elements are filed as 32-bit integers.

namespace {

typedef ZuFilePrimitives Prim;

Pemo::ErrorStatus writeElement(ZuFiler* f, const ZuPoint2d& v, const ZuLibVersion& ver) {
    return Prim::writePoint2d(f, v, ver);
}
Pemo::ErrorStatus writeElement(ZuFiler* f, const ZuVector2d& v, const ZuLibVersion& ver) {
    return Prim::writeVector2d(f, v, ver);
}
Pemo::ErrorStatus writeElement(ZuFiler* f, const ZuPoint3d& v, const ZuLibVersion& ver) {
    return Prim::writePoint3d(f, v, ver);
}
Pemo::ErrorStatus writeElement(ZuFiler* f, const ZuVector3d& v, const ZuLibVersion& ver) {
    return Prim::writeVector3d(f, v, ver);
}
Pemo::ErrorStatus writeElement(ZuFiler* f, const double& v, const ZuLibVersion& ver) {
    return Prim::writeDouble(f, v, ver);
}
Pemo::ErrorStatus writeElement(ZuFiler* f, const int& v, const ZuLibVersion& ver) {
    return Prim::writeLong(f, v, ver);
}

Pemo::ErrorStatus readElement(ZuFiler* f, ZuPoint2d& v, const ZuLibVersion& ver) {
    return Prim::readPoint2d(f, &v, ver);
}
Pemo::ErrorStatus readElement(ZuFiler* f, ZuVector2d& v, const ZuLibVersion& ver) {
    return Prim::readVector2d(f, &v, ver);
}
Pemo::ErrorStatus readElement(ZuFiler* f, ZuPoint3d& v, const ZuLibVersion& ver) {
    return Prim::readPoint3d(f, &v, ver);
}
Pemo::ErrorStatus readElement(ZuFiler* f, ZuVector3d& v, const ZuLibVersion& ver) {
    return Prim::readVector3d(f, &v, ver);
}
Pemo::ErrorStatus readElement(ZuFiler* f, double& v, const ZuLibVersion& ver) {
    return Prim::readDouble(f, &v, ver);
}
Pemo::ErrorStatus readElement(ZuFiler* f, int& v, const ZuLibVersion& ver) {
    std::int32_t x = 0;
    Pemo::ErrorStatus es = Prim::readLong(f, &x, ver);
    if (es == Pemo::kOk)
        v = x;
    return es;
}

template <class T>
Pemo::ErrorStatus writeArray(ZuFiler* filer, const WyArray<T>& a, const ZuLibVersion& version) {
    Pemo::ErrorStatus es =
        zuiWriteLengths(filer, a.logicalLength(), a.physicalLength(), a.growLength(), version);
    for (int i = 0; es == Pemo::kOk && i < a.logicalLength(); ++i)
        es = writeElement(filer, a[i], version);
    return es;
}

// The lengths are applied only once all three were read and found sound: a stream that asks for
// a negative length, a logical length above the physical one or an impossible buffer fails and
// leaves the array as it was. Existing elements are overwritten or dropped, never cleared first;
// each element is stored only after its own read succeeded.
template <class T>
Pemo::ErrorStatus readArray(ZuFiler* filer, WyArray<T>& a, const ZuLibVersion& version) {
    ZuFiledLengths lengths;
    Pemo::ErrorStatus es = zuiReadLengths(filer, lengths, version);
    if (es != Pemo::kOk)
        return es;
    if (!lengths.fitElementsOf(sizeof(T)))
        return Pemo::kInvalidInput;
    if ((es = zuiApplyLengths(a, lengths)) != Pemo::kOk)
        return es;
    for (int i = 0; i < lengths.logical; ++i) {
        T element = T();
        if ((es = readElement(filer, element, version)) != Pemo::kOk)
            return es;
        a[i] = element;
    }
    return Pemo::kOk;
}

} // namespace

#define ZU_FILE_ARRAY(T)                                                                           \
    Pemo::ErrorStatus ZuFileIO::outFields(ZuFiler* filer, const WyArray<T>& value,                 \
                                          const ZuLibVersion& version) {                           \
        return writeArray(filer, value, version);                                                  \
    }                                                                                              \
    Pemo::ErrorStatus ZuFileIO::inFields(ZuFiler* filer, WyArray<T>& value,                        \
                                         const ZuLibVersion& version) {                            \
        return readArray(filer, value, version);                                                   \
    }

ZU_FILE_ARRAY(ZuPoint2d)
ZU_FILE_ARRAY(ZuVector2d)
ZU_FILE_ARRAY(ZuPoint3d)
ZU_FILE_ARRAY(ZuVector3d)
ZU_FILE_ARRAY(double)
ZU_FILE_ARRAY(int)

#undef ZU_FILE_ARRAY
