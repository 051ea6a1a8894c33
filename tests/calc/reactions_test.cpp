// What typing into a cell sets off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_fixture.h"

namespace karbex::test {
namespace {

// Results that disagree with the inputs, so that every recomputation shows.
const std::vector<FieldText> kStale{
    {"VehicleCount[Truck][Petrol]", "3"},
    {"CountByFuel[Petrol]", "9"},
    {"CountPetrolDiesel", "9"},
    {"CountTotal", "9"},
    {"AnnualDrivingHours", "7,0"},
    {"FuelUnit[PetrolUnleaded]", "т"},
    {"FuelQuantity[PetrolUnleaded]", "100"},
    {"DepotFuelTonnes[PetrolUnleaded]", "7"},
    {"DepotFuelPerVehicle[PetrolUnleaded]", "7"},
    {"GroupFuel[Truck][PetrolUnleaded]", "7"},
    {"PetrolDieselFuelTotal", "7"},
};

// One typed cell and the groups of calculations it must set off. With no flag set, nothing but the
// typed cell may be written.
struct ReactionRow {
  const char* name;
  FieldText typed;
  bool counts;   // the count totals ran
  bool driving;  // the driving time ran
  bool fuel;     // the fuel and its allocation ran
};

// Typing a count refreshes only the count totals; driving time and fuel wait for one of their own
// inputs. Typing over a result, such as GroupFuel, does not set off the total built from it. An
// emptied time input still counts as a change and is accepted.
const ReactionRow kReactionRows[] = {
    {"VehicleCount", {"VehicleCount[SpecialNonCar][CompressedGas]", "2"}, true, false, false},
    {"DailyDrivingMinutes", {"DailyDrivingMinutes", "30"}, false, true, false},
    {"WorkDaysPerYear", {"WorkDaysPerYear", "200"}, false, true, false},
    {"WorkDayHours", {"WorkDayHours", "7"}, false, true, false},
    {"ReleaseFactor", {"ReleaseFactor", "0,5"}, false, true, false},
    {"EmptiedTimeInput", {"ReleaseFactor", ""}, false, true, false},
    {"FuelUnit", {"FuelUnit[Diesel]", "л"}, false, false, true},
    {"FuelQuantity", {"FuelQuantity[LiquefiedGas]", "5"}, false, false, true},
    {"FuelDensity", {"FuelDensity[CompressedGas]", "0,8"}, false, false, true},
    {"DepotSharePercent", {"DepotSharePercent[PetrolLeaded]", "3"}, false, false, true},
    {"GroupFuel", {"GroupFuel[Bus][Diesel]", "5"}, false, false, false},
    {"PetrolDieselFuelTotal", {"PetrolDieselFuelTotal", "5"}, false, false, false},
    {"TransportKind", {"TransportKind", "Rural"}, false, false, false},
    {"SheetCell", {"TechFactor[CO][Bus][Diesel]", "5"}, false, false, false},
    {"HeavyMetalCell", {"HmHours", "5"}, false, false, false},
    {"SummaryCell", {"PollutantSummary[337].TonnesPerYear", "5"}, false, false, false},
    {"ApplicationNumber", {"ApplicationNumber", "5"}, false, false, false},
};

class ReactionTest : public ::testing::TestWithParam<ReactionRow> {};

TEST_P(ReactionTest, RunsItsCalculationsOnly) {
  const ReactionRow& row = GetParam();
  Worksheet ws;
  // Set before the reactions are attached; otherwise typing the stale texts would already correct
  // them and nothing would be left to detect.
  SetAll(ws, kStale);
  RecordingMessenger messenger;
  Reactions reactions(ws, messenger);
  WriteLog log(ws);
  SetAll(ws, {row.typed});

  // With no calculation expected, the log must hold exactly one write, the typed cell itself. This
  // is stricter than comparing results, since it also catches a recalculation that writes the same
  // text again.
  if (!row.counts && !row.driving && !row.fuel) {
    EXPECT_EQ(log.Names(), std::vector<std::string>{row.typed.field});
    return;
  }
  // "7" and "9" are the stale texts in kStale, chosen so that a recalculation cannot reproduce
  // them. With 100 tonnes at 1 percent the fuel becomes 1,0000; over the stale count of 9 that is
  // 0,1111 per vehicle, and three trucks get 0,3333.
  auto changed = [&](const char* name) {
    return ws.Text(Id(name)) != "7" && ws.Text(Id(name)) != "9";
  };
  EXPECT_EQ(changed("CountTotal"), row.counts);
  // The hours carry one decimal, so their stale text is "7,0" and the helper above cannot judge
  // them.
  EXPECT_EQ(ws.Text(field::AnnualDrivingHours) != "7,0", row.driving);
  EXPECT_EQ(changed("DepotFuelTonnes[PetrolUnleaded]"), row.fuel);
  EXPECT_EQ(changed("GroupFuel[Truck][PetrolUnleaded]"), row.fuel);
  EXPECT_EQ(changed("PetrolDieselFuelTotal"), row.fuel);
}

INSTANTIATE_TEST_SUITE_P(Fields, ReactionTest, ::testing::ValuesIn(kReactionRows),
                         [](const auto& p) { return std::string(p.param.name); });

// A typed text that makes its reaction fail, the message expected, and the cells that show how far
// the work got.
struct ReactionErrorRow {
  const char* name;
  std::vector<FieldText> before;  // set without reactions
  FieldText typed;
  const char* error;
  std::vector<FieldText> after;
};

// In the first row the petrol column is summed before the diesel column fails, so
// CountByFuel[Petrol] goes from 9 to 3 while CountTotal keeps 9. A time input holding one blank is
// rejected, although an empty one is accepted.
const ReactionErrorRow kReactionErrors[] = {
    {"CountRejected",
     {},
     {"VehicleCount[Bus][Diesel]", "-"},
     "'-' is not a valid integer value",
     {{"CountByFuel[Petrol]", "3"}, {"CountTotal", "9"}}},
    // The changed cell is read before the driving time reads the total.
    {"TimeInputReadFirst",
     {{"CountTotal", "x"}},
     {"WorkDayHours", "y"},
     "'y' is not a valid floating point value",
     {{"AnnualDrivingHours", "7,0"}}},
    {"BlankTimeInput",
     {},
     {"DailyDrivingMinutes", " "},
     "' ' is not a valid floating point value",
     {{"AnnualDrivingHours", "7,0"}}},
    // The rows before the faulty one are recomputed; the allocation does not run.
    {"FuelRejected",
     {},
     {"FuelDensity[Diesel]", "8,2,5"},
     "'8,2,5' is not a valid floating point value",
     {{"DepotFuelTonnes[PetrolUnleaded]", "1,0000"},
      {"GroupFuel[Truck][PetrolUnleaded]", "7"},
      {"PetrolDieselFuelTotal", "7"}}},
};

class ReactionErrorTest : public ::testing::TestWithParam<ReactionErrorRow> {};

TEST_P(ReactionErrorTest, StopsTheReaction) {
  const ReactionErrorRow& row = GetParam();
  Worksheet ws;
  SetAll(ws, kStale);
  // Applied over the stale texts and still without reactions, so an unreadable CountTotal can be
  // planted without raising an error at this point.
  SetAll(ws, row.before);
  RecordingMessenger messenger;
  Reactions reactions(ws, messenger);
  // The error of a reaction passes out through the call that typed the cell.
  EXPECT_EQ(ErrorOf([&] { SetAll(ws, {row.typed}); }), row.error);
  // The rejected text stays in its cell; a failed reaction does not bring back the former one.
  EXPECT_EQ(ws.Text(Id(row.typed.field)), row.typed.text);
  ExpectTexts(ws, row.after);
}

INSTANTIATE_TEST_SUITE_P(Fields, ReactionErrorTest, ::testing::ValuesIn(kReactionErrors),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace karbex::test
