#ifndef ZU_GAUSS_DATA_H
#define ZU_GAUSS_DATA_H

// State of one adaptive Gauss integral, created by NmFunc::quadra on its stack and passed through
// the recursion of its nodes.
struct ZuGaussData {
    int depth;             // current recursion depth; 0 before the first node
    int depthLimit;        // a node subdivides only below this depth: 31, then 7 once over budget
    int evaluations;       // function evaluations so far, 8 per node
    int budget;            // evaluations allowed before the depth limit tightens; doubles
    long long pieces;      // 2^depth, up to 2^31 at the depth limit
    double tol;            // relative tolerance of the integral
    double errorSum;       // sum of the absolute corrections of accepted nodes
    double lastError;      // absolute correction of the node evaluated last
    double failX;          // left end of the node refused (or where the budget ran out)
    double length;         // b - a of the whole integral
    double correctionSum;  // sum of the corrections of accepted nodes
    double estimate;       // running estimate of the integral: the sum of (fine - coarse)
    double lastCorrection; // correction of the node evaluated last
    int failed;            // set once a node was refused
    double magnitude;      // running estimate of the integral of |f|, the scale of the floor
};

#endif
