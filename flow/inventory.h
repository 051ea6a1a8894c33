// The values behind a depot's summary rows, which the enterprise's inventory adds up (see
// paperwork/).
#pragma once

#include <cstddef>

#include "worksheet/number_text.h"
#include "worksheet/worksheet.h"

namespace karbex {

struct SummaryValues {
  Real gramsPerSecond = 0;
  Real tonnesPerYear = 0;
};

// The values a completed depot's summary row was written from, before rounding. A row whose
// text they no longer give (a sheet cell typed over after the calculation) counts as its text.
SummaryValues UnroundedSummary(const Worksheet& ws, std::size_t row);

}  // namespace karbex
