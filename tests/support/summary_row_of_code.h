// The summary row of a code such as "337", for tests that name rows as the form does.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "worksheet/summary_rows.h"

namespace karbex {

constexpr std::optional<std::size_t> SummaryRowOfCode(std::string_view code) {
  for (std::size_t r = 0; r < kSummary.size(); ++r) {
    if (kSummary[r].code == code) return r;
  }
  return std::nullopt;
}

}  // namespace karbex
