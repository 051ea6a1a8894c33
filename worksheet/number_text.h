// Number text: how the Worksheet reads and writes numbers. The display text is the value, so
// these forms decide every result the program shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace karbex {

using Real = long double;
static_assert(sizeof(Real) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the calculation needs the 80-bit extended type with a 64-bit significand");

// Readers. `sep` is the locale's decimal separator. Failures throw CalcError with
// "'%s' is not a valid floating point value" / "'%s' is not a valid integer value".
Real ParseNumber(std::string_view text, char sep);
Real ParseNumberOrZero(std::string_view text, char sep);  // empty text (length 0) gives 0
std::int32_t ParseCount(std::string_view text);
std::int32_t ParseCountOrZero(std::string_view text);

// Writers.
std::string ResultText(Real x, char sep);      // < 0.001: d,dE±n; else 3 decimals; 0 -> "0"
std::string FuelResultText(Real x, char sep);  // < 0.0001: d,dE±n; else 4 decimals; 0 -> "0"
std::string HoursText(Real x, char sep);       // one decimal, no zero rule
std::string GeneralText(Real x, char sep);     // up to 15 significant digits
std::string CountText(std::int64_t n);

// The building blocks, exposed for tests and for the forms above.
std::string ExponentForm(Real x, int precision, int exponentDigits, char sep);
std::string FixedForm(Real x, int precision, int decimals, char sep);
std::string GeneralForm(Real x, int precision, char sep);

}  // namespace karbex
