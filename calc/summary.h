// The twelve rows of the pollutant summary in display order: code, name and the calculation
// whose totals fill the row. The summary itself computes nothing.
#pragma once

#include <array>
#include <cstddef>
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
std::size_t SummaryRowOf(Pollutant p);
std::size_t SummaryRowOf(HeavyMetal m);

}  // namespace karbex
