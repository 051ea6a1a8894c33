#include "calc/arithmetic.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "worksheet/messenger.h"

namespace karbex {

namespace {

[[noreturn]] void Invalid() { throw CalcError("Invalid floating point operation"); }

// The faults a result of two finite operands can show, and the flush of underflow to zero.
Real Checked(Real r, Real a, Real b) {
  // A normal result has a biased exponent neither all zeros nor all ones.
  std::uint16_t signExponent;
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&r) + 8, sizeof signExponent);
  const unsigned biased = signExponent & 0x7fffU;
  if (biased != 0 && biased != 0x7fffU) return r;
  if (r == 0) return r;
  if (std::isnan(r)) Invalid();
  if (std::isinf(r)) {
    if (std::isfinite(a) && std::isfinite(b)) throw CalcError("Floating point overflow");
    return r;
  }
  return 0;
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
