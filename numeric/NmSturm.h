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

#endif
