#include "calc/arithmetic.h"

#include <cmath>

#include "base/messenger.h"

namespace karbex::detail {

Real CheckedSlow(Real r, Real a, Real b) {
  if (std::isnan(r)) throw CalcError("Invalid floating point operation");
  if (std::isinf(r)) {
    if (std::isfinite(a) && std::isfinite(b)) throw CalcError("Floating point overflow");
    return r;
  }
  return 0;  // underflow
}

void DivisionFault(Real a) {
  if (a == 0 || std::isnan(a)) throw CalcError("Invalid floating point operation");
  throw CalcError("Floating point division by zero");
}

}  // namespace karbex::detail
