#include "ZuInterval.h"

namespace {

const int kOwns = 37;
const int kBorrows = -37;

// What a wrapper without an implementation presents: a default interval.
constexpr ZuImpInterval kUnallocated;

// Where an operation writes into a result wrapper: its implementation, or a scratch record when
// the result has none, so that the answer is still computed and nothing is written through null.
ZuImpInterval& target(ZuInterval& w, ZuImpInterval& scratch) {
    ZuImpInterval* imp = ZuImpInterval::impInterval(w);
    return imp ? *imp : scratch;
}

} // namespace

ZuInterval::ZuInterval() : mImp(new ZuImpInterval()), mOwnership(kOwns) {
    if (mImp)
        mImp->setInterval(this);
}

ZuInterval::ZuInterval(double tol) : mImp(new ZuImpInterval(tol)), mOwnership(kOwns) {
    if (mImp)
        mImp->setInterval(this);
}

ZuInterval::ZuInterval(double lower, double upper, double tol)
    : mImp(new ZuImpInterval(lower, upper, tol)), mOwnership(kOwns) {
    if (mImp)
        mImp->setInterval(this);
}

ZuInterval::ZuInterval(int boundedBelow, double bound, double tol)
    : mImp(new ZuImpInterval(boundedBelow, bound, tol)), mOwnership(kOwns) {
    if (mImp)
        mImp->setInterval(this);
}

ZuInterval::ZuInterval(const ZuInterval& src)
    : ZuAllocated(), mImp(new ZuImpInterval(src.imp())), mOwnership(kOwns) {
    if (mImp)
        mImp->setInterval(this);
}

ZuInterval::ZuInterval(ZuImpInterval& imp, int) : mImp(&imp), mOwnership(kBorrows) {
    mImp->setInterval(this);
}

ZuInterval::~ZuInterval() {
    if (mOwnership > 0) {
        delete mImp;
        mImp = nullptr;
        mOwnership = 0;
    }
}

// The new record is made before the old one goes, so the source is read while it is alive. A
// source presenting the record this wrapper owns holds the same values already: the record stays,
// and the source, which borrows it, stays valid. When no block can be had, an owned record takes
// the source's values in place, so the assignment still holds; a borrowed record is never
// written.
ZuInterval& ZuInterval::operator=(const ZuInterval& src) {
    if (this == &src || (mOwnership > 0 && mImp && mImp == src.mImp))
        return *this;
    ZuImpInterval* fresh = new ZuImpInterval(src.imp());
    if (!fresh) {
        if (mImp && mOwnership > 0) {
            *mImp = ZuImpInterval(src.imp());
            mImp->setInterval(this);
        }
        return *this;
    }
    if (mOwnership > 0)
        delete mImp;
    mImp = fresh;
    mOwnership = kOwns;
    return *this;
}

const ZuImpInterval& ZuInterval::imp() const {
    return mImp ? *mImp : kUnallocated;
}

double ZuInterval::lowerBound() const {
    return imp().lowerBound();
}
double ZuInterval::upperBound() const {
    return imp().upperBound();
}
double ZuInterval::element() const {
    return imp().element();
}
void ZuInterval::getBounds(double& lower, double& upper) const {
    imp().getBounds(lower, upper);
}
double ZuInterval::length() const {
    return imp().length();
}
double ZuInterval::tolerance() const {
    return imp().tolerance();
}

ZuInterval& ZuInterval::set(double lower, double upper) {
    if (mImp)
        mImp->set(lower, upper);
    return *this;
}
ZuInterval& ZuInterval::set(int boundedBelow, double bound) {
    if (mImp)
        mImp->set(boundedBelow, bound);
    return *this;
}
ZuInterval& ZuInterval::set() {
    if (mImp)
        mImp->set();
    return *this;
}
ZuInterval& ZuInterval::setUpper(double x) {
    if (mImp)
        mImp->setUpper(x);
    return *this;
}
ZuInterval& ZuInterval::setLower(double x) {
    if (mImp)
        mImp->setLower(x);
    return *this;
}
ZuInterval& ZuInterval::setTolerance(double t) {
    if (mImp)
        mImp->setTolerance(t);
    return *this;
}

// Bounds, tolerance and flags of this interval go into the result, then the other is merged in;
// the merge is formed apart first because the result may be the other interval.
void ZuInterval::getMerge(const ZuInterval& o, ZuInterval& result) const {
    ZuImpInterval merged;
    merged.assignValue(imp());
    merged.merge(o.imp());
    ZuImpInterval scratch;
    target(result, scratch).assignValue(merged);
}

int ZuInterval::subtract(const ZuInterval& o, ZuInterval& first, ZuInterval& second) const {
    ZuImpInterval scratch1, scratch2;
    return imp().subtract(o.imp(), target(first, scratch1), target(second, scratch2));
}

int ZuInterval::intersectWith(const ZuInterval& o, ZuInterval& result) const {
    ZuImpInterval scratch;
    return imp().intersectWith(o.imp(), target(result, scratch));
}

int ZuInterval::isBounded() const {
    return imp().isBounded();
}
int ZuInterval::isBoundedAbove() const {
    return imp().isBoundedAbove();
}
int ZuInterval::isBoundedBelow() const {
    return imp().isBoundedBelow();
}
int ZuInterval::isUnBounded() const {
    return imp().isUnBounded();
}
int ZuInterval::isSingleton() const {
    return imp().isSingleton();
}
int ZuInterval::isDisjoint(const ZuInterval& o) const {
    return imp().isDisjoint(o.imp());
}
int ZuInterval::contains(const ZuInterval& o) const {
    return imp().contains(o.imp());
}
int ZuInterval::isContinuousAtUpper(const ZuInterval& o) const {
    return imp().isContinuousAtUpper(o.imp());
}
int ZuInterval::isOverlapAtUpper(const ZuInterval& o, ZuInterval& overlap) const {
    ZuImpInterval scratch;
    return imp().isOverlapAtUpper(o.imp(), target(overlap, scratch));
}

int ZuInterval::operator==(const ZuInterval& o) const {
    return imp() == o.imp();
}
int ZuInterval::operator!=(const ZuInterval& o) const {
    return imp() != o.imp();
}
int ZuInterval::isEqualAtUpper(const ZuInterval& o) const {
    return imp().isEqualAtUpper(o.imp());
}
int ZuInterval::isEqualAtUpper(double x) const {
    return imp().isEqualAtUpper(x);
}
int ZuInterval::isEqualAtLower(const ZuInterval& o) const {
    return imp().isEqualAtLower(o.imp());
}
int ZuInterval::isEqualAtLower(double x) const {
    return imp().isEqualAtLower(x);
}

int ZuInterval::operator<(double x) const {
    return imp() < x;
}
int ZuInterval::operator<(const ZuInterval& o) const {
    return imp() < o.imp();
}
int ZuInterval::operator<=(double x) const {
    return imp() <= x;
}
int ZuInterval::operator<=(const ZuInterval& o) const {
    return imp() <= o.imp();
}
int ZuInterval::operator>(double x) const {
    return imp() > x;
}
int ZuInterval::operator>(const ZuInterval& o) const {
    return imp() > o.imp();
}
int ZuInterval::operator>=(double x) const {
    return imp() >= x;
}
int ZuInterval::operator>=(const ZuInterval& o) const {
    return imp() >= o.imp();
}
int operator<(double x, const ZuInterval& t) {
    return x < t.imp();
}
int operator<=(double x, const ZuInterval& t) {
    return x <= t.imp();
}
int operator>(double x, const ZuInterval& t) {
    return x > t.imp();
}
int operator>=(double x, const ZuInterval& t) {
    return x >= t.imp();
}

int ZuInterval::isPeriodicallyOn(double period, double& x) const {
    return imp().isPeriodicallyOn(period, x);
}
