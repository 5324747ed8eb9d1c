#ifndef NM_DIR_CONE_H
#define NM_DIR_CONE_H

#include "NmMatrix.h"
#include "NmVector.h"
#include "ZuAllocated.h"

class NmPointList;

// A set of directions around axis, widened by up to two half-width vectors s_i: it spans what
// axis - s_i and axis + s_i span with non-negative weights, or the axis direction alone when k is
// 0. A cleared cone (empty axis) stands for all directions, and every query treats it so: it
// contains any direction, is disjoint from none and opens by pi.
//
// A question the cone cannot settle (the simplex gives up, data not finite, a tolerance that is
// negative or not a number, an allocation refused) gets that same cautious answer, or the cone
// is cleared. Intersection takes disjoint cones as proof that two pieces cross at most once, so
// no answer may claim more than is known.
class NmDirCone : public ZuAllocated {
public:
    NmDirCone();
    NmDirCone(const NmDirCone& other);
    ~NmDirCone() = default;
    NmDirCone& operator=(const NmDirCone& other);

    int dim() const { return axis.dim(); }
    int isCleared() const { return axis.dim() == 0; }
    int halfWidthCount() const { return k; }
    const NmVector& axisVector() const { return axis; }
    const NmVector& halfWidth(int i) const { return s[i]; }

    void clear();
    void setAxis(int n, const double* a);
    void set(int n, const double* a, int count, const double* const* halfWidths);
    double angle() const;
    int contains(const double* v, double tol) const;
    int containsLine(const double* v, double tol) const;
    NmDirCone negated() const;
    int isDisjoint(const NmDirCone& other, double tol) const;
    int isLineDisjoint(const NmDirCone& other, double tol) const;
    // Cone around the tangents (coordinates n..2n-1) of the samples first..last: 1 when every
    // tangent points to the side of the first, 0 when some had to be reversed (the cone then
    // bounds their lines) or when no cone could be fitted (cleared). The half-widths are a
    // little wider than the tangents' spread, so that contains() finds every tangent inside,
    // and in 3D neither is below a twentieth of the other.
    int fit(NmPointList& samples, int n, int first, int last);
    void transformBy(const NmMatrix& M);

private:
    // The generators axis - s_i, axis + s_i into g (2k vectors); false when refused.
    bool generators(NmVector* g) const;
    // Refits the cone around the images of its generators under M (fewer rows than dim).
    void refitProjected(const NmMatrix& M);

    NmVector axis;
    int k;
    NmVector s[2];
};

#endif
