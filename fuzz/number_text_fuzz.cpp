// Any bytes typed into a cell: the parsers either accept or raise the conversion error, and
// every text the forms write is one the parser reads back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/messenger.h"
#include "worksheet/number_text.h"

using namespace karbex;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void WriteAndReadBack(Real x, char sep) {
  // Next to the largest value a rounded-up text may leave the range; that text is rejected.
  if (!std::isfinite(x) || std::fabs(x) > 1e4900L) return;
  for (const std::string& text :
       {ResultText(x, sep), std::string(NumberText(x, TextRule::FuelResult, sep)),
        std::string(NumberText(x, TextRule::Hours, sep)), GeneralText(x, sep)}) {
    const Real back = ParseNumber(text, sep);  // throws (and so crashes the fuzzer) if unreadable
    Check(std::isfinite(back));
  }
  // Fifteen significant digits survive the general form.
  const Real back = ParseNumber(GeneralText(x, sep), sep);
  if (x != 0 && std::fabs(x) > 1e-4000L && std::fabs(x) < 1e4000L) {
    Check(std::fabs((back - x) / x) < 1e-14L);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char sep = (data[0] & 1) ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  try {
    WriteAndReadBack(ParseNumber(text, sep), sep);
  } catch (const CalcError& e) {
    Check(e.Message() == "'" + std::string(text) + "' is not a valid floating point value");
  }
  try {
    const std::int32_t n = ParseCount(text);
    Check(ParseCount(CountText(n)) == n);
  } catch (const CalcError& e) {
    Check(e.Message() == "'" + std::string(text) + "' is not a valid integer value");
  }
  if (text.size() >= sizeof(Real)) {
    Real raw;
    std::memcpy(&raw, text.data(), sizeof raw);
    WriteAndReadBack(raw, sep);
  }
  return 0;
}
