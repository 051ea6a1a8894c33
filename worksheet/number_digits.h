// The digits of a value, cut and rounded as a form needs them: the one job the writers of
// number_text.h share. Internal to the number texts.
#pragma once

#include <string_view>

#include "worksheet/number_text.h"

namespace karbex::digits {

inline constexpr int kMaxDigits = 18;  // the 64-bit significand gives 18 exact decimal digits

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value 0.d1d2... x 10^exponent with the digits already cut and rounded.
struct DigitString {
  char buf[kMaxDigits + 1] = {};  // no leading or trailing zeros; empty for zero
  int len = 0;
  int exponent = 0;  // N
  bool negative = false;

  std::string_view digits() const { return {buf, static_cast<std::size_t>(len)}; }
  bool empty() const { return len == 0; }
  char At(int i) const { return i >= 0 && i < len ? buf[i] : '0'; }
};

// At most `precision` (2..18) significant digits of x and at most `decimals` after the decimal
// point, rounded half up on the exactly rounded 18-digit string. Zero, NaN and infinities give
// the empty string.
DigitString MakeDigitString(Real x, int precision, int decimals);

}  // namespace karbex::digits
