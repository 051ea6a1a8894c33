// The values behind the summary that the inventory adds up.
#include <gtest/gtest.h>

#include "flow/depot_input.h"
#include "flow/inventory.h"
#include "flow/scenario.h"
#include "tests/support/summary_row_of_code.h"
#include "worksheet/summary_rows.h"

namespace karbex {
namespace {

TEST(UnroundedSummary, GivesTheRowsTextsBeforeRoundingAndTheTextWhenTheyNoLongerDo) {
  Scenario depot(',');
  ASSERT_EQ(depot.Run(LoadDepotInput(KARBEX_EXAMPLES_DIR "/depot.json")), RunStatus::Completed);
  Worksheet& ws = depot.Bench().Sheet();
  const std::size_t co = *SummaryRowOfCode("337");
  const SummaryValues before = UnroundedSummary(ws, co);
  EXPECT_EQ(ws.Text(field::SummaryGramsPerSecond(co)), "0,196");
  EXPECT_NEAR(static_cast<double>(before.gramsPerSecond), 1.337 / (0.0036 * 1897.5), 1e-12);
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const SummaryValues v = UnroundedSummary(ws, r);
    EXPECT_EQ(ResultText(v.gramsPerSecond, ','), ws.Text(field::SummaryGramsPerSecond(r)));
    EXPECT_EQ(ResultText(v.tonnesPerYear, ','), ws.Text(field::SummaryTonnesPerYear(r)));
  }

  // Typed over after the calculation, nothing reacts: the summary's own text counts.
  ws.SetText(field::Emission(Pollutant::CO, VehicleGroup::Truck, FuelKind::PetrolUnleaded), "9");
  ws.SetText(field::HmFactor(HeavyMetal::Cu), "x");
  const SummaryValues after = UnroundedSummary(ws, co);
  EXPECT_EQ(after.tonnesPerYear, ParseNumber("1,337", ','));
  EXPECT_EQ(after.gramsPerSecond, before.gramsPerSecond) << "its grams still match the text";
  const std::size_t cu = *SummaryRowOfCode("146");
  EXPECT_EQ(UnroundedSummary(ws, cu).tonnesPerYear,
            ParseNumber(ws.Text(field::SummaryTonnesPerYear(cu)), ','));
}

}  // namespace
}  // namespace karbex
