#ifndef NM_TRIG_POLY_ANGLE_H
#define NM_TRIG_POLY_ANGLE_H

// The half turn the trigonometric solver adds wherever it needs one: pi to eleven decimals.
const double kTrigHalfTurn = 3.14159265359;

// The angle t in (-3 pi / 4, 5 pi / 4] with cos t = c and sin t = s, taken from acos or asin,
// whichever is better conditioned for the pair.
double angleFromCosSin(double c, double s);

#endif
