// The knot vector's editing by index as a release build runs it: this program compiles
// ZuKnotVector.cpp without assertions (the rest of the library comes from the debug objects),
// so that an index outside the knots shows what it does there: nothing. The debug build's
// assertions on the same calls are tested with the other knot vector tests.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ZuKnotVector.h"
#include "support/CountingHooks.h"

#ifndef NDEBUG
#error "this program tests the editing compiled without assertions"
#endif

namespace {

std::vector<double> knotsOf(const ZuKnotVector& kv) {
    return std::vector<double>(kv.asArrayPtr(), kv.asArrayPtr() + kv.length());
}

ZuKnotVector vectorOf(std::vector<double> knots) {
    return ZuKnotVector(static_cast<int>(knots.size()), knots.data(), 1e-9);
}

} // namespace

TEST(ZuKnotVectorRelease, IndicesOutsideTheKnotsChangeNothing) {
    const std::vector<double> knots = {0, 0, 1, 2, 2};
    const struct {
        const char* name;
        std::function<void(ZuKnotVector&)> edit;
    } edits[] = {
        {"insertAt(-5)", [](ZuKnotVector& k) { k.insertAt(-5, 7.0, 1); }},
        {"insertAt(-1) many", [](ZuKnotVector& k) { k.insertAt(-1, 7.0, 100); }},
        {"insertAt(99)", [](ZuKnotVector& k) { k.insertAt(99, 7.0, 1); }},
        {"insertAt(length + 1)", [](ZuKnotVector& k) { k.insertAt(6, 7.0, 3); }},
        {"insertAt(INT_MIN)", [](ZuKnotVector& k) { k.insertAt(INT_MIN, 7.0, 1); }},
        {"removeAt(-1)", [](ZuKnotVector& k) { k.removeAt(-1); }},
        {"removeAt(length)", [](ZuKnotVector& k) { k.removeAt(5); }},
        {"removeAt(1000)", [](ZuKnotVector& k) { k.removeAt(1000); }},
        {"removeSubVector(-2, 2)", [](ZuKnotVector& k) { k.removeSubVector(-2, 2); }},
        {"removeSubVector(1, 50)", [](ZuKnotVector& k) { k.removeSubVector(1, 50); }},
        {"removeSubVector(3, 1)", [](ZuKnotVector& k) { k.removeSubVector(3, 1); }},
        {"removeSubVector(7, 6)", [](ZuKnotVector& k) { k.removeSubVector(7, 6); }},
        {"removeSubVector(INT_MAX, INT_MAX)",
         [](ZuKnotVector& k) { k.removeSubVector(INT_MAX, INT_MAX); }},
    };
    for (const auto& e : edits) {
        zutest::CountingHooks hooks;
        ZuKnotVector k = vectorOf(knots);
        const int physical = k.physicalLength();
        e.edit(k);
        EXPECT_EQ(knotsOf(k), knots) << e.name;
        EXPECT_EQ(k.physicalLength(), physical) << e.name;
    }
    // An empty vector has no knot to remove.
    ZuKnotVector empty;
    empty.removeAt(0);
    empty.removeSubVector(0, 0);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ZuKnotVectorRelease, IndicesWithinTheKnotsStillEdit) {
    ZuKnotVector k = vectorOf({0, 1, 2});
    k.insertAt(3, 5.0, 2).insertAt(0, -1.0, 1);
    EXPECT_EQ(knotsOf(k), (std::vector<double>{-1, 0, 1, 2, 5, 5}));
    k.removeAt(5).removeSubVector(0, 1).removeSubVector(4, 3);
    EXPECT_EQ(knotsOf(k), (std::vector<double>{1, 2, 5}));
}
