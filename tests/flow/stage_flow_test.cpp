#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flow/workbench.h"
#include "flow_fixture.h"
#include "tests/support/summary_row_of_code.h"
#include "worksheet/fields.h"

namespace karbex {
namespace {

using namespace field;

constexpr StageBoxState kHidden{};
constexpr StageBoxState kOpen{true, false, false};
constexpr StageBoxState kDone{true, true, true};

constexpr std::array<FieldId, 4> kTimeInputs{DailyDrivingMinutes, WorkDaysPerYear, WorkDayHours,
                                             ReleaseFactor};

void ExpectCountsReadOnly(const Worksheet& ws, bool readOnly) {
  for (auto g : kAllGroups)
    for (auto cf : kAllCountFuels)
      EXPECT_EQ(ws.At(VehicleCount(g, cf)).readOnly, readOnly) << FieldName(VehicleCount(g, cf));
}

void ExpectFuelInputsEnabled(const Worksheet& ws, bool enabled, bool quantitiesToo) {
  for (auto fk : kAllFuelKinds) {
    for (FieldId id : {FuelUnit(fk), FuelDensity(fk), DepotSharePercent(fk)})
      EXPECT_EQ(ws.At(id).enabled, enabled) << FieldName(id);
    if (quantitiesToo) {
      EXPECT_EQ(ws.At(FuelQuantity(fk)).enabled, enabled) << FieldName(FuelQuantity(fk));
    }
  }
}

std::size_t Row(std::string_view code) { return *SummaryRowOfCode(code); }

TEST_F(FlowTest, AtStartOnlyTheCountsStageIsOpen) {
  EXPECT_EQ(wb.Box(Stage::Counts), kOpen);
  for (Stage s : {Stage::DrivingTime, Stage::Fuel, Stage::Summary}) EXPECT_EQ(wb.Box(s), kHidden);
  EXPECT_FALSE(wb.ExportBoxVisible());
  EXPECT_FALSE(wb.SheetBoxesVisible());
}

TEST(CountsConfirm, RefusesOnlyATotalOfExactlyZero) {
  struct Case {
    const char* name;
    std::vector<std::pair<FieldId, const char*>> counts;
    bool refused;
  };
  const Case cases[] = {
      {"all cells empty", {}, true},
      {"counts cancelling out",
       {{VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "2"},
        {VehicleCount(VehicleGroup::Bus, CountFuel::Diesel), "-2"}},
       true},
      {"negative total", {{VehicleCount(VehicleGroup::Car, CountFuel::LiquefiedGas), "-1"}}, false},
      {"one vehicle", {{VehicleCount(VehicleGroup::Car, CountFuel::CompressedGas), "1"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    for (const auto& [id, text] : c.counts) b.Type(id, text);
    const Layout before = LayoutOf(b.wb);
    b.wb.Confirm(Stage::Counts);
    if (c.refused) {
      ASSERT_EQ(b.messages.shown.size(), 1u);
      EXPECT_EQ(b.messages.shown[0].kind, MessageKind::Info);
      EXPECT_EQ(b.messages.shown[0].text, "Вы забыли ввести количество автомобилей!");
      EXPECT_TRUE(LayoutOf(b.wb) == before);
      EXPECT_TRUE(b.recorder.seen.empty());
      ExpectCountsReadOnly(b.wb.Sheet(), false);
      EXPECT_EQ(b.Text(AnnualDrivingHours), "0");
    } else {
      EXPECT_TRUE(b.messages.shown.empty());
      EXPECT_EQ(b.wb.Box(Stage::Counts), kDone);
    }
  }
}

TEST_F(FlowTest, CountsConfirmLocksCountsAndOpensTheDrivingTime) {
  EnterDepot();
  wb.Confirm(Stage::Counts);

  EXPECT_EQ(wb.Box(Stage::Counts), kDone);
  EXPECT_EQ(wb.Box(Stage::DrivingTime), kOpen);
  EXPECT_EQ(wb.Box(Stage::Fuel), kHidden);
  EXPECT_EQ(Text(AnnualDrivingHours), "1250,0");  // 15 vehicles x 20 min x 250 days / 60
  ExpectCountsReadOnly(Sheet(), true);
  EXPECT_TRUE(messages.shown.empty());
  ExpectObserverSawFinalState();
}

// Each fuel row holds 100 t before the counts are confirmed; a row whose count column is empty
// is cleared (which recomputes its tonnes) and its quantity cell disabled.
TEST(CountsConfirm, ClearsAndDisablesTheQuantityOfFuelsWithoutVehicles) {
  struct Case {
    const char* name;
    FieldId count;
    std::vector<FuelKind> kept;
  };
  const Case cases[] = {
      {"diesel only", VehicleCount(VehicleGroup::Bus, CountFuel::Diesel), {FuelKind::Diesel}},
      {"petrol only",
       VehicleCount(VehicleGroup::Truck, CountFuel::Petrol),
       {FuelKind::PetrolUnleaded, FuelKind::PetrolLeaded}},
      {"liquefied gas only",
       VehicleCount(VehicleGroup::SpecialCar, CountFuel::LiquefiedGas),
       {FuelKind::LiquefiedGas}},
      {"compressed gas only",
       VehicleCount(VehicleGroup::Car, CountFuel::CompressedGas),
       {FuelKind::CompressedGas}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    for (auto fk : kAllFuelKinds) {
      b.Type(FuelUnit(fk), "т");
      b.Type(FuelQuantity(fk), "100");
    }
    b.Type(c.count, "4");
    b.wb.Confirm(Stage::Counts);

    for (auto fk : kAllFuelKinds) {
      SCOPED_TRACE(Identifier(fk));
      const bool kept = std::find(c.kept.begin(), c.kept.end(), fk) != c.kept.end();
      EXPECT_EQ(b.Text(FuelQuantity(fk)), kept ? "100" : "0");
      EXPECT_EQ(b.wb.Sheet().At(FuelQuantity(fk)).enabled, kept);
      EXPECT_EQ(b.Text(DepotFuelTonnes(fk)), kept ? "1,0000" : "0");
    }
    ExpectFuelInputsEnabled(b.wb.Sheet(), true, false);
  }
}

TEST_F(FlowTest, DrivingTimeConfirmMovesToTheFuelPageWithTheFuelComputed) {
  // Fuel typed before the counts exist: the per-vehicle tonnes are only right once recomputed.
  Type(FuelUnit(FuelKind::PetrolUnleaded), "т");
  Type(FuelQuantity(FuelKind::PetrolUnleaded), "500");
  Type(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  ASSERT_EQ(Text(DepotFuelPerVehicle(FuelKind::PetrolUnleaded)), "0");

  ReachFuelStage();

  EXPECT_EQ(wb.Nav().page, Page::Fuel);
  EXPECT_EQ(wb.Nav().pageLabel, "3");
  EXPECT_EQ(wb.Box(Stage::DrivingTime), kDone);
  EXPECT_EQ(wb.Box(Stage::Fuel), kOpen);
  EXPECT_EQ(Text(DepotFuelPerVehicle(FuelKind::PetrolUnleaded)), "0,5000");
  EXPECT_EQ(Text(GroupFuel(VehicleGroup::Truck, FuelKind::PetrolUnleaded)), "5");
  for (FieldId id : kTimeInputs) EXPECT_TRUE(Sheet().At(id).readOnly) << FieldName(id);
  EXPECT_FALSE(Sheet().At(TransportKindChoice).enabled);
  ExpectObserverSawFinalState();
}

TEST_F(FlowTest, FuelConfirmComputesEverySheetAndLandsOnTheSummary) {
  EnterDepot();
  ReachSummaryStage();

  EXPECT_EQ(wb.Nav().page, Page::Summary);
  EXPECT_EQ(wb.Nav().pageLabel, "4");
  EXPECT_FALSE(wb.Nav().forwardEnabled);
  EXPECT_EQ(wb.Box(Stage::Fuel), kDone);
  EXPECT_EQ(wb.Box(Stage::Summary), kOpen);
  EXPECT_TRUE(wb.SheetBoxesVisible());
  EXPECT_FALSE(wb.ExportBoxVisible());
  ExpectFuelInputsEnabled(Sheet(), false, true);

  const std::pair<Pollutant, const char*> sheets[] = {
      {Pollutant::CO, "337"},   {Pollutant::CmHm, "2754"}, {Pollutant::NOx, "301"},
      {Pollutant::Soot, "328"}, {Pollutant::SO2, "330"},   {Pollutant::Pb, "184"}};
  for (const auto& [p, code] : sheets) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Text(SummaryTonnesPerYear(Row(code))), Text(TotalTonnesPerYear(p)));
    EXPECT_EQ(Text(SummaryGramsPerSecond(Row(code))), Text(TotalGramsPerSecond(p)));
  }
  EXPECT_NE(Text(SummaryTonnesPerYear(Row("337"))), "0");
  EXPECT_EQ(Text(SummaryTonnesPerYear(Row("133"))), Text(HmTonnesPerYear(HeavyMetal::Cd)));
  EXPECT_NE(Text(SummaryTonnesPerYear(Row("133"))), "0");
  ExpectObserverSawFinalState();
}

TEST_F(FlowTest, SummaryConfirmShowsTheExportBox) {
  EnterDepot();
  ReachSummaryStage();
  wb.Confirm(Stage::Summary);
  EXPECT_EQ(wb.Box(Stage::Summary), kDone);
  EXPECT_TRUE(wb.ExportBoxVisible());
  ExpectObserverSawFinalState();
}

// From a fully confirmed run, reopening a stage hides what comes after it and frees its inputs.
TEST(Reopen, HidesTheLaterBoxesAndUnlocksTheStage) {
  struct Case {
    Stage stage;
    const char* name;
    std::array<bool, 4> visible;
    bool sheetBoxes;
    std::function<void(const Worksheet&)> expectUnlocked;
  };
  const Case cases[] = {
      {Stage::Counts,
       "counts",
       {true, false, false, false},
       true,
       [](const Worksheet& ws) { ExpectCountsReadOnly(ws, false); }},
      {Stage::DrivingTime,
       "driving time",
       {true, true, false, false},
       true,
       [](const Worksheet& ws) {
         for (FieldId id : kTimeInputs) EXPECT_FALSE(ws.At(id).readOnly) << FieldName(id);
         EXPECT_TRUE(ws.At(TransportKindChoice).enabled);
       }},
      {Stage::Fuel,
       "fuel",
       {true, true, true, false},
       false,
       [](const Worksheet& ws) {
         ExpectFuelInputsEnabled(ws, true, false);
         for (auto fk : kAllFuelKinds) {
           const bool hasVehicles = fk == FuelKind::PetrolUnleaded ||
                                    fk == FuelKind::PetrolLeaded || fk == FuelKind::Diesel;
           EXPECT_EQ(ws.At(FuelQuantity(fk)).enabled, hasVehicles) << Identifier(fk);
         }
       }},
      {Stage::Summary, "summary", {true, true, true, true}, true, [](const Worksheet&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    b.EnterDepot();
    b.ReachSummaryStage();
    b.wb.Confirm(Stage::Summary);

    b.wb.Reopen(c.stage);

    for (Stage s : kAllStages) {
      SCOPED_TRACE(static_cast<int>(s));
      EXPECT_EQ(b.wb.Box(s).visible, c.visible[Index(s)]);
      if (s < c.stage) {
        EXPECT_EQ(b.wb.Box(s), kDone);
      }
    }
    EXPECT_EQ(b.wb.Box(c.stage), kOpen);
    EXPECT_FALSE(b.wb.ExportBoxVisible());
    EXPECT_EQ(b.wb.SheetBoxesVisible(), c.sheetBoxes);
    c.expectUnlocked(b.wb.Sheet());
    b.ExpectObserverSawFinalState();
  }
}

TEST_F(FlowTest, ReopenedCountsReachTheDrivingTimeOnlyWhenConfirmedAgain) {
  EnterDepot();
  wb.Confirm(Stage::Counts);
  wb.Reopen(Stage::Counts);
  Type(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "15");
  EXPECT_EQ(Text(AnnualDrivingHours), "1250,0");

  wb.Confirm(Stage::Counts);
  EXPECT_EQ(Text(AnnualDrivingHours), "1666,7");
  EXPECT_EQ(wb.Box(Stage::DrivingTime), kOpen);
}

TEST_F(FlowTest, ReconfirmingTheFuelRecomputesTheSheets) {
  EnterDepot();
  ReachSummaryStage();
  const std::string firstCO = Text(TotalTonnesPerYear(Pollutant::CO));

  wb.Back();
  wb.Reopen(Stage::Fuel);
  EXPECT_FALSE(wb.Box(Stage::Summary).visible);
  Type(FuelQuantity(FuelKind::PetrolUnleaded), "1000");
  EXPECT_EQ(Text(TotalTonnesPerYear(Pollutant::CO)), firstCO);

  wb.Confirm(Stage::Fuel);
  EXPECT_NE(Text(TotalTonnesPerYear(Pollutant::CO)), firstCO);
  EXPECT_EQ(Text(SummaryTonnesPerYear(Row("337"))), Text(TotalTonnesPerYear(Pollutant::CO)));
  EXPECT_EQ(wb.Nav().page, Page::Summary);
  EXPECT_EQ(wb.Box(Stage::Fuel), kDone);
}

// No driving time: the CO rate divides by zero. The steps before stay done, the later do not.
TEST_F(FlowTest, ErrorInFuelConfirmStopsAtTheFailingSheet) {
  EnterDepot();
  Type(DailyDrivingMinutes, "0");
  ReachFuelStage();
  ASSERT_EQ(Text(AnnualDrivingHours), "0,0");

  EXPECT_EQ(test::ErrorOf([&] { wb.Confirm(Stage::Fuel); }), "Floating point division by zero");

  EXPECT_TRUE(wb.Box(Stage::Fuel).silver);
  EXPECT_FALSE(wb.Box(Stage::Fuel).reopenShown);
  EXPECT_EQ(wb.Nav().page, Page::Summary);
  EXPECT_TRUE(wb.SheetBoxesVisible());
  EXPECT_TRUE(wb.Box(Stage::Summary).visible);
  EXPECT_NE(Text(TotalTonnesPerYear(Pollutant::CO)), "0");
  EXPECT_EQ(Text(TotalGramsPerSecond(Pollutant::CO)), "0");
  EXPECT_EQ(Text(SummaryGramsPerSecond(Row("337"))), "0");
  EXPECT_EQ(Text(TechFactor(Pollutant::CmHm, VehicleGroup::Truck, FuelKind::PetrolUnleaded)), "");
  EXPECT_EQ(Text(TotalTonnesPerYear(Pollutant::CmHm)), "0");
  ExpectFuelInputsEnabled(Sheet(), true, false);
  EXPECT_TRUE(Sheet().At(FuelQuantity(FuelKind::Diesel)).enabled);
  ExpectObserverSawFinalState();

  // Corrected on page 2, the stages confirm again.
  wb.Back();
  wb.Back();
  wb.Reopen(Stage::DrivingTime);
  Type(DailyDrivingMinutes, "20");
  wb.Confirm(Stage::DrivingTime);
  EXPECT_EQ(wb.Box(Stage::Fuel), kOpen);
  wb.Confirm(Stage::Fuel);
  EXPECT_EQ(wb.Box(Stage::Fuel), kDone);
  EXPECT_NE(Text(SummaryGramsPerSecond(Row("337"))), "0");
}

TEST_F(FlowTest, ErrorInCountsConfirmLeavesTheCountsUnlocked) {
  EnterDepot();
  EXPECT_THROW(Type(WorkDayHours, "x"), CalcError);

  EXPECT_EQ(test::ErrorOf([&] { wb.Confirm(Stage::Counts); }),
            "'x' is not a valid floating point value");

  EXPECT_TRUE(wb.Box(Stage::Counts).silver);
  EXPECT_FALSE(wb.Box(Stage::Counts).reopenShown);
  EXPECT_EQ(wb.Box(Stage::DrivingTime), kOpen);
  ExpectCountsReadOnly(Sheet(), false);
  ExpectObserverSawFinalState();
}

}  // namespace
}  // namespace karbex
