// The heavy-metal page: three copied totals, one factor per metal, the six summary rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_fixture.h"
#include "worksheet/summary_rows.h"

namespace karbex::test {
namespace {

// One run of the heavy-metal page. Tonnes are fuel * factor / 1000000; grams per second spread the
// tonnes over the petrol and diesel hours.
struct MetalRow {
  const char* name;
  const char* fuel;   // PetrolDieselFuelTotal
  const char* hours;  // AnnualDrivingHoursPetrolDiesel
  // Per metal in the order Cd, Cu, Cr, Ni, Se, Zn.
  std::array<const char*, kHeavyMetals> tonnes;
  // Derived from the displayed tonnes, not the exact ones. For copper, 2000 * 1,7 / 1000000 is
  // 0,0034 and shows as 0,003; 3000 g over 3600000 s is 8,3E-4, while 0,0034 would give 9,4E-4.
  std::array<const char*, kHeavyMetals> grams;
};

// Zero hours give zero grams per second instead of a division by zero, and the tonnes stay. In the
// last row nickel shows the effect of rounding: 4,7E-7 tonnes over 1612,9 hours give 8,1E-8, but
// the unrounded 4,65E-7 would give 8,0E-8.
const MetalRow kMetalRows[] = {
    {"TwoThousandTonnes",
     "2000,0000",
     "1000,0",
     {"2,0E-5", "0,003", "1,0E-4", "1,4E-4", "2,0E-5", "0,002"},
     {"5,6E-6", "8,3E-4", "2,8E-5", "3,9E-5", "5,6E-6", "5,6E-4"}},
    {"NoFuel", "0", "1000,0", {"0", "0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0", "0"}},
    {"NoPetrolDieselHours",
     "2000,0000",
     "0,0",
     {"2,0E-5", "0,003", "1,0E-4", "1,4E-4", "2,0E-5", "0,002"},
     {"0", "0", "0", "0", "0", "0"}},
    {"SmallFuelRateFromTheShownTonnes",
     "6,6429",
     "1612,9",
     {"6,6E-8", "1,1E-5", "3,3E-7", "4,7E-7", "6,6E-8", "6,6E-6"},
     {"1,1E-8", "1,9E-6", "5,7E-8", "8,1E-8", "1,1E-8", "1,1E-6"}},
};

class HeavyMetalsTest : public ::testing::TestWithParam<MetalRow> {};

TEST_P(HeavyMetalsTest, PageAndSummaryRows) {
  const MetalRow& row = GetParam();
  Worksheet ws;
  // The three inputs are set as finished texts with no reactions attached, so the page is tested
  // apart from the calculations that normally produce them.
  SetAll(ws, {{"PetrolDieselFuelTotal", row.fuel},
              {"AnnualDrivingHoursPetrolDiesel", row.hours},
              {"CountPetrolDiesel", "51"}});
  CalculateHeavyMetals(ws);

  ExpectTexts(ws, {{"HmFuelTonnes", row.fuel}, {"HmHours", row.hours}, {"HmVehicleCount", "51"}});
  // Listed in the order of Index(m), like the arrays in MetalRow. The worksheet was not given
  // these factors: CalculateHeavyMetals writes them itself.
  const char* factors[] = {"0,01", "1,7", "0,05", "0,07", "0,01", "1"};
  for (auto m : kAllHeavyMetals) {
    SCOPED_TRACE(Identifier(m));
    const std::size_t i = Index(m);
    EXPECT_EQ(ws.Text(field::HmFactor(m)), factors[i]);
    EXPECT_EQ(ws.Text(field::HmTonnesPerYear(m)), row.tonnes[i]);
    EXPECT_EQ(ws.Text(field::HmGramsPerSecond(m)), row.grams[i]);
    // The summary must carry the same text as the page, so it is compared with the same expected
    // value.
    EXPECT_EQ(ws.Text(field::SummaryTonnesPerYear(SummaryRowOf(m))), row.tonnes[i]);
    EXPECT_EQ(ws.Text(field::SummaryGramsPerSecond(SummaryRowOf(m))), row.grams[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(HeavyMetals, HeavyMetalsTest, ::testing::ValuesIn(kMetalRows),
                         [](const auto& p) { return std::string(p.param.name); });

// Factors, copies, then per metal its two cells and its summary row, tonnes first; the lead
// row is never touched.
TEST(HeavyMetals, WriteOrder) {
  // The order decides what is left on the page when a calculation stops halfway, as the error
  // cases below show.
  Worksheet ws;
  SetAll(ws, {{"PetrolDieselFuelTotal", "2000,0000"},
              {"AnnualDrivingHoursPetrolDiesel", "1000,0"},
              {"CountPetrolDiesel", "51"}});
  // Attached after the inputs are set, so that they do not appear in the log.
  WriteLog log(ws);
  CalculateHeavyMetals(ws);
  std::vector<std::string> expected;
  for (const char* m : {"Cd", "Cu", "Cr", "Ni", "Se", "Zn"})
    expected.push_back(std::string("HmFactor[") + m + "]");
  for (const char* copy : {"HmFuelTonnes", "HmVehicleCount", "HmHours"}) expected.push_back(copy);
  // Pairs a metal with the code that names its summary row. The sequence is that of the page, not
  // of the codes.
  const std::pair<const char*, const char*> metals[] = {
      {"Cd", "133"}, {"Cu", "146"}, {"Cr", "203"}, {"Ni", "163"}, {"Se", "329"}, {"Zn", "207"}};
  for (const auto& [m, code] : metals) {
    expected.push_back(std::string("HmTonnesPerYear[") + m + "]");
    expected.push_back(std::string("HmGramsPerSecond[") + m + "]");
    expected.push_back(std::string("PollutantSummary[") + code + "].TonnesPerYear");
    expected.push_back(std::string("PollutantSummary[") + code + "].GramsPerSecond");
  }
  // Compares the complete list, so an additional write, such as one to the lead row, fails just as
  // a wrong order does.
  EXPECT_EQ(log.Names(), expected);
}

struct MetalErrorRow {
  const char* name;
  const char* fuel;
  const char* hours;
  const char* error;
};

// An empty total is an error, not zero fuel, so the fuel must have been computed first. "1000.0"
// is rejected because this worksheet uses the decimal comma.
const MetalErrorRow kMetalErrors[] = {
    {"FuelNeverComputed", "", "1000,0", "'' is not a valid floating point value"},
    {"HoursUnreadable", "2000", "1000.0", "'1000.0' is not a valid floating point value"},
};

class HeavyMetalsErrorTest : public ::testing::TestWithParam<MetalErrorRow> {};

// The factors and copies are written before the reads; no metal result is.
TEST_P(HeavyMetalsErrorTest, StopsAfterTheCopies) {
  // The copies take over the text without reading it as a number, so even an unreadable input
  // appears on the page before the error is raised.
  const MetalErrorRow& row = GetParam();
  Worksheet ws;
  SetAll(ws, {{"PetrolDieselFuelTotal", row.fuel},
              {"AnnualDrivingHoursPetrolDiesel", row.hours},
              {"HmTonnesPerYear[Cd]", "old"},
              {"PollutantSummary[133].TonnesPerYear", "old"}});
  EXPECT_EQ(ErrorOf([&] { CalculateHeavyMetals(ws); }), row.error);
  // Zinc is the last factor and cadmium the first metal, so these two cells mark the point where
  // the calculation stopped. Cadmium's tonnes stay "old" even when only the hours are bad: both
  // inputs are read before the first result is written.
  ExpectTexts(ws, {{"HmFactor[Zn]", "1"},
                   {"HmFuelTonnes", row.fuel},
                   {"HmHours", row.hours},
                   {"HmTonnesPerYear[Cd]", "old"},
                   {"PollutantSummary[133].TonnesPerYear", "old"}});
}

INSTANTIATE_TEST_SUITE_P(HeavyMetals, HeavyMetalsErrorTest, ::testing::ValuesIn(kMetalErrors),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace karbex::test
