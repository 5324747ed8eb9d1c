#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "NmTrigPoly.h"
#include "numeric/NmTrigPolyAngle.h"
#include "support/CountingHooks.h"
#include "support/NumericHelpers.h"

using zutest::kNaN;
using zutest::kPi;

namespace {

// a cos t + b sin t + c, the chord of the unit circle through the points at angles t1 and t2:
// cos(t - (t1 + t2) / 2) - cos((t1 - t2) / 2) vanishes exactly there.
struct Chord {
    double a, b, c;
};

Chord chord(double t1, double t2) {
    const double mid = (t1 + t2) / 2, half = (t1 - t2) / 2;
    return {std::cos(mid), std::sin(mid), -std::cos(half)};
}

// A line that misses the circle: cos(t - phi) - k with k > 1.
Chord miss(double phi, double k) {
    return {std::cos(phi), std::sin(phi), -k};
}

// lambda * L1 L2 + kappa (cos^2 + sin^2 - 1): the conic through the chords' points. The circle
// term vanishes on the circle, so it changes the coefficients but not the roots.
NmTrigPoly product(const Chord& l1, const Chord& l2, double lambda = 1.0, double kappa = 0.0) {
    NmTrigPoly p;
    p.A = lambda * l1.a * l2.a + kappa;
    p.B = lambda * (l1.a * l2.b + l2.a * l1.b);
    p.C = lambda * l1.b * l2.b + kappa;
    p.D = lambda * (l1.a * l2.c + l2.a * l1.c);
    p.E = lambda * (l1.b * l2.c + l2.b * l1.c);
    p.F = lambda * l1.c * l2.c - kappa;
    return p;
}

NmTrigPoly sum(const NmTrigPoly& p, const NmTrigPoly& q) {
    return NmTrigPoly(p.A + q.A, p.B + q.B, p.C + q.C, p.D + q.D, p.E + q.E, p.F + q.F);
}

double angleGap(double x, double y) {
    return std::fabs(std::remainder(x - y, 2 * kPi));
}

// Every expected angle is found once, and nothing else is (angles compared modulo a turn).
void checkRoots(const NmTrigPoly& p, const NmVector& roots, const std::vector<double>& expected,
                double tol) {
    ASSERT_EQ(roots.dim(), static_cast<int>(expected.size()))
        << "A..F " << p.A << " " << p.B << " " << p.C << " " << p.D << " " << p.E << " " << p.F;
    std::vector<bool> used(expected.size(), false);
    for (int i = 0; i < roots.dim(); ++i) {
        int match = -1;
        for (size_t j = 0; j < expected.size(); ++j)
            if (!used[j] && angleGap(roots[i], expected[j]) <= tol)
                match = static_cast<int>(j);
        ASSERT_GE(match, 0) << "extra root " << roots[i];
        used[match] = true;
        EXPECT_NEAR(p.value(roots[i]), 0.0, 1e-12);
    }
}

void expectRoots(const NmTrigPoly& p, const std::vector<double>& expected, double tol = 1e-11) {
    NmVector roots;
    p.solve(roots);
    checkRoots(p, roots, expected, tol);
}

void expectExactly(const NmVector& roots, std::vector<double> want, double tol) {
    ASSERT_EQ(roots.dim(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(roots[static_cast<int>(i)], want[i], tol) << "root " << i;
}

} // namespace

TEST(NmTrigPolyTest, ConstructionAndAssignment) {
    NmTrigPoly zero;
    EXPECT_EQ(zero.A, 0.0);
    EXPECT_EQ(zero.F, 0.0);
    EXPECT_EQ(zero.tol, 1e-12);
    NmTrigPoly lin(1, 2, 3, 1e-9);
    EXPECT_EQ(lin.A, 0.0);
    EXPECT_EQ(lin.C, 0.0);
    EXPECT_EQ(lin.D, 1.0);
    EXPECT_EQ(lin.F, 3.0);
    EXPECT_EQ(lin.tol, 1e-9);
    NmTrigPoly full(1, 2, 3, 4, 5, 6, 1e-6);
    zero = full;
    EXPECT_EQ(zero.B, 2.0);
    EXPECT_EQ(zero.E, 5.0);
    EXPECT_EQ(zero.tol, 1e-6);
}

TEST(NmTrigPolyTest, ValueAndDerivative) {
    const NmTrigPoly p(1, 2, 3, 4, 5, 6, 1e-7);
    NmTrigPoly d;
    p.derivative(d);
    EXPECT_EQ(d.A, 2.0);
    EXPECT_EQ(d.B, 4.0);
    EXPECT_EQ(d.C, -2.0);
    EXPECT_EQ(d.D, 5.0);
    EXPECT_EQ(d.E, -4.0);
    EXPECT_EQ(d.F, 0.0);
    EXPECT_EQ(d.tol, 1e-12); // the target's own tolerance stays
    NmTrigPoly self = p;
    self.derivative(self);
    EXPECT_EQ(self.B, 4.0);
    EXPECT_EQ(self.tol, 1e-7);

    for (double t : {-2.7, -0.4, 0.0, 1.1, 3.0, 7.5}) {
        const double c = std::cos(t), s = std::sin(t);
        const double v = c * c + 2 * s * c + 3 * s * s + 4 * c + 5 * s + 6;
        EXPECT_NEAR(p.value(t), v, 1e-13);
        EXPECT_NEAR(p(t), v, 1e-13);
        double a, b;
        p.value(t, a, b);
        EXPECT_NEAR(a, v, 1e-13);
        // Against a central difference, and against the derivative as a polynomial.
        const double h = 1e-6;
        EXPECT_NEAR(b, (p.value(t + h) - p.value(t - h)) / (2 * h), 1e-8);
        EXPECT_NEAR(b, d.value(t), 1e-13);
    }
    // sin t cos t has derivative cos 2t.
    const NmTrigPoly sc(0, 1, 0, 0, 0, 0);
    for (double t : {-1.0, 0.3, 2.0}) {
        double v, dv;
        sc.value(t, v, dv);
        EXPECT_NEAR(v, 0.5 * std::sin(2 * t), 1e-15);
        EXPECT_NEAR(dv, std::cos(2 * t), 1e-15);
    }
}

TEST(NmTrigPolyTest, AngleFromCosSin) {
    for (double t = -2.3; t < 3.9; t += 0.05) {
        const double a = angleFromCosSin(std::cos(t), std::sin(t));
        EXPECT_LT(angleGap(a, t), 1e-12) << t;
        EXPECT_GT(a, -3 * kPi / 4 - 1e-12);
        EXPECT_LE(a, 5 * kPi / 4 + 1e-12);
    }
    EXPECT_EQ(angleFromCosSin(-1, 0), kTrigHalfTurn);
    EXPECT_EQ(kTrigHalfTurn, 3.14159265359);
}

TEST(NmTrigPolyTest, ClosedFormDoubleAngleAndHalfAngleCases) {
    NmVector roots;
    NmTrigPoly(1, 0, -0.5).solve(roots);
    expectExactly(roots, {kPi / 3, -kPi / 3}, 4e-16);
    NmTrigPoly(1, 0, 1).solve(roots);
    expectExactly(roots, {3.14159265359}, 0.0);
    NmTrigPoly(1, 0, -2).solve(roots);
    EXPECT_EQ(roots.dim(), 0);
    NmTrigPoly(0, 1, 0, 0, 0, 0).solve(roots);
    expectExactly(roots, {kPi / 2, 0, kPi / 2 + 3.14159265359, 3.14159265359}, 4e-16);
    NmTrigPoly(1, 0, 0, 1, 0, 0).solve(roots);
    expectExactly(roots, {3.14159265359, -kPi / 2, kPi / 2}, 4e-16);
    EXPECT_EQ(roots[0], 3.14159265359);
    // (cos t - 1/2)(sin t - 1/2)
    expectRoots(NmTrigPoly(0, 1, 0, -0.5, -0.5, 0.25), {-kPi / 3, kPi / 6, kPi / 3, 5 * kPi / 6});

    NmVector c, s;
    NmTrigPoly(0, 1, 0, -0.5, -0.5, 0.25).solve(c, s);
    NmTrigPoly(0, 1, 0, -0.5, -0.5, 0.25).solve(roots);
    ASSERT_EQ(c.dim(), 4);
    ASSERT_EQ(s.dim(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[i], std::cos(roots[i]));
        EXPECT_EQ(s[i], std::sin(roots[i]));
    }
}

TEST(NmTrigPolyTest, EquationsBuiltFromChosenAngles) {
    struct Case {
        std::vector<double> angles; // two chords: angles[0..1] and angles[2..3]
        double lambda, kappa;
    };
    const Case general[] = {
        {{0.3, 1.7, 2.9, -2.2}, 1.0, 0.0},
        {{0.3, 1.7, 2.9, -2.2}, -2.5, 0.7},
        {{-3.0, -1.0, 0.5, 2.0}, 1.0, 3.0},
        {{-0.1, 0.1, 1.4, 1.6}, 4.0, -0.2}, // two close pairs
        {{kPi, 0.4, 1.9, -1.1}, 1.0, 0.0},  // a root where tan(t / 2) is infinite
        {{kPi, 0.4, 1.9, -1.1}, 0.5, 1.5},
        {{0.0, 2.0, -2.0, 0.9}, 1e-3, 0.0},    // small coefficients, still above the tolerance
        {{0.05, 3.0, -3.0, -0.05}, 1e4, -2e3}, // large coefficients
    };
    for (const Case& c : general) {
        const NmTrigPoly p = product(chord(c.angles[0], c.angles[1]),
                                     chord(c.angles[2], c.angles[3]), c.lambda, c.kappa);
        expectRoots(p, c.angles);
    }

    // The pencil of two conics through the same four points has those four roots too.
    const double t[] = {-2.6, -0.7, 1.2, 2.4};
    const NmTrigPoly pencil = sum(product(chord(t[0], t[1]), chord(t[2], t[3]), 1.5),
                                  product(chord(t[0], t[2]), chord(t[1], t[3]), -0.8, 0.3));
    expectRoots(pencil, {t[0], t[1], t[2], t[3]});

    // Fewer real roots: a chord times a line that misses the circle, and two such lines.
    expectRoots(product(chord(-1.2, 2.2), miss(0.7, 1.8)), {-1.2, 2.2});
    expectRoots(product(chord(0.6, 2.5), miss(-2.0, 1.1), 2.0, 1.0), {0.6, 2.5});
    expectRoots(product(miss(0.0, 1.5), miss(1.0, 2.0)), {});

    // The linear case: one chord alone, and a tangent line.
    for (const auto& pair : {std::vector<double>{0.2, 2.8}, std::vector<double>{-2.9, 1.0}}) {
        const Chord l = chord(pair[0], pair[1]);
        expectRoots(NmTrigPoly(l.a, l.b, l.c), pair, 1e-15);
    }
    expectRoots(NmTrigPoly(std::cos(1.3), std::sin(1.3), -1.0), {1.3}, 1e-15);

    // Only squares and the product: the expression has period pi and is linear in u = 2 t,
    // B sin u + (A - C) cos u + (A + C + 2F) = 0, so each root u built here as a chord gives
    // the angles u / 2 and u / 2 + pi.
    for (const auto& u : {std::vector<double>{0.8, -2.1}, std::vector<double>{2.5, 3.5}}) {
        const Chord l = chord(u[0], u[1]);
        const double C = 0.75, A = C + l.a, B = l.b, F = (l.c - A - C) / 2;
        expectRoots(NmTrigPoly(A, B, C, 0, 0, F),
                    {u[0] / 2, u[1] / 2, u[0] / 2 + kPi, u[1] / 2 + kPi});
    }
}

TEST(NmTrigPolyTest, ManyChosenAngleSets) {
    // Pseudo-random quadruples of angles apart from one another and from a half turn.
    uint64_t state = 12345;
    auto next = [&state]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    int built = 0;
    while (built < 200) {
        double a[4];
        for (double& x : a)
            x = -kPi + 2 * kPi * next();
        bool apart = true;
        for (int i = 0; i < 4; ++i) {
            apart = apart && angleGap(a[i], kPi) > 0.05;
            for (int j = 0; j < i; ++j)
                apart = apart && angleGap(a[i], a[j]) > 0.05;
        }
        if (!apart)
            continue;
        ++built;
        const double lambda = 0.2 + 3 * next(), kappa = -1 + 2 * next();
        SCOPED_TRACE(built);
        expectRoots(product(chord(a[0], a[1]), chord(a[2], a[3]), lambda, kappa),
                    {a[0], a[1], a[2], a[3]}, 1e-10);
    }
}

TEST(NmTrigPolyTest, DoubleRootsAndTangency) {
    // (1 - cos t)(cos t + 1/2): a double root at 0, inside a run of angles where 1 - cos t is
    // exactly 0, and simple roots at +-2 pi / 3.
    const NmTrigPoly p(-1, 0, 0, 0.5, 0, 0.5);
    NmVector roots;
    p.solve(roots);
    ASSERT_GE(roots.dim(), 3);
    int atZero = 0, atThird = 0;
    for (int i = 0; i < roots.dim(); ++i) {
        EXPECT_LT(std::fabs(p.value(roots[i])), 1e-15);
        if (angleGap(roots[i], 0) < 2e-8)
            ++atZero;
        else if (angleGap(roots[i], 2 * kPi / 3) < 1e-12 ||
                 angleGap(roots[i], -2 * kPi / 3) < 1e-12)
            ++atThird;
        else
            ADD_FAILURE() << "extra root " << roots[i];
    }
    EXPECT_GE(atZero, 1);
    EXPECT_EQ(atThird, 2);

    // A tangent line times a secant: the secant's points are found. The tangent point is a
    // double root of the quartic; once the simple roots are divided out, rounding leaves a
    // nearly double pair whose residual is far above the search's fixed 1e-24, so it may be
    // missed, but nothing else is reported.
    const Chord tangent = {std::cos(0.9), std::sin(0.9), -1.0};
    const NmTrigPoly q = product(tangent, chord(-2.0, 2.3), 1.0, 0.4);
    q.solve(roots);
    bool sawA = false, sawB = false;
    for (int i = 0; i < roots.dim(); ++i) {
        sawA = sawA || angleGap(roots[i], -2.0) < 1e-12;
        sawB = sawB || angleGap(roots[i], 2.3) < 1e-12;
        EXPECT_TRUE(angleGap(roots[i], 0.9) < 1e-7 || angleGap(roots[i], -2.0) < 1e-12 ||
                    angleGap(roots[i], 2.3) < 1e-12)
            << "extra root " << roots[i];
    }
    EXPECT_TRUE(sawA && sawB);
}

TEST(NmTrigPolyTest, DegenerateEquationsGiveDefinedAnswers) {
    NmVector roots(3, 7.0);
    NmTrigPoly().solve(roots); // identically zero: no isolated root
    EXPECT_EQ(roots.dim(), 0);
    NmTrigPoly(1, 0, 1, 0, 0, -1).solve(roots); // cos^2 + sin^2 - 1 vanishes everywhere too
    EXPECT_EQ(roots.dim(), 0);
    NmTrigPoly(1, 0, 1, 0, 0, 2).solve(roots); // the constant 3
    EXPECT_EQ(roots.dim(), 0);
    NmTrigPoly(0, 0, 5).solve(roots); // the constant 5
    EXPECT_EQ(roots.dim(), 0);
    for (int k = 0; k < 6; ++k) {
        NmTrigPoly p(1, 0.5, -0.3, 0.2, 0.7, -0.4);
        double* field[] = {&p.A, &p.B, &p.C, &p.D, &p.E, &p.F};
        *field[k] = kNaN;
        p.solve(roots);
        EXPECT_EQ(roots.dim(), 0) << "NaN in coefficient " << k;
        *field[k] = std::numeric_limits<double>::infinity();
        p.solve(roots);
        EXPECT_EQ(roots.dim(), 0) << "infinity in coefficient " << k;
    }
    // Huge and tiny coefficients of the linear case keep their phase.
    NmTrigPoly(1e200, 0, -0.5e200).solve(roots);
    expectExactly(roots, {kPi / 3, -kPi / 3}, 1e-15);
    NmTrigPoly(1e-200, 0, -0.5e-200, 0).solve(roots);
    expectExactly(roots, {kPi / 3, -kPi / 3}, 1e-15);
    // A NaN or zero tolerance gives some answer and every answer is a root.
    for (double tol : {kNaN, 0.0}) {
        NmTrigPoly p = product(chord(0.3, 1.7), chord(2.9, -2.2));
        p.tol = tol;
        p.solve(roots);
        for (int i = 0; i < roots.dim(); ++i)
            EXPECT_NEAR(p.value(roots[i]), 0.0, 1e-12);
    }
}

TEST(NmTrigPolyTest, AllocationFailureGivesNoRootsOrAllRoots) {
    const NmTrigPoly p = product(chord(0.3, 1.7), chord(2.9, -2.2), -2.5, 0.7);
    EXPECT_GT(zutest::forEachAllocationFailure([&] {
                  NmVector roots;
                  p.solve(roots);
                  if (roots.dim() != 0)
                      checkRoots(p, roots, {0.3, 1.7, 2.9, -2.2}, 1e-11);
                  NmVector c, s;
                  p.solve(c, s);
                  EXPECT_EQ(c.dim(), s.dim());
                  EXPECT_TRUE(c.dim() == 0 || c.dim() == 4);
              }),
              0);
}
