// The twelve rows of the pollutant summary in display order (ascending code): code, name and
// the calculation whose totals fill the row. The one table of them: the Worksheet names its
// summary cells by these codes, the sheets and the heavy metals find their rows here, the detail
// jump goes to the page of the source, and the window and the command line show these names.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "worksheet/enums.h"

namespace karbex {

struct SummaryRow {
  std::string_view code;
  std::string_view name;
  std::variant<Pollutant, HeavyMetal> source;  // a pollutant sheet or the heavy-metal page
};

inline constexpr std::array<SummaryRow, kSummaryRows> kSummary{{
    {"133", "Кадмия окись (в пересчете на кадмий)", HeavyMetal::Cd},
    {"146", "Меди окись (в пересчете на медь)", HeavyMetal::Cu},
    {"163", "Никель металлический", HeavyMetal::Ni},
    {"184", "Свинец и его неорганические соединения (в пересчете на свинец)", Pollutant::Pb},
    {"203", "Хром шестивалентный (в пересчете на трехокись хрома)", HeavyMetal::Cr},
    {"207", "Цинка окись (в пересчете на цинк)", HeavyMetal::Zn},
    {"301", "Азота двуокись", Pollutant::NOx},
    {"328", "Сажа", Pollutant::Soot},
    {"329", "Селена двуокись (в пересчете на селен)", HeavyMetal::Se},
    {"330", "Ангидрид сернистый", Pollutant::SO2},
    {"337", "Углерода окись", Pollutant::CO},
    {"2754", "Углеводороды предельные С12-С19", Pollutant::CmHm},
}};

// The display row that a sheet or a metal fills.
template <typename Source>
constexpr std::size_t SummaryRowOf(Source source) {
  for (std::size_t r = 0; r < kSummary.size(); ++r) {
    // holds_alternative and get, not get_if: GCC's UBSan null check makes get_if non-constant.
    const auto& s = kSummary[r].source;
    if (std::holds_alternative<Source>(s) && std::get<Source>(s) == source) return r;
  }
  throw std::logic_error("no summary row for this source");
}

// Every sheet and every metal fills exactly one row.
template <typename Source>
constexpr std::size_t RowsFilledBy(Source source) {
  std::size_t rows = 0;
  for (const SummaryRow& row : kSummary) {
    rows += std::holds_alternative<Source>(row.source) && std::get<Source>(row.source) == source;
  }
  return rows;
}
constexpr bool EachSourceFillsOneRow() {
  for (auto p : kAllPollutants)
    if (RowsFilledBy(p) != 1) return false;
  for (auto m : kAllHeavyMetals)
    if (RowsFilledBy(m) != 1) return false;
  return kPollutants + kHeavyMetals == kSummaryRows;
}
static_assert(EachSourceFillsOneRow());

}  // namespace karbex
