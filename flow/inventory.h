// The enterprise's inventory table: the summary rows of each depot and their totals, as CSV a
// Russian spreadsheet opens directly (UTF-8 with a byte-order mark, ';' between columns).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// Header "Источник;Код;Наименование;г/с;т/год"; per depot in the given order its twelve rows
// (SourceNumber, code, name, the summary's texts); then one "Итого" row per code with the sums
// of the unrounded values, written as the summary writes its values. Fields holding ';', '"'
// or a line break are quoted; lines end in CRLF. Every sheet has the same decimal separator.
std::string InventoryCsv(const std::vector<const Worksheet*>& depots);

}  // namespace karbex
