// Fuel for in-depot driving per fuel kind, and its allocation to the vehicle groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_fixture.h"

namespace karbex::test {
namespace {

// One fuel row of the worksheet as texts: what is typed, and the two results it must show. The
// tonnes are the quantity converted by its unit, times the share in percent; the per-vehicle
// figure divides that by the count. 500 tonnes at 1 percent give 5,0000, and over 20 vehicles
// 0,2500.
struct FuelRow {
  const char* name;
  FuelKind fuel;
  const char* unit;
  const char* quantity;
  const char* density;
  const char* share;
  const char* vehicles;  // CountByFuel of the row's count column
  const char* tonnes;
  const char* perVehicle;
};

using enum FuelKind;

// Litres need the density and a division by a million: 10000 * 530 / 1000000 * 1% is 0,0530. Cubic
// metres need a division by a thousand: 1000 * 0,8 / 1000 * 1% is 0,0080. Units match exactly, so
// capitals, Latin letters or a leading blank give "0" without an error. The division by vehicles
// uses the unrounded tonnes: 0,000149 / 3 shows as 5,0E-5, while the displayed 0,0001 would give
// 3,3E-5. Small and negative results take the exponent form.
const FuelRow kFuelRows[] = {
    {"TonnesOfUnleaded", PetrolUnleaded, "т", "500", "740", "1", "20", "5,0000", "0,2500"},
    {"KilogramsOfDiesel", Diesel, "кг", "250000", "825", "2", "7", "5,0000", "0,7143"},
    {"LitresOfLiquefiedGas", LiquefiedGas, "л", "10000", "530", "1", "3", "0,0530", "0,0177"},
    {"CubicMetresOfCompressedGas", CompressedGas, "м.куб", "1000", "0,8", "1", "100", "0,0080",
     "8,0E-5"},
    {"NoVehiclesGivesZeroPerVehicle", PetrolLeaded, "т", "500", "740", "1", "0", "5,0000", "0"},
    {"StartTexts", PetrolUnleaded, "кг", "0", "740", "1", "0", "0", "0"},
    {"UnitInCapitals", Diesel, "КГ", "250000", "825", "2", "7", "0", "0"},
    {"UnitInLatin", Diesel, "kg", "250000", "825", "2", "7", "0", "0"},
    {"UnitWithLeadingBlank", Diesel, " кг", "250000", "825", "2", "7", "0", "0"},
    {"EmptyDensityZeroesVolumes", LiquefiedGas, "л", "10000", "", "1", "3", "0", "0"},
    {"EmptyDensityLeavesMass", LiquefiedGas, "кг", "10000", "", "1", "3", "0,1000", "0,0333"},
    {"DensityIgnoredForTonnes", PetrolLeaded, "т", "500", "1", "1", "20", "5,0000", "0,2500"},
    {"WholeQuantityAtHundredPercent", PetrolUnleaded, "т", "37", "740", "100", "1", "37,0000",
     "37,0000"},
    {"FourDecimalsCutTheSmallTonnes", PetrolUnleaded, "т", "0,012345", "740", "1", "1", "0,0001",
     "0,0001"},
    {"NegativeQuantityInExponentForm", Diesel, "т", "-500", "825", "1", "20", "-5,0E+0", "-2,5E-1"},
    {"PerVehicleFromUnroundedTonnes", PetrolUnleaded, "т", "0,0149", "740", "1", "3", "0,0001",
     "5,0E-5"},
};

class ComputeFuelTest : public ::testing::TestWithParam<FuelRow> {};

TEST_P(ComputeFuelTest, TonnesAndPerVehicle) {
  const FuelRow& row = GetParam();
  // No reactions are attached to this worksheet, so setting the cells computes nothing and the
  // texts can be set in any order. The results come from the single call to ComputeFuel.
  Worksheet ws;
  ws.SetText(field::FuelUnit(row.fuel), row.unit);
  ws.SetText(field::FuelQuantity(row.fuel), row.quantity);
  ws.SetText(field::FuelDensity(row.fuel), row.density);
  ws.SetText(field::DepotSharePercent(row.fuel), row.share);
  // The count belongs to a column, not to a fuel kind: both petrol kinds map to the one petrol
  // column. The text is set directly, without deriving it from vehicle counts.
  ws.SetText(field::CountByFuel(CountColumnOf(row.fuel)), row.vehicles);
  ComputeFuel(ws);
  EXPECT_EQ(ws.Text(field::DepotFuelTonnes(row.fuel)), row.tonnes);
  EXPECT_EQ(ws.Text(field::DepotFuelPerVehicle(row.fuel)), row.perVehicle);
}

// The row's name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and needs the names to be unique within the suite, which binds new rows too.
INSTANTIATE_TEST_SUITE_P(Fuel, ComputeFuelTest, ::testing::ValuesIn(kFuelRows),
                         [](const auto& p) { return std::string(p.param.name); });

// Both petrol rows divide by the one petrol count.
TEST(ComputeFuel, PetrolRowsShareThePetrolCount) {
  // The share is left at its start text, which acts as 1 percent: 100 tonnes become 1, and 1 / 4
  // is 0,2500; 300 tonnes become 3, and 3 / 4 is 0,7500. The diesel count of 1 differs on purpose
  // from the petrol count, since dividing by it would give 1,0000 and 3,0000.
  Worksheet ws;
  SetAll(ws, {{"FuelUnit[PetrolUnleaded]", "т"},
              {"FuelQuantity[PetrolUnleaded]", "100"},
              {"FuelUnit[PetrolLeaded]", "т"},
              {"FuelQuantity[PetrolLeaded]", "300"},
              {"CountByFuel[Petrol]", "4"},
              {"CountByFuel[Diesel]", "1"}});
  ComputeFuel(ws);
  ExpectTexts(ws, {{"DepotFuelPerVehicle[PetrolUnleaded]", "0,2500"},
                   {"DepotFuelPerVehicle[PetrolLeaded]", "0,7500"}});
}

// One unreadable cell in an otherwise valid set of fuel rows, and the row at which the calculation
// must stop.
struct FuelErrorRow {
  const char* name;
  FieldText input;
  FuelKind failing;  // this row and the ones after keep their old results
};

// The units in this test are tonnes, yet a bad density still fails, so the density is read even
// where the conversion does not use it. An empty count is an error here, unlike an empty density,
// which reads as zero.
const FuelErrorRow kFuelErrors[] = {
    {"RejectedQuantity", {"FuelQuantity[Diesel]", "1 2"}, Diesel},
    {"RejectedDensity", {"FuelDensity[LiquefiedGas]", "abc"}, LiquefiedGas},
    {"RejectedShare", {"DepotSharePercent[PetrolUnleaded]", "5%"}, PetrolUnleaded},
    {"UnreadableCount", {"CountByFuel[CompressedGas]", ""}, CompressedGas},
};

class ComputeFuelErrorTest : public ::testing::TestWithParam<FuelErrorRow> {};

// Rows are finished one after another, and nothing is rolled back when a later one throws. "old"
// is no number ComputeFuel could write, so a cell that still shows it was not written.
TEST_P(ComputeFuelErrorTest, RowsBeforeTheFaultyRowAreUpdated) {
  const FuelErrorRow& row = GetParam();
  Worksheet ws;
  for (auto fk : kAllFuelKinds) {
    ws.SetText(field::FuelUnit(fk), "т");
    ws.SetText(field::FuelQuantity(fk), "10");
    ws.SetText(field::DepotFuelTonnes(fk), "old");
    ws.SetText(field::DepotFuelPerVehicle(fk), "old");
  }
  // Must follow the loop, which would otherwise replace the faulty quantity with a valid "10".
  SetAll(ws, {row.input});
  EXPECT_EQ(ErrorOf([&] { ComputeFuel(ws); }), NotANumber(row.input.text));
  for (auto fk : kAllFuelKinds) {
    // The comparison is strict because the faulty row itself must stay untouched. Even with an
    // unreadable count, which only the per-vehicle figure needs, its tonnes keep "old": a row is
    // read completely before either result is written.
    const bool updated = Index(fk) < Index(row.failing);
    // 10 tonnes at the start share of 1 percent are 0,1000. The counts are at their start text, so
    // the per-vehicle figure of an updated row is "0" and no division by zero takes place.
    EXPECT_EQ(ws.Text(field::DepotFuelTonnes(fk)), updated ? "0,1000" : "old") << Identifier(fk);
    EXPECT_EQ(ws.Text(field::DepotFuelPerVehicle(fk)), updated ? "0" : "old") << Identifier(fk);
  }
}

INSTANTIATE_TEST_SUITE_P(Fuel, ComputeFuelErrorTest, ::testing::ValuesIn(kFuelErrors),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ComputeFuel, PointSeparator) {
  // The separator given to the worksheet governs both directions: "0.8" is read with a point and
  // the results are written with one, in the exponent form as well.
  Worksheet ws('.');
  SetAll(ws, {{"FuelUnit[CompressedGas]", "м.куб"},
              {"FuelQuantity[CompressedGas]", "1000"},
              {"FuelDensity[CompressedGas]", "0.8"},
              {"CountByFuel[CompressedGas]", "100"}});
  ComputeFuel(ws);
  ExpectTexts(ws, {{"DepotFuelTonnes[CompressedGas]", "0.0080"},
                   {"DepotFuelPerVehicle[CompressedGas]", "8.0E-5"}});
}

// One allocation case. A cell is the per-vehicle figure times the group's count for that fuel, and
// the total adds the petrol and diesel cells.
struct AllocationRow {
  const char* name;
  std::vector<FieldText> inputs;    // per-vehicle texts and counts over "0" and empty counts
  std::vector<FieldText> expected;  // GroupFuel cells; every other one must read "0"
  const char* total;
};

// The factors are the displayed per-vehicle texts, so a third of a tonne counts as 0,3333 and
// three vehicles add up to 0,9999, not 1. Cells use the shortest form, 0,75, while the total keeps
// four decimals, 0,7500. In the gas case 3 and 2 tonnes are allocated, yet the total is the
// diesel's 0,0001 alone.
const AllocationRow kAllocationRows[] = {
    {"ThirdsOfOneTonne",
     {{"DepotFuelPerVehicle[PetrolUnleaded]", "0,3333"},
      {"VehicleCount[Truck][Petrol]", "2"},
      {"VehicleCount[Bus][Petrol]", "1"}},
     {{"GroupFuel[Truck][PetrolUnleaded]", "0,6666"}, {"GroupFuel[Bus][PetrolUnleaded]", "0,3333"}},
     "0,9999"},
    {"ShortestFormWithoutTrailingZeros",
     {{"DepotFuelPerVehicle[Diesel]", "0,2500"}, {"VehicleCount[Car][Diesel]", "3"}},
     {{"GroupFuel[Car][Diesel]", "0,75"}},
     "0,7500"},
    {"SmallProductInExponentNotation",
     {{"DepotFuelPerVehicle[PetrolLeaded]", "5,0E-5"}, {"VehicleCount[SpecialCar][Petrol]", "1"}},
     {{"GroupFuel[SpecialCar][PetrolUnleaded]", "0"},
      {"GroupFuel[SpecialCar][PetrolLeaded]", "5E-5"}},
     "5,0E-5"},
    {"PetrolCountServesBothPetrolKinds",
     {{"DepotFuelPerVehicle[PetrolUnleaded]", "0,1000"},
      {"DepotFuelPerVehicle[PetrolLeaded]", "0,0200"},
      {"VehicleCount[SpecialNonCar][Petrol]", "5"}},
     {{"GroupFuel[SpecialNonCar][PetrolUnleaded]", "0,5"},
      {"GroupFuel[SpecialNonCar][PetrolLeaded]", "0,1"}},
     "0,6000"},
    {"GasIsLeftOutOfTheTotal",
     {{"DepotFuelPerVehicle[LiquefiedGas]", "1,5000"},
      {"DepotFuelPerVehicle[CompressedGas]", "2,0000"},
      {"DepotFuelPerVehicle[Diesel]", "0,0001"},
      {"VehicleCount[Bus][LiquefiedGas]", "2"},
      {"VehicleCount[Bus][CompressedGas]", "1"},
      {"VehicleCount[Bus][Diesel]", "1"}},
     {{"GroupFuel[Bus][LiquefiedGas]", "3"},
      {"GroupFuel[Bus][CompressedGas]", "2"},
      {"GroupFuel[Bus][Diesel]", "0,0001"}},
     "0,0001"},
    {"ZeroPerVehicleZeroesTheColumn",
     {{"VehicleCount[Truck][Diesel]", "7"}, {"VehicleCount[Car][Diesel]", "3"}},
     {},
     "0"},
    {"NoVehicles", {{"DepotFuelPerVehicle[Diesel]", "0,5000"}}, {}, "0"},
    {"CountsReadAsNumbers",
     {{"DepotFuelPerVehicle[Diesel]", "0,5000"}, {"VehicleCount[Truck][Diesel]", "2,5"}},
     {{"GroupFuel[Truck][Diesel]", "1,25"}},
     "1,2500"},
};

class AllocateGroupFuelTest : public ::testing::TestWithParam<AllocationRow> {};

TEST_P(AllocateGroupFuelTest, GroupCellsAndTheTotal) {
  const AllocationRow& row = GetParam();
  Worksheet ws;
  SetAll(ws, row.inputs);
  AllocateGroupFuel(ws);
  for (auto g : kAllGroups) {
    for (auto fk : kAllFuelKinds) {
      const FieldId id = field::GroupFuel(g, fk);
      // Starts from zero and is replaced only if the row lists this cell, so a value that lands in
      // a wrong group or fuel column fails too.
      std::string expected = "0";
      for (const auto& [name, text] : row.expected)
        if (Id(name) == id) expected = text;
      EXPECT_EQ(ws.Text(id), expected) << FieldName(id);
    }
  }
  EXPECT_EQ(ws.Text(field::PetrolDieselFuelTotal), row.total);
}

INSTANTIATE_TEST_SUITE_P(Allocation, AllocateGroupFuelTest, ::testing::ValuesIn(kAllocationRows),
                         [](const auto& p) { return std::string(p.param.name); });

// "$A" passes the count totals but not the number reader: the rows from its row on keep
// their old texts, and the total is not recomputed.
TEST(AllocateGroupFuel, RejectedCountStopsAtItsRow) {
  // The matrix is filled group by group. The groups before Car are written, Truck with 0,5 * 2 = 1
  // in the diesel column, before the bad count is reached.
  Worksheet ws;
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) ws.SetText(field::GroupFuel(g, fk), "old");
  SetAll(ws, {{"PetrolDieselFuelTotal", "old total"},
              {"DepotFuelPerVehicle[Diesel]", "0,5000"},
              {"VehicleCount[Truck][Diesel]", "2"},
              {"VehicleCount[Car][LiquefiedGas]", "$A"}});
  EXPECT_EQ(ErrorOf([&] { AllocateGroupFuel(ws); }), NotANumber("$A"));
  for (auto g : kAllGroups) {
    for (auto fk : kAllFuelKinds) {
      const FieldId id = field::GroupFuel(g, fk);
      // The whole Car row keeps "old", including the columns ahead of the faulty liquefied gas
      // cell, because the counts of a group are read before its cells are written.
      std::string expected = Index(g) >= Index(VehicleGroup::Car) ? "old" : "0";
      if (g == VehicleGroup::Truck && fk == Diesel) expected = "1";
      EXPECT_EQ(ws.Text(id), expected) << FieldName(id);
    }
  }
  EXPECT_EQ(ws.Text(field::PetrolDieselFuelTotal), "old total");
}

TEST(AllocateGroupFuel, UnreadablePerVehicleWritesNothing) {
  Worksheet ws;
  ws.SetText(field::DepotFuelPerVehicle(CompressedGas), "");
  // The log is attached after the setup, so it holds only what AllocateGroupFuel writes. It must
  // stay empty: the per-vehicle figures are read before the first cell is written, even for the
  // last fuel kind.
  WriteLog log(ws);
  EXPECT_EQ(ErrorOf([&] { AllocateGroupFuel(ws); }), NotANumber(""));
  EXPECT_TRUE(log.ids.empty());
}

// Floating-point addition is not associative, so another order of the same cells can change the
// last digits of the sum. The order is therefore part of the result and is fixed here.
TEST(AllocateGroupFuel, TotalAddsUnleadedThenLeadedThenDieselColumns) {
  Worksheet ws;
  std::vector<FieldId> cells;
  // Hands over the gas columns too, so that reading one of them for the total would appear as an
  // extra entry.
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) cells.push_back(field::GroupFuel(g, fk));
  const auto order = ReadOrder(
      ws, [&] { AllocateGroupFuel(ws); },
      field::GroupFuel(VehicleGroup::SpecialNonCar, CompressedGas), cells);
  std::vector<std::string> expected;
  // Fuel is the outer loop: the total runs down one column after another, although the cells are
  // filled row by row.
  for (auto fk : {PetrolUnleaded, PetrolLeaded, Diesel})
    for (auto g : kAllGroups) expected.push_back(FieldName(field::GroupFuel(g, fk)));
  EXPECT_EQ(order, expected);
}

TEST(AllocateGroupFuel, PointSeparator) {
  Worksheet ws('.');
  SetAll(ws,
         {{"DepotFuelPerVehicle[PetrolUnleaded]", "0.3333"}, {"VehicleCount[Truck][Petrol]", "2"}});
  AllocateGroupFuel(ws);
  ExpectTexts(
      ws, {{"GroupFuel[Truck][PetrolUnleaded]", "0.6666"}, {"PetrolDieselFuelTotal", "0.6666"}});
}

}  // namespace
}  // namespace karbex::test
