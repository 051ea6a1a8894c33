#include "calc/arithmetic.h"

#include <cfloat>
#include <cmath>

#include "worksheet/messenger.h"

namespace karbex {

namespace {

[[noreturn]] void Invalid() { throw CalcError("Invalid floating point operation"); }

// The faults a result of two finite operands can show, and the flush of underflow to zero.
Real Checked(Real r, Real a, Real b) {
  if (std::isnan(r)) Invalid();
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
    throw CalcError("Floating point overflow");
  }
  if (r != 0 && std::fabs(r) < LDBL_MIN) return 0;
  return r;
}

}  // namespace

Real Add(Real a, Real b) { return Checked(a + b, a, b); }

Real Subtract(Real a, Real b) { return Checked(a - b, a, b); }

Real Multiply(Real a, Real b) { return Checked(a * b, a, b); }

Real Divide(Real a, Real b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) Invalid();
    throw CalcError("Floating point division by zero");
  }
  return Checked(a / b, a, b);
}

}  // namespace karbex
