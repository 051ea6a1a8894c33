#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/workbench.h"
#include "flow_fixture.h"
#include "worksheet/fields.h"

namespace karbex {
namespace {

using namespace field;

const auto kFits = [] { return true; };

constexpr const char* kLargeFonts =
    "Karbex 2004 не может работать при использовании крупных шрифтов. В окне настройки "
    "параметров экрана выберите \"Мелкий шрифт\".";

TEST_F(FlowTest, ActivationCountsAndStartsTheAutoAdvanceOnlyTheFirstTime) {
  EXPECT_EQ(wb.ActivationCount(), "0");
  EXPECT_EQ(wb.Activate(kFits), ActivationOutcome::Continue);
  EXPECT_EQ(wb.ActivationCount(), "1");
  EXPECT_TRUE(wb.Nav().autoAdvanceEnabled);
  ExpectObserverSawFinalState();

  wb.Forward();
  wb.Activate(kFits);
  wb.Activate(kFits);
  EXPECT_EQ(wb.ActivationCount(), "3");
  EXPECT_FALSE(wb.Nav().autoAdvanceEnabled);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FlowTest, FirstActivationFillsTheFuelResults) {
  ASSERT_EQ(Text(GroupFuel(VehicleGroup::Bus, FuelKind::Diesel)), "");
  wb.Activate(kFits);
  EXPECT_EQ(Text(FuelDensity(FuelKind::CompressedGas)), "0,8");
  EXPECT_EQ(Text(GroupFuel(VehicleGroup::Bus, FuelKind::Diesel)), "0");
  EXPECT_EQ(Text(DepotFuelTonnes(FuelKind::CompressedGas)), "0");
}

TEST(Activation, WritesTheDensityWithTheSessionsSeparator) {
  RecordingMessenger messages;
  Workbench wb(messages, '.');
  wb.Activate(kFits);
  EXPECT_EQ(wb.Sheet().Text(FuelDensity(FuelKind::CompressedGas)), "0.8");
}

TEST_F(FlowTest, ActivationPutsBackTheCompressedGasDensity) {
  wb.Activate(kFits);
  Type(VehicleCount(VehicleGroup::Car, CountFuel::CompressedGas), "100");
  Type(FuelUnit(FuelKind::CompressedGas), "м.куб");
  Type(FuelQuantity(FuelKind::CompressedGas), "1000");
  ASSERT_EQ(Text(DepotFuelTonnes(FuelKind::CompressedGas)), "0,0080");
  Type(FuelDensity(FuelKind::CompressedGas), "1,2");
  ASSERT_EQ(Text(DepotFuelTonnes(FuelKind::CompressedGas)), "0,0120");

  wb.Activate(kFits);
  EXPECT_EQ(Text(FuelDensity(FuelKind::CompressedGas)), "0,8");
  EXPECT_EQ(Text(DepotFuelTonnes(FuelKind::CompressedGas)), "0,0080");
}

TEST(Activation, LargeFontsAreReportedAndCloseTheWindowWhenNotFixed) {
  struct Case {
    const char* name;
    std::vector<bool> probeAnswers;
    bool messageShown;
    ActivationOutcome outcome;
  };
  const Case cases[] = {
      {"standard font", {true}, false, ActivationOutcome::Continue},
      {"fixed while the message was shown", {false, true}, true, ActivationOutcome::Continue},
      {"still large", {false, false}, true, ActivationOutcome::CloseWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    std::size_t asked = 0;
    const ActivationOutcome outcome = b.wb.Activate([&] { return c.probeAnswers.at(asked++); });
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(asked, c.probeAnswers.size());
    EXPECT_EQ(b.wb.ActivationCount(), "1");
    if (c.messageShown) {
      ASSERT_EQ(b.messages.shown.size(), 1u);
      EXPECT_EQ(b.messages.shown[0].kind, MessageKind::Info);
      EXPECT_EQ(b.messages.shown[0].text, kLargeFonts);
    } else {
      EXPECT_TRUE(b.messages.shown.empty());
    }
  }
}

// The window is activated again when its own message box closes.
TEST_F(FlowTest, ActivationDoesNotRunAgainWhileRunning) {
  int probes = 0;
  const auto probe = [&] { return ++probes > 1; };
  messages.onShow = [&] { EXPECT_EQ(wb.Activate(probe), ActivationOutcome::Continue); };

  EXPECT_EQ(wb.Activate(probe), ActivationOutcome::Continue);
  EXPECT_EQ(wb.ActivationCount(), "1");
  EXPECT_EQ(probes, 2);
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(FlowTest, AFailingFuelReactionEndsTheActivationAfterItsOtherSteps) {
  EXPECT_THROW(Type(FuelQuantity(FuelKind::PetrolUnleaded), "abc"), CalcError);

  EXPECT_EQ(test::ErrorOf([&] { wb.Activate(kFits); }),
            "'abc' is not a valid floating point value");
  EXPECT_EQ(wb.ActivationCount(), "1");
  EXPECT_TRUE(wb.Nav().autoAdvanceEnabled);
  EXPECT_EQ(Text(FuelDensity(FuelKind::CompressedGas)), "0,8");
  ExpectObserverSawFinalState();

  Type(FuelQuantity(FuelKind::PetrolUnleaded), "0");
  EXPECT_EQ(wb.Activate(kFits), ActivationOutcome::Continue);
  EXPECT_EQ(wb.ActivationCount(), "2");
}

}  // namespace
}  // namespace karbex
