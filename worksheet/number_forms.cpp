// The forms of a written number and the rules of the cells, on the digits of number_digits.cpp.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "worksheet/number_digits.h"

namespace karbex {

namespace {

using digits::DigitString;
using digits::kMaxDigits;
using digits::MakeDigitString;

constexpr int kUnlimited = INT_MAX / 2;

std::string GeneralFromDigits(const DigitString& ds, int precision, char sep) {
  if (ds.empty()) return "0";
  std::string s;
  if (ds.negative) s.push_back('-');
  const int n = ds.exponent;
  const int len = ds.len;
  if (n > precision || n < -3) {
    s.push_back(ds.buf[0]);
    if (len > 1) {
      s.push_back(sep);
      s.append(ds.digits().substr(1));
    }
    s.push_back('E');
    const int e = n - 1;
    if (e < 0) s.push_back('-');
    s += std::to_string(e < 0 ? -e : e);
  } else if (n <= 0) {
    s.push_back('0');
    s.push_back(sep);
    s.append(static_cast<std::size_t>(-n), '0');
    s.append(ds.digits());
  } else {
    for (int i = 0; i < n; ++i) s.push_back(ds.At(i));
    if (len > n) {
      s.push_back(sep);
      s.append(ds.digits().substr(static_cast<std::size_t>(n)));
    }
  }
  return s;
}

std::string GeneralForm(Real x, int precision, char sep) {
  const int p = std::clamp(precision, 2, kMaxDigits);
  return GeneralFromDigits(MakeDigitString(x, p, kUnlimited), p, sep);
}

std::string ExponentForm(Real x, int precision, int exponentDigits, char sep) {
  const int p = std::clamp(precision, 2, kMaxDigits);
  const DigitString ds = MakeDigitString(x, p, kUnlimited);
  std::string s;
  if (ds.negative) s.push_back('-');
  s.push_back(ds.At(0));
  s.push_back(sep);
  for (int i = 1; i < p; ++i) s.push_back(ds.At(i));
  s.push_back('E');
  const int e = ds.empty() ? 0 : ds.exponent - 1;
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

}  // namespace

std::string FormatNumber(Real x, const NumberFormat& f) {
  switch (f.form) {
    case NumberForm::Exponent:
      return ExponentForm(x, f.precision, f.digits, f.separator);
    case NumberForm::Fixed:
      return FixedForm(x, f.precision, f.digits, f.separator);
    case NumberForm::General:
      return GeneralForm(x, f.precision, f.separator);
  }
  return {};
}

namespace {

std::string Write(TextRule rule, Real x, char sep) {
  using enum NumberForm;
  switch (rule) {
    case TextRule::Result:
      if (x == 0) return "0";
      return FormatNumber(
          x, x < 0.001L ? NumberFormat{Exponent, 2, 1, sep} : NumberFormat{Fixed, 8, 3, sep});
    case TextRule::FuelResult:
      if (x == 0) return "0";
      return FormatNumber(
          x, x < 0.0001L ? NumberFormat{Exponent, 2, 1, sep} : NumberFormat{Fixed, 8, 4, sep});
    case TextRule::Hours:
      return FormatNumber(x, {Fixed, 8, 1, sep});
    case TextRule::General:
      return FormatNumber(x, {General, 15, 0, sep});
  }
  return {};
}

// A keystroke rewrites every dependent cell, most of them with the value they already had, so
// the last texts written are kept: the forms are pure functions of the value's bits.
const std::string& Memoized(TextRule rule, Real x, char sep) {
  struct Entry {
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    TextRule rule = TextRule::Result;
    char sep = 0;
    bool valid = false;
    std::string text;
  };
  thread_local std::array<Entry, 256> cache;
  std::uint64_t m;
  std::uint16_t se;
  std::memcpy(&m, &x, sizeof m);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, sizeof se);
  const std::uint64_t h =
      (m ^ (m >> 29) ^ (std::uint64_t{se} << 7) ^ static_cast<std::uint8_t>(rule)) *
      0x9E3779B97F4A7C15ULL;
  Entry& e = cache[h >> 56];
  if (e.valid && e.sep == sep && e.rule == rule && e.mantissa == m && e.signExponent == se) {
    return e.text;
  }
  e.text = Write(rule, x, sep);
  e.mantissa = m;
  e.signExponent = se;
  e.rule = rule;
  e.sep = sep;
  e.valid = true;
  return e.text;
}

}  // namespace

const std::string& NumberText(Real x, TextRule rule, char separator) {
  return Memoized(rule, x, separator);
}

std::string CountText(std::int64_t n) { return std::to_string(n); }

}  // namespace karbex
