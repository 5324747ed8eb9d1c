#ifndef ZU_FILING_ZUFILEARRAYFIELDS_H
#define ZU_FILING_ZUFILEARRAYFIELDS_H

#include <cstdint>
#include <type_traits>

#include "Pemo.h"
#include "filing/ZuFilePrimitives.h"

class ZuFiler;
class ZuLibVersion;

// The lengths of an array as a stream gives them, and whether an array of elements of a given
// size may take them: 0 <= logical <= physical, and neither the buffer nor one growth step larger
// than the format's home platform could hold in one block (under 2 GiB). A grow length of 0 or
// less is kept: the array still grows by at least one slot.
struct ZuFiledLengths {
    std::int32_t logical;
    std::int32_t physical;
    std::int32_t grow;

    bool fitElementsOf(std::size_t elementSize) const;
};

// The logical, physical and grow lengths as three longs.
Pemo::ErrorStatus zuiWriteLengths(ZuFiler* filer, int logical, int physical, int grow,
                                  const ZuLibVersion& version);
// Reads the three lengths; each read may fail, leaving the rest unread.
Pemo::ErrorStatus zuiReadLengths(ZuFiler* filer, ZuFiledLengths& lengths,
                                 const ZuLibVersion& version);

// Applies checked lengths to an array (a WyArray or a knot vector): a buffer of exactly the
// physical length (allocated before the old one goes), the logical length and the grow length.
// The elements below both the old and the new logical length stay; slots the array gains are
// zeroed, so that a read that fails later leaves no undefined element behind. On a failed
// allocation the array is as it was.
template <class A> Pemo::ErrorStatus zuiApplyLengths(A& array, const ZuFiledLengths& lengths) {
    const int kept =
        array.logicalLength() < lengths.logical ? array.logicalLength() : lengths.logical;
    if (array.physicalLength() != lengths.physical) {
        array.setPhysicalLength(lengths.physical);
        if (array.physicalLength() != lengths.physical)
            return Pemo::kOutOfMemory;
    }
    array.setLogicalLength(lengths.logical); // within the buffer: no growth
    array.setGrowLength(lengths.grow);
    for (int i = kept; i < lengths.logical; ++i)
        array[i] = typename std::remove_reference<decltype(array[i])>::type();
    return Pemo::kOk;
}

#endif
