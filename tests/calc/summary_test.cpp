// The summary rows: their codes, names and sources, and which calculation fills each of them.
#include "worksheet/summary_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc_fixture.h"
#include "tests/support/summary_row_of_code.h"

namespace karbex::test {
namespace {

// The one table of the rows, spelled out as the page shows it: code, name, and the sheet or
// metal whose totals fill the row.
TEST(Summary, CodesNamesAndSourcesInDisplayOrder) {
  const struct {
    const char* code;
    const char* name;
    const char* source;
  } expected[] = {
      {"133", "Кадмия окись (в пересчете на кадмий)", "Cd"},
      {"146", "Меди окись (в пересчете на медь)", "Cu"},
      {"163", "Никель металлический", "Ni"},
      {"184", "Свинец и его неорганические соединения (в пересчете на свинец)", "Pb"},
      {"203", "Хром шестивалентный (в пересчете на трехокись хрома)", "Cr"},
      {"207", "Цинка окись (в пересчете на цинк)", "Zn"},
      {"301", "Азота двуокись", "NOx"},
      {"328", "Сажа", "Soot"},
      {"329", "Селена двуокись (в пересчете на селен)", "Se"},
      {"330", "Ангидрид сернистый", "SO2"},
      {"337", "Углерода окись", "CO"},
      {"2754",
       "Углеводороды предельные \xD0\xA1"
       "12-\xD0\xA1"
       "19",  // Cyrillic С twice
       "CmHm"},
  };
  ASSERT_EQ(kSummary.size(), std::size(expected));
  for (std::size_t r = 0; r < kSummary.size(); ++r) {
    SCOPED_TRACE(expected[r].code);
    EXPECT_EQ(kSummary[r].code, expected[r].code);
    EXPECT_EQ(kSummary[r].name, expected[r].name);
    EXPECT_EQ(std::visit([](auto source) { return Identifier(source); }, kSummary[r].source),
              expected[r].source);
    EXPECT_EQ(SummaryRowOfCode(expected[r].code), r);
  }
  EXPECT_EQ(SummaryRowOfCode("13"), std::nullopt);
  EXPECT_EQ(SummaryRowOfCode(""), std::nullopt);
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
