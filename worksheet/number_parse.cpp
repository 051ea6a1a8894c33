// Reading number and count texts as typed into a cell or written by the forms.
#include <locale.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "worksheet/number_digits.h"

namespace karbex {

namespace {

using digits::IsDigit;

[[noreturn]] void RejectNumber(std::string_view text) {
  throw CalcError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void RejectCount(std::string_view text) {
  throw CalcError("'" + std::string(text) + "' is not a valid integer value");
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// 10^0 .. 10^27: 5^27 still fits the 64-bit significand, so each is exact.
struct ExactPow10 {
  Real v[28];
  constexpr ExactPow10() : v() {
    Real p = 1;
    for (int i = 0; i < 28; ++i, p *= 10) v[i] = p;
  }
};
constexpr ExactPow10 kExactPowTable;
const Real (&kExactPow10)[28] = kExactPowTable.v;

// 0.<digits of intDigits and fracDigits> x 10^point for texts too long for the fast path.
Real SlowValue(std::string_view text, std::string_view intDigits, std::string_view fracDigits,
               long long point) {
  // Digits far past the 64-bit significand cannot move the value by more than its last bit,
  // so very long texts are cut.
  std::string significant;
  for (std::string_view part : {intDigits, fracDigits}) {
    for (char c : part) {
      if (significant.empty() && c == '0') continue;
      if (significant.size() < 1000) significant.push_back(c);
    }
  }
  if (point > 6000) RejectNumber(text);
  if (point < -6000) return 0.0L;
  const std::string canonical = "0." + significant + "e" + std::to_string(point);
  errno = 0;
  Real value = strtold_l(canonical.c_str(), nullptr, CLocale());
  if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1)) RejectNumber(text);
  if (std::fabs(value) < LDBL_MIN) value = 0;
  return value;
}

}  // namespace

Real ParseNumber(std::string_view text, char sep) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // Significant digits: the first 19 go into the mantissa; `point` places the decimal point
  // before the first of them.
  std::uint64_t mantissa = 0;
  long long count = 0;
  long long point = 0;
  const char* intBegin = p;
  while (p < end && IsDigit(*p)) {
    if (count > 0 || *p != '0') {
      if (++count <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
      ++point;
    }
    ++p;
  }
  const std::string_view intDigits(intBegin, static_cast<std::size_t>(p - intBegin));
  std::string_view fracDigits;
  bool hasSeparator = false;
  if (p < end && *p == sep) {
    hasSeparator = true;
    const char* fracBegin = ++p;
    while (p < end && IsDigit(*p)) {
      if (count > 0 || *p != '0') {
        if (++count <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
      } else {
        --point;
      }
      ++p;
    }
    fracDigits = std::string_view(fracBegin, static_cast<std::size_t>(p - fracBegin));
  }
  if (intDigits.empty() && !hasSeparator) RejectNumber(text);

  long long exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool expNegative = false;
    if (p < end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
    const char* expBegin = p;
    // Digits stop counting once the exponent has reached 500; any left over are rejected below.
    while (p < end && IsDigit(*p) && exponent < 500) exponent = exponent * 10 + (*p++ - '0');
    if (p == expBegin) RejectNumber(text);
    if (expNegative) exponent = -exponent;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end) RejectNumber(text);

  if (count == 0) return negative ? -0.0L : 0.0L;
  point += exponent;

  // Up to 19 digits and a power of ten that the 64-bit significand holds exactly: one
  // correctly rounded operation gives the nearest value.
  const long long scale = point - count;
  Real value;
  if (count <= 19 && scale >= -27 && scale <= 27) {
    const Real power = kExactPow10[scale < 0 ? -scale : scale];
    value = scale < 0 ? static_cast<Real>(mantissa) / power : static_cast<Real>(mantissa) * power;
  } else {
    value = SlowValue(text, intDigits, fracDigits, point);
  }
  return negative ? -value : value;
}

Real ParseNumberOrZero(std::string_view text, char sep) {
  return text.empty() ? 0.0L : ParseNumber(text, sep);
}

std::int32_t ParseCount(std::string_view text) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;

  int base = 10;
  bool negative = false;
  if (i < end && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < end && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i++] == '-';
  }

  const std::size_t digitsBegin = i;
  long long value = 0;
  constexpr long long kLimit = static_cast<long long>(INT32_MAX) + 1;
  for (; i < end; ++i) {
    const char c = text[i];
    int d;
    if (IsDigit(c)) {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      RejectCount(text);
    }
    value = value * base + d;
    if (value > kLimit) RejectCount(text);
  }
  if (i == digitsBegin) RejectCount(text);
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) RejectCount(text);
  return static_cast<std::int32_t>(value);
}

std::int32_t ParseCountOrZero(std::string_view text) { return text.empty() ? 0 : ParseCount(text); }

}  // namespace karbex
