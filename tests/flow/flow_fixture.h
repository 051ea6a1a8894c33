// A Workbench with a recording messenger and an observer that keeps every layout it was shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/workbench.h"
#include "tests/support/error_of.h"
#include "tests/support/recording_messenger.h"

namespace karbex {

using test::RecordingMessenger;

struct Layout {
  std::array<StageBoxState, kAllStages.size()> boxes;
  bool exportBox = false;
  bool sheetBoxes = false;
  Navigation nav;
  bool operator==(const Layout&) const = default;
};

inline Layout LayoutOf(const Workbench& wb) {
  Layout l;
  for (Stage s : kAllStages) l.boxes[Index(s)] = wb.Box(s);
  l.exportBox = wb.ExportBoxVisible();
  l.sheetBoxes = wb.SheetBoxesVisible();
  l.nav = wb.Nav();
  return l;
}

class LayoutRecorder : public WorkbenchObserver {
 public:
  explicit LayoutRecorder(Workbench& wb) : wb_(wb) { wb_.AddObserver(this); }
  ~LayoutRecorder() override { wb_.RemoveObserver(this); }
  void OnLayoutChanged() override { seen.push_back(LayoutOf(wb_)); }

  std::vector<Layout> seen;

 private:
  Workbench& wb_;
};

// One workbench; a table row builds its own, a test fixture derives from it.
struct Bench {
  Worksheet& Sheet() { return wb.Sheet(); }
  const std::string& Text(FieldId id) { return wb.Sheet().Text(id); }
  void Type(FieldId id, std::string_view text) { wb.Sheet().SetText(id, text); }

  // Ten petrol trucks and five diesel buses, 500 t of unleaded petrol and 200 t of diesel.
  void EnterDepot() {
    using namespace field;
    Type(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
    Type(VehicleCount(VehicleGroup::Bus, CountFuel::Diesel), "5");
    Type(FuelUnit(FuelKind::PetrolUnleaded), "т");
    Type(FuelQuantity(FuelKind::PetrolUnleaded), "500");
    Type(FuelUnit(FuelKind::Diesel), "т");
    Type(FuelQuantity(FuelKind::Diesel), "200");
  }

  // From the title page through the counts and the driving time, as the user clicks them.
  void ReachFuelStage() {
    wb.Forward();
    wb.Confirm(Stage::Counts);
    wb.Confirm(Stage::DrivingTime);
  }

  void ReachSummaryStage() {
    ReachFuelStage();
    wb.Confirm(Stage::Fuel);
  }

  // The window must always be left showing the workbench's final state.
  void ExpectObserverSawFinalState() {
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_TRUE(recorder.seen.back() == LayoutOf(wb));
  }

  RecordingMessenger messages;
  Workbench wb{messages, ','};
  LayoutRecorder recorder{wb};
};

class FlowTest : public ::testing::Test, protected Bench {};

}  // namespace karbex
