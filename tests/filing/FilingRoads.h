#ifndef ZU_TEST_FILING_ROADS_H
#define ZU_TEST_FILING_ROADS_H

// The three roads into the field writers and readers: a ZuFiler with a real library version, the
// host's DWG filer with its sentinel, and the host's DXF filer with its sentinel.

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MemoryFilers.h"
#include "ZuDwgIO.h"
#include "ZuDxfIO.h"
#include "ZuLibVersion.h"

namespace zutest {

enum class RoadKind { Generic, Dwg, Dxf };

class Road {
public:
    explicit Road(RoadKind k) : kind(k) {}
    RoadKind kind;
    MemoryZuFiler generic;
    MemoryDwgFiler dwg;
    MemoryDxfFiler dxf;

    const char* name() const {
        return kind == RoadKind::Generic ? "generic" : kind == RoadKind::Dwg ? "dwg" : "dxf";
    }
    ZuFiler* filer() {
        switch (kind) {
        case RoadKind::Dwg:
            return dwg.asZuFiler();
        case RoadKind::Dxf:
            return dxf.asZuFiler();
        default:
            return &generic;
        }
    }
    const ZuLibVersion& version() const {
        static const ZuLibVersion real(2, 1, 0, 3);
        return kind == RoadKind::Dwg   ? ZuDwgIO::ZuDwgIOVersion
               : kind == RoadKind::Dxf ? ZuDxfIO::ZuDxfIOVersion
                                       : real;
    }
    Tape& tape() {
        switch (kind) {
        case RoadKind::Dwg:
            return dwg.tape();
        case RoadKind::Dxf:
            return dxf;
        default:
            return generic;
        }
    }
    // The kinds of the fields on the tape, in order.
    std::vector<Kind> kinds() {
        std::vector<Kind> k;
        for (const Field& f : tape().fields)
            k.push_back(f.kind);
        return k;
    }
};

inline std::vector<RoadKind> allRoads() {
    return {RoadKind::Generic, RoadKind::Dwg, RoadKind::Dxf};
}

// The DXF group code the filing format gives each kind of field.
inline int dxfGroupOf(Kind k) {
    switch (k) {
    case Kind::Flag:
    case Kind::Bool:
        return 70;
    case Kind::Long:
        return 90;
    case Kind::Double:
        return 40;
    default:
        return 10;
    }
}

// Doubles compared bit for bit: filing must give every value back exactly.
inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A kind repeated n times.
inline std::vector<Kind> repeat(Kind k, int n) {
    return std::vector<Kind>(n, k);
}
inline std::vector<Kind> operator+(std::vector<Kind> a, const std::vector<Kind>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace zutest

#endif
