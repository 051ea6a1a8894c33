// Checked extended-precision arithmetic. Every calculation computes through these so that a
// zero divisor or an overflow stops it with the processor's fault message, and a result too
// small for a normal long double counts as 0.
#pragma once

#include <cfloat>

#include "worksheet/number_text.h"

namespace karbex {

namespace detail {

// The rare results: NaN, infinity or below the normal range.
Real CheckedSlow(Real r, Real a, Real b);
[[noreturn]] void DivisionFault(Real a);

// Inline so the values stay in registers; only an unusual result leaves the fast path.
inline Real Checked(Real r, Real a, Real b) {
  const Real magnitude = __builtin_fabsl(r);
  if (__builtin_expect((magnitude >= LDBL_MIN && magnitude <= LDBL_MAX) || r == 0, 1)) return r;
  return CheckedSlow(r, a, b);
}

}  // namespace detail

inline Real Add(Real a, Real b) { return detail::Checked(a + b, a, b); }
inline Real Multiply(Real a, Real b) { return detail::Checked(a * b, a, b); }
inline Real Divide(Real a, Real b) {
  if (b == 0) detail::DivisionFault(a);
  return detail::Checked(a / b, a, b);
}

}  // namespace karbex
