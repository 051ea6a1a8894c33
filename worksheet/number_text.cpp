#include "worksheet/number_text.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  char buf[kMaxDigits + 1] = {};  // no leading or trailing zeros; empty for zero
  int len = 0;
  int exponent = 0;  // N
  bool negative = false;

  std::string_view digits() const { return {buf, static_cast<std::size_t>(len)}; }
  bool empty() const { return len == 0; }
  char At(int i) const { return i >= 0 && i < len ? buf[i] : '0'; }
};

// 10^0 .. 10^38, exact.
__extension__ typedef unsigned __int128 U128;

constexpr U128 Pow10U128(int n) {
  U128 v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

struct Pow10Table {
  U128 v[39];
  constexpr Pow10Table() : v() {
    for (int i = 0; i < 39; ++i) v[i] = Pow10U128(i);
  }
};
constexpr Pow10Table kPow10;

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

// m x 10^s / 2^k rounded to nearest, ties to even, when the quotient fits 64 bits.
std::uint64_t ScaleExact(std::uint64_t m, int s, int k) {
  using u128 = U128;
  const u128 t = kPow10.v[s];
  const u128 a = static_cast<u128>(m) * static_cast<std::uint64_t>(t);
  const u128 b = static_cast<u128>(m) * static_cast<std::uint64_t>(t >> 64);
  // 192-bit product in three limbs.
  const u128 mid = (a >> 64) + static_cast<std::uint64_t>(b);
  const std::uint64_t limb[3] = {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(mid),
                                 static_cast<std::uint64_t>((b >> 64) + (mid >> 64))};
  auto bit = [&](int i) { return (limb[i / 64] >> (i % 64)) & 1U; };
  auto anyBelow = [&](int i) {  // any of bits 0 .. i-1 set
    for (int w = 0; w < i / 64; ++w)
      if (limb[w] != 0) return true;
    const int r = i % 64;
    return r != 0 && (limb[i / 64] & ((std::uint64_t{1} << r) - 1)) != 0;
  };
  std::uint64_t q = 0;
  for (int w = 0; w < 3; ++w) {  // bits k .. k+63
    const int lo = w * 64 - k;
    if (lo >= 64 || lo + 64 <= 0) continue;
    q |= lo >= 0 ? limb[w] << lo : limb[w] >> -lo;
  }
  if (bit(k - 1) && (anyBelow(k - 1) || (q & 1U))) ++q;
  return q;
}

// Two digits at a time keep the dependency chain of the divisions short.
void WriteNineDigits(std::uint32_t v, char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  out[0] = static_cast<char>('0' + v / 100000000);
  v %= 100000000;
  for (int i = 3; i >= 0; --i) {
    const std::uint32_t pair = v % 100;
    v /= 100;
    out[1 + 2 * i] = kPairs[2 * pair];
    out[2 + 2 * i] = kPairs[2 * pair + 1];
  }
}

// The 18 significant digits of |x| and N with |x| ~ 0.d1..d18 x 10^N, exactly rounded.
void EighteenDigits(Real x, char (&all)[kMaxDigits + 1], int& len, int& n) {
  const Real a = std::fabs(x);
  std::uint64_t m;
  std::uint16_t se;
  std::memcpy(&m, &a, sizeof m);
  std::memcpy(&se, reinterpret_cast<const char*>(&a) + 8, sizeof se);
  const int biased = se & 0x7fff;
  const int k = 16383 + 63 - biased;  // a = m / 2^k
  if (biased != 0 && k >= 1 && k <= 180) {
    const int e2 = biased - 16382;  // a = f x 2^e2 with f in [0.5, 1)
    // N from the binary exponent and the leading significand bits; off by one at worst, which
    // the digit count of the quotient corrects.
    const double log10a =
        (e2 - 1 + std::log2(static_cast<double>(m >> 11) * 0x1p-52)) * 0.30102999566398120;
    int digits = static_cast<int>(std::floor(log10a)) + 1;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int s = 18 - digits;
      if (s < 0 || s > 38) break;
      std::uint64_t q = ScaleExact(m, s, k);
      if (q < 100000000000000000ULL) {
        --digits;
        continue;
      }
      if (q >= 1000000000000000000ULL) {
        // N was one too small, or rounding carried into a 19th digit: one digit fewer decides.
        ++digits;
        continue;
      }
      WriteNineDigits(static_cast<std::uint32_t>(q / 1000000000), all);
      WriteNineDigits(static_cast<std::uint32_t>(q % 1000000000), all + 9);
      len = kMaxDigits;
      n = digits;
      return;
    }
  }
  // Far outside the program's range of values: the C library does it, exactly but slowly.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", a);
  len = 0;
  all[len++] = buf[0];
  const char* p = buf + 2;
  while (IsDigit(*p) && len < kMaxDigits) all[len++] = *p++;
  n = std::atoi(p + 1) + 1;  // p points at 'e'
}

DigitString MakeDigitString(Real x, int precision, int decimals) {
  DigitString ds;
  const int p = std::clamp(precision, 2, kMaxDigits);
  if (x == 0 || !std::isfinite(x)) return ds;

  char all[kMaxDigits + 1];
  int len = 0;
  int n = 0;
  EighteenDigits(x, all, len, n);

  const long long wanted = std::min<long long>(static_cast<long long>(n) + decimals, p);
  if (wanted < 0) return ds;
  const int k = static_cast<int>(std::min<long long>(wanted, len));
  std::memcpy(ds.buf, all, static_cast<std::size_t>(k));
  ds.len = k;
  if (k < len && all[k] >= '5') {
    int i = k - 1;
    while (i >= 0 && ds.buf[i] == '9') ds.buf[i--] = '0';
    if (i >= 0) {
      ++ds.buf[i];
    } else {
      ds.buf[0] = '1';
      ds.len = 1;
      ++n;
    }
  }
  while (ds.len > 0 && ds.buf[ds.len - 1] == '0') --ds.len;
  if (ds.len == 0) return ds;
  ds.exponent = n;
  ds.negative = x < 0;
  return ds;
}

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

std::string GeneralForm(Real x, int precision, char sep) {
  const int p = std::clamp(precision, 2, kMaxDigits);
  return GeneralFromDigits(MakeDigitString(x, p, kUnlimited), p, sep);
}

namespace {

enum class Rule : std::uint8_t { Result, FuelResult, Hours, General };

std::string Write(Rule rule, Real x, char sep) {
  switch (rule) {
    case Rule::Result:
      if (x == 0) return "0";
      return x < 0.001L ? ExponentForm(x, 1, 1, sep) : FixedForm(x, 8, 3, sep);
    case Rule::FuelResult:
      if (x == 0) return "0";
      return x < 0.0001L ? ExponentForm(x, 1, 1, sep) : FixedForm(x, 8, 4, sep);
    case Rule::Hours:
      return FixedForm(x, 8, 1, sep);
    case Rule::General:
      return GeneralForm(x, 15, sep);
  }
  return {};
}

// A keystroke rewrites every dependent cell, most of them with the value they already had, so
// the last texts written are kept: the forms are pure functions of the value's bits.
std::string Memoized(Rule rule, Real x, char sep) {
  struct Entry {
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    Rule rule = Rule::Result;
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

std::string ResultText(Real x, char sep) { return Memoized(Rule::Result, x, sep); }

std::string FuelResultText(Real x, char sep) { return Memoized(Rule::FuelResult, x, sep); }

std::string HoursText(Real x, char sep) { return Memoized(Rule::Hours, x, sep); }

std::string GeneralText(Real x, char sep) { return Memoized(Rule::General, x, sep); }

std::string CountText(std::int64_t n) { return std::to_string(n); }

namespace {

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
