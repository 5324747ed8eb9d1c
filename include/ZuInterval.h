#ifndef ZU_INTERVAL_H
#define ZU_INTERVAL_H

#include "ZuAllocated.h"
#include "ZuExport.h"
#include "ZuImpInterval.h"

class ZuInterval;

// Comparisons of a number with an interval (the number on the left).
ZU_EXPORT int operator<(double x, const ZuInterval& t);
ZU_EXPORT int operator<=(double x, const ZuInterval& t);
ZU_EXPORT int operator>(double x, const ZuInterval& t);
ZU_EXPORT int operator>=(double x, const ZuInterval& t);

// The public parameter interval: a wrapper over a ZuImpInterval that it either owns (word +37,
// made by its constructors and its assignment) or borrows from the object that embeds the record
// (word -37). Only the sign of the word is tested. A wrapper whose implementation could not be
// allocated answers as a default interval and ignores its setters; nothing is written through
// the missing block.
class ZU_EXPORT ZuInterval : public ZuAllocated {
public:
    ZuInterval();
    explicit ZuInterval(double tol);
    ZuInterval(double lower, double upper, double tol = 1e-12);
    ZuInterval(int boundedBelow, double bound, double tol = 1e-12);
    ZuInterval(const ZuInterval& src);
    ZuInterval(ZuImpInterval& imp, int);
    ~ZuInterval();
    ZuInterval& operator=(const ZuInterval& src);

    double lowerBound() const;
    double upperBound() const;
    double element() const;
    void getBounds(double& lower, double& upper) const;
    double length() const;
    double tolerance() const;

    ZuInterval& set(double lower, double upper);
    ZuInterval& set(int boundedBelow, double bound);
    ZuInterval& set();
    ZuInterval& setUpper(double x);
    ZuInterval& setLower(double x);
    ZuInterval& setTolerance(double t);

    void getMerge(const ZuInterval& o, ZuInterval& result) const;
    int subtract(const ZuInterval& o, ZuInterval& first, ZuInterval& second) const;
    int intersectWith(const ZuInterval& o, ZuInterval& result) const;

    int isBounded() const;
    int isBoundedAbove() const;
    int isBoundedBelow() const;
    int isUnBounded() const;
    int isSingleton() const;
    int isDisjoint(const ZuInterval& o) const;
    // Inline, as the record's own test is: hosts call it in their inner loops. A wrapper without
    // a record answers as the default interval, which is unbounded.
    int contains(double x) const { return mImp ? mImp->contains(x) : 1; }
    int contains(const ZuInterval& o) const;
    int isContinuousAtUpper(const ZuInterval& o) const;
    int isOverlapAtUpper(const ZuInterval& o, ZuInterval& overlap) const;

    int operator==(const ZuInterval& o) const;
    int operator!=(const ZuInterval& o) const;
    int isEqualAtUpper(const ZuInterval& o) const;
    int isEqualAtUpper(double x) const;
    int isEqualAtLower(const ZuInterval& o) const;
    int isEqualAtLower(double x) const;

    int operator<(double x) const;
    int operator<(const ZuInterval& o) const;
    int operator<=(double x) const;
    int operator<=(const ZuInterval& o) const;
    int operator>(double x) const;
    int operator>(const ZuInterval& o) const;
    int operator>=(double x) const;
    int operator>=(const ZuInterval& o) const;
    friend int operator<(double x, const ZuInterval& t);
    friend int operator<=(double x, const ZuInterval& t);
    friend int operator>(double x, const ZuInterval& t);
    friend int operator>=(double x, const ZuInterval& t);

    int isPeriodicallyOn(double period, double& x) const;

private:
    friend class ZuImpInterval;

    const ZuImpInterval& imp() const;

    ZuImpInterval* mImp;
    int mOwnership; // +37 owns the implementation, -37 borrows it
};

// A slot of an interval array is usable only when its implementation exists; the array checks
// this for the slots and temporaries it creates.
inline bool zuiIsSoundArrayElement(const ZuInterval& v) {
    return ZuImpInterval::impInterval(v) != nullptr;
}

#endif
