#ifndef NM_STURM_H
#define NM_STURM_H

#include "NmPolynom.h"

// One element of a polynomial's Sturm chain. The node and its polynomial are separate blocks from
// ZuContext::gAllocMem; the polynomial is the element's own copy and has no chain of its own.
class NmSturmNode {
public:
    NmPolynom* polynomial;
    NmSturmNode* next;
};

// The tolerance of the counts that take none: a chain value below it in magnitude is
// negligible.
const double kSturmCountTol = 1e-12;

// Roughly how many leading decimals |a| and |b| share: the decade of the larger less the decade
// of their difference (16 above the larger's decade when they are equal).
double agreeingDigits(double a, double b);

// The degrees up to which certainRootCount answers.
const int kCertainCountDegree = 32;

// The number of distinct real roots of sum p[k] t^k, k = 0 .. d, with p[d] non-zero: the
// variations of the Sturm chain's signs at -inf less those at +inf. Each element of the chain
// carries a bound of its rounding error, and the count stands only when every leading
// coefficient, and every degree, is certain under that bound; otherwise -1, as for a multiple
// root (the chain ends on a common divisor, which rounding cannot tell from a remainder that
// almost vanishes), for d outside 1 .. kCertainCountDegree and for values that overflow. Needs
// no chain attached and no storage.
int certainRootCount(const NmPolynom& p, int d);

#endif
