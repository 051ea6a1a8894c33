// Number text: how the Worksheet reads and writes numbers. The display text is the value, so
// these rules decide every result the program shows. Written by number_forms.cpp on the digits
// of number_digits.cpp; read by number_parse.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace karbex {

using Real = long double;
static_assert(sizeof(Real) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the calculation needs the 80-bit extended type with a 64-bit significand");

// The three ways of writing a value.
enum class NumberForm : std::uint8_t {
  // d,ddd…E±n with `precision` significant digits and at least `digits` exponent digits
  // (4 or more: as many as the exponent has). Zero is 0,00…E+0.
  Exponent,
  // `digits` decimals (0..18), rounded half up; a value whose integer part has more digits than
  // `precision` is written in the General form instead. A value that rounds to nothing loses
  // its sign.
  Fixed,
  // The shortest text of up to `precision` significant digits: plain between 10^-4 and
  // 10^precision, d,ddE±n (no plus sign, no leading zeros) outside. Zero is "0".
  General,
};

// The options of a written number, in one place.
struct NumberFormat {
  NumberForm form = NumberForm::General;
  int precision = 15;    // significant digits, taken as 2..18
  int digits = 0;        // Fixed: decimals; Exponent: least exponent digits; General: unused
  char separator = ',';  // the decimal separator of the run
};

std::string FormatNumber(Real x, const NumberFormat& format);

// The rules by which the cells write their values.
enum class TextRule : std::uint8_t {
  Result,      // 0 -> "0"; below 0.001: Exponent, 2 digits (d,dE±n); else Fixed, 3 decimals
  FuelResult,  // 0 -> "0"; below 0.0001: Exponent, 2 digits; else Fixed, 4 decimals
  Hours,       // Fixed, one decimal, no zero rule
  General,     // General, up to 15 significant digits
};

// The text of a value under a rule. The reference stays valid until the next call on the same
// thread.
const std::string& NumberText(Real x, TextRule rule, char separator);

inline std::string ResultText(Real x, char sep) { return NumberText(x, TextRule::Result, sep); }
inline std::string GeneralText(Real x, char sep) { return NumberText(x, TextRule::General, sep); }
std::string CountText(std::int64_t n);

// Readers. `sep` is the locale's decimal separator. Failures throw CalcError with
// "'%s' is not a valid floating point value" / "'%s' is not a valid integer value".
Real ParseNumber(std::string_view text, char sep);
Real ParseNumberOrZero(std::string_view text, char sep);  // empty text (length 0) gives 0
std::int32_t ParseCount(std::string_view text);           // decimal, or hex after $, x or 0x
std::int32_t ParseCountOrZero(std::string_view text);

}  // namespace karbex
