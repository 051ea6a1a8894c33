#include "worksheet/text_limits.h"

namespace karbex {

namespace {

std::string CodePoint(unsigned long c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (; c != 0 || digits.size() < 4; c >>= 4) digits.insert(digits.begin(), kHex[c & 15]);
  return "U+" + digits;
}

unsigned long Decoded(std::string_view s, std::size_t n) {
  const auto b = [&](std::size_t i) {
    return static_cast<unsigned long>(static_cast<unsigned char>(s[i]));
  };
  if (n == 1) return b(0);
  unsigned long c = b(0) & (0x7FUL >> n);
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (b(i) & 0x3F);
  return c;
}

bool IsNonCharacter(unsigned long c) {
  return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

}  // namespace

TextLimit LimitOf(FieldId id) {
  return id == field::SourceNumber ? kSourceNumberLimit : kCellTextLimit;
}

TextLimit LimitOf(Detail) { return kFreeTextLimit; }

std::size_t Utf8SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  if (c >= 0xE0 && c <= 0xEF) n = 3;
  if (c >= 0xF0 && c <= 0xF4) n = 4;
  if (c == 0xE0) lo = 0xA0;
  if (c == 0xED) hi = 0x9F;  // no surrogates
  if (c == 0xF0) lo = 0x90;
  if (c == 0xF4) hi = 0x8F;
  if (n == 0 || s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return n;
}

std::optional<std::string> TextProblem(std::string_view text, TextLimit limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    const auto where = [&] { return " (знак " + std::to_string(characters + 1) + ")"; };
    const std::size_t n = Utf8SequenceLength(text.substr(i));
    if (n == 0) return "содержит байты не в кодировке UTF-8" + where();
    const unsigned long c = Decoded(text.substr(i), n);
    const bool allowed = limit.tabAndLineFeed && (c == '\t' || c == '\n');
    // C0, DEL and C1: each could drive a terminal or end a line of a table.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (control && !allowed) return "содержит управляющий знак " + CodePoint(c) + where();
    if (IsNonCharacter(c)) return "содержит " + CodePoint(c) + ", это не символ Юникода" + where();
    i += n;
  }
  if (characters > limit.characters)
    return "длиннее " + std::to_string(limit.characters) + " знаков (" +
           std::to_string(characters) + ")";
  return std::nullopt;
}

}  // namespace karbex
