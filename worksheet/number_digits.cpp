// The exactly rounded digits of an extended-precision value.
#include "worksheet/number_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace karbex::digits {

namespace {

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

}  // namespace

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

}  // namespace karbex::digits
