// Checked extended-precision arithmetic. Every calculation computes through these so that a
// zero divisor or an overflow stops it with the processor's fault message, and a result too
// small for a normal long double counts as 0.
#pragma once

#include "worksheet/number_text.h"

namespace karbex {

Real Add(Real a, Real b);
Real Subtract(Real a, Real b);
Real Multiply(Real a, Real b);
Real Divide(Real a, Real b);

}  // namespace karbex
