// The summary rows: their codes and names, and which calculation fills each of them.
#include "calc/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc_fixture.h"

namespace karbex::test {
namespace {

TEST(Summary, CodesAndNamesInDisplayOrder) {
  const std::pair<const char*, const char*> expected[] = {
      {"133", "Кадмия окись (в пересчете на кадмий)"},
      {"146", "Меди окись (в пересчете на медь)"},
      {"163", "Никель металлический"},
      {"184", "Свинец и его неорганические соединения (в пересчете на свинец)"},
      {"203", "Хром шестивалентный (в пересчете на трехокись хрома)"},
      {"207", "Цинка окись (в пересчете на цинк)"},
      {"301", "Азота двуокись"},
      {"328", "Сажа"},
      {"329", "Селена двуокись (в пересчете на селен)"},
      {"330", "Ангидрид сернистый"},
      {"337", "Углерода окись"},
      {"2754",
       "Углеводороды предельные \xD0\xA1"
       "12-\xD0\xA1"
       "19"},  // Cyrillic С twice
  };
  ASSERT_EQ(kSummary.size(), std::size(expected));
  for (std::size_t r = 0; r < kSummary.size(); ++r) {
    EXPECT_EQ(kSummary[r].code, expected[r].first);
    EXPECT_EQ(kSummary[r].name, expected[r].second) << expected[r].first;
  }
}

// Each calculation writes exactly the rows that name it as their source, in the order of the
// fuel confirmation: 337, 2754, 301, 328, 330, 184, then 133, 146, 203, 163, 329, 207.
TEST(Summary, EachRowIsFilledByItsSourceOnly) {
  Worksheet ws;
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) ws.SetText(field::GroupFuel(g, fk), "1");
  SetAll(ws, {{"AnnualDrivingHours", "1000,0"},
              {"AnnualDrivingHoursPetrolDiesel", "1000,0"},
              {"PetrolDieselFuelTotal", "15"}});

  std::vector<std::string> filled;
  for (auto p : kAllPollutants) {
    WriteLog log(ws);
    CalculateSheet(ws, p);
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      const bool written =
          std::count(log.ids.begin(), log.ids.end(), field::SummaryTonnesPerYear(r)) == 1 &&
          std::count(log.ids.begin(), log.ids.end(), field::SummaryGramsPerSecond(r)) == 1;
      const auto* source = std::get_if<Pollutant>(&kSummary[r].source);
      EXPECT_EQ(written, source != nullptr && *source == p) << kSummary[r].code;
      if (written) filled.emplace_back(kSummary[r].code);
    }
  }
  WriteLog log(ws);
  CalculateHeavyMetals(ws);
  for (FieldId id : log.ids) {
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      if (id != field::SummaryTonnesPerYear(r)) continue;
      filled.emplace_back(kSummary[r].code);
      EXPECT_TRUE(std::holds_alternative<HeavyMetal>(kSummary[r].source)) << kSummary[r].code;
    }
  }
  EXPECT_EQ(filled, (std::vector<std::string>{"337", "2754", "301", "328", "330", "184", "133",
                                              "146", "203", "163", "329", "207"}));
}

}  // namespace
}  // namespace karbex::test
