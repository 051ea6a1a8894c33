// Any text as a rates file: refused with a RatesError, or a table of a year, a regulation every
// output can carry and rates that are finite, not negative and within bounds. Nothing else
// escapes (a number beyond double, a NUL, junk after the object).
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "paperwork/rates.h"
#include "worksheet/text_limits.h"

using namespace karbex;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RateTable table;
  try {
    table = ParseRates(text);
  } catch (const RatesError& e) {
    Check(!std::string_view(e.what()).empty());
    return 0;
  }
  Check(text.find('\0') == std::string_view::npos);
  Check(table.year >= 1990 && table.year <= 2200);
  Check(!table.regulation.empty() && !TextProblem(table.regulation, kFreeTextLimit));
  for (const auto& [code, rate] : table.rates) {
    Check(code.size() >= 4);
    Check(std::isfinite(static_cast<double>(rate)) && rate >= 0 && rate <= 1e15L);
  }
  return 0;
}
