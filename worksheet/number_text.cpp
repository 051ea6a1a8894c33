#include "worksheet/number_text.h"

#include <locale.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>

#include "worksheet/messenger.h"

namespace karbex {

namespace {

constexpr int kMaxDigits = 18;
constexpr int kUnlimited = INT_MAX / 2;

[[noreturn]] void RejectNumber(std::string_view text) {
  throw CalcError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void RejectCount(std::string_view text) {
  throw CalcError("'" + std::string(text) + "' is not a valid integer value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// The value 0.d1d2... x 10^exponent with the digits already cut and rounded.
struct DigitString {
  std::string digits;  // no leading or trailing zeros; empty for zero
  int exponent = 0;    // N
  bool negative = false;

  char At(int i) const {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                         : '0';
  }
};

DigitString MakeDigitString(Real x, int precision, int decimals) {
  DigitString ds;
  const int p = std::clamp(precision, 2, kMaxDigits);
  if (x == 0 || !std::isfinite(x)) return ds;

  // Nearest 18-significant-digit decimal: d.ddddddddddddddddde+XX
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(x));
  std::string all;
  all.push_back(buf[0]);
  const char* q = buf + 2;
  while (IsDigit(*q)) all.push_back(*q++);
  int n = std::atoi(q + 1) + 1;  // q points at 'e'

  const long long kWanted = std::min<long long>(static_cast<long long>(n) + decimals, p);
  if (kWanted < 0) return ds;
  const auto k = static_cast<std::size_t>(kWanted);
  std::string kept = all.substr(0, k);
  if (k < all.size() && all[k] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
      kept[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept = "1";
      ++n;
    }
  }
  while (!kept.empty() && kept.back() == '0') kept.pop_back();
  if (kept.empty()) return ds;
  ds.digits = std::move(kept);
  ds.exponent = n;
  ds.negative = x < 0;
  return ds;
}

std::string GeneralFromDigits(const DigitString& ds, int precision, char sep) {
  if (ds.digits.empty()) return "0";
  std::string s;
  if (ds.negative) s.push_back('-');
  const int n = ds.exponent;
  const int len = static_cast<int>(ds.digits.size());
  if (n > precision || n < -3) {
    s.push_back(ds.digits[0]);
    if (len > 1) {
      s.push_back(sep);
      s.append(ds.digits, 1);
    }
    s.push_back('E');
    const int e = n - 1;
    if (e < 0) s.push_back('-');
    s += std::to_string(e < 0 ? -e : e);
  } else if (n <= 0) {
    s.push_back('0');
    s.push_back(sep);
    s.append(static_cast<std::size_t>(-n), '0');
    s += ds.digits;
  } else {
    for (int i = 0; i < n; ++i) s.push_back(ds.At(i));
    if (len > n) {
      s.push_back(sep);
      s.append(ds.digits, static_cast<std::size_t>(n));
    }
  }
  return s;
}

}  // namespace

std::string ExponentForm(Real x, int precision, int exponentDigits, char sep) {
  const int p = std::clamp(precision, 2, kMaxDigits);
  const DigitString ds = MakeDigitString(x, p, kUnlimited);
  std::string s;
  if (ds.negative) s.push_back('-');
  s.push_back(ds.At(0));
  s.push_back(sep);
  for (int i = 1; i < p; ++i) s.push_back(ds.At(i));
  s.push_back('E');
  const int e = ds.digits.empty() ? 0 : ds.exponent - 1;
  s.push_back(e < 0 ? '-' : '+');
  std::string digits = std::to_string(e < 0 ? -e : e);
  const int minDigits = exponentDigits >= 4 ? 0 : exponentDigits;
  if (static_cast<int>(digits.size()) < minDigits) {
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  }
  return s + digits;
}

std::string FixedForm(Real x, int precision, int decimals, char sep) {
  const int p = std::clamp(precision, 2, kMaxDigits);
  const int d = std::clamp(decimals, 0, kMaxDigits);
  const DigitString ds = MakeDigitString(x, p, d);
  if (ds.exponent > p) return GeneralForm(x, p, sep);
  std::string s;
  if (ds.negative) s.push_back('-');
  const int n = ds.exponent;
  if (n <= 0) {
    s.push_back('0');
  } else {
    for (int i = 0; i < n; ++i) s.push_back(ds.At(i));
  }
  if (d > 0) {
    s.push_back(sep);
    int written = 0;
    for (; written < std::min(d, n < 0 ? -n : 0); ++written) s.push_back('0');
    for (int i = std::max(n, 0); written < d; ++i, ++written) s.push_back(ds.At(i));
  }
  return s;
}

std::string GeneralForm(Real x, int precision, char sep) {
  const int p = std::clamp(precision, 2, kMaxDigits);
  return GeneralFromDigits(MakeDigitString(x, p, kUnlimited), p, sep);
}

std::string ResultText(Real x, char sep) {
  if (x == 0) return "0";
  return x < 0.001L ? ExponentForm(x, 1, 1, sep) : FixedForm(x, 8, 3, sep);
}

std::string FuelResultText(Real x, char sep) {
  if (x == 0) return "0";
  return x < 0.0001L ? ExponentForm(x, 1, 1, sep) : FixedForm(x, 8, 4, sep);
}

std::string HoursText(Real x, char sep) { return FixedForm(x, 8, 1, sep); }

std::string GeneralText(Real x, char sep) { return GeneralForm(x, 15, sep); }

std::string CountText(std::int64_t n) { return std::to_string(n); }

Real ParseNumber(std::string_view text, char sep) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::size_t intBegin = i;
  while (i < end && IsDigit(text[i])) ++i;
  const std::string_view intDigits = text.substr(intBegin, i - intBegin);
  std::string_view fracDigits;
  bool hasSeparator = false;
  if (i < end && text[i] == sep) {
    hasSeparator = true;
    const std::size_t fracBegin = ++i;
    while (i < end && IsDigit(text[i])) ++i;
    fracDigits = text.substr(fracBegin, i - fracBegin);
  }
  if (intDigits.empty() && !hasSeparator) RejectNumber(text);

  long long exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    const std::size_t expBegin = i;
    // Digits stop counting once the exponent has reached 500; any left over are rejected below.
    while (i < end && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (i == expBegin) RejectNumber(text);
    if (expNegative) exponent = -exponent;
  }
  while (i < end && text[i] == ' ') ++i;
  if (i != end) RejectNumber(text);

  // 0.<significant digits> x 10^point; digits far past the 64-bit significand cannot move the
  // value by more than the last bit, so very long texts are cut.
  std::string significant;
  long long point = static_cast<long long>(intDigits.size()) + exponent;
  bool leading = true;
  for (std::string_view part : {intDigits, fracDigits}) {
    for (char c : part) {
      if (leading && c == '0') {
        --point;
        continue;
      }
      leading = false;
      if (significant.size() < 1000) significant.push_back(c);
    }
  }
  if (significant.empty()) return negative ? -0.0L : 0.0L;
  if (point > 6000) RejectNumber(text);
  if (point < -6000) return 0.0L;

  const std::string canonical = "0." + significant + "e" + std::to_string(point);
  errno = 0;
  Real value = strtold_l(canonical.c_str(), nullptr, CLocale());
  if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1)) RejectNumber(text);
  if (std::fabs(value) < LDBL_MIN) value = 0;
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

std::int32_t ParseCountOrZero(std::string_view text) {
  return text.empty() ? 0 : ParseCount(text);
}

}  // namespace karbex
