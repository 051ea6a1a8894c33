#include "calc/summary.h"

#include <stdexcept>

#include "worksheet/fields.h"

namespace karbex {

namespace {

// The Worksheet lays out the summary cells by the same codes in the same order.
constexpr bool CodesMatchTheWorksheet() {
  for (std::size_t r = 0; r < kSummary.size(); ++r) {
    if (kSummary[r].code != kSummaryCodes[r]) return false;
  }
  return true;
}
static_assert(CodesMatchTheWorksheet());

template <typename Source>
std::size_t RowOf(Source source) {
  for (std::size_t r = 0; r < kSummary.size(); ++r) {
    const auto* s = std::get_if<Source>(&kSummary[r].source);
    if (s != nullptr && *s == source) return r;
  }
  throw std::logic_error("no summary row for this source");
}

}  // namespace

std::size_t SummaryRowOf(Pollutant p) { return RowOf(p); }
std::size_t SummaryRowOf(HeavyMetal m) { return RowOf(m); }

}  // namespace karbex
