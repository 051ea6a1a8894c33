// A whole depot through all seven calculations, typed as the user types it, against figures
// worked out by hand from the displayed texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_fixture.h"
#include "worksheet/summary_rows.h"

namespace karbex::test {
namespace {

// 26 vehicles: 13 petrol, 10 diesel, 2 on liquefied and 1 on compressed gas; 15 minutes a day
// at a release factor of 0.8; all five fuels in four different units; city transport.
const std::vector<FieldText> kDepot{
    {"VehicleCount[Truck][Petrol]", "8"},
    {"VehicleCount[Truck][Diesel]", "6"},
    {"VehicleCount[Bus][Diesel]", "4"},
    {"VehicleCount[Car][Petrol]", "5"},
    {"VehicleCount[SpecialCar][LiquefiedGas]", "2"},
    {"VehicleCount[SpecialNonCar][CompressedGas]", "1"},
    {"DailyDrivingMinutes", "15"},
    {"ReleaseFactor", "0,8"},
    {"FuelUnit[PetrolUnleaded]", "т"},
    {"FuelQuantity[PetrolUnleaded]", "40"},
    {"DepotSharePercent[PetrolUnleaded]", "2"},
    {"FuelUnit[PetrolLeaded]", "л"},
    {"FuelQuantity[PetrolLeaded]", "3000"},
    {"DepotSharePercent[PetrolLeaded]", "2"},
    {"FuelUnit[Diesel]", "т"},
    {"FuelQuantity[Diesel]", "120"},
    {"DepotSharePercent[Diesel]", "1,5"},
    {"FuelUnit[LiquefiedGas]", "л"},
    {"FuelQuantity[LiquefiedGas]", "8000"},
    {"DepotSharePercent[LiquefiedGas]", "2"},
    {"FuelUnit[CompressedGas]", "м.куб"},
    {"FuelQuantity[CompressedGas]", "20000"},
    {"FuelDensity[CompressedGas]", "0,8"},
    {"DepotSharePercent[CompressedGas]", "2"},
};

// Every GroupFuel and Emission cell not listed reads "0".
const std::vector<FieldText> kExpected{
    {"CountByFuel[Petrol]", "13"},
    {"CountByFuel[Diesel]", "10"},
    {"CountByFuel[LiquefiedGas]", "2"},
    {"CountByFuel[CompressedGas]", "1"},
    {"CountPetrolDiesel", "23"},
    {"CountTotal", "26"},
    {"AnnualDrivingHours", "1300,0"},
    {"AnnualDrivingHoursPetrolDiesel", "1150,0"},
    {"DepotFuelTonnes[PetrolUnleaded]", "0,8000"},
    {"DepotFuelPerVehicle[PetrolUnleaded]", "0,0615"},
    {"DepotFuelTonnes[PetrolLeaded]", "0,0444"},
    {"DepotFuelPerVehicle[PetrolLeaded]", "0,0034"},
    {"DepotFuelTonnes[Diesel]", "1,8000"},
    {"DepotFuelPerVehicle[Diesel]", "0,1800"},
    {"DepotFuelTonnes[LiquefiedGas]", "0,0848"},
    {"DepotFuelPerVehicle[LiquefiedGas]", "0,0424"},
    {"DepotFuelTonnes[CompressedGas]", "0,3200"},
    {"DepotFuelPerVehicle[CompressedGas]", "0,3200"},
    {"GroupFuel[Truck][PetrolUnleaded]", "0,492"},
    {"GroupFuel[Truck][PetrolLeaded]", "0,0272"},
    {"GroupFuel[Truck][Diesel]", "1,08"},
    {"GroupFuel[Bus][Diesel]", "0,72"},
    {"GroupFuel[Car][PetrolUnleaded]", "0,3075"},
    {"GroupFuel[Car][PetrolLeaded]", "0,017"},
    {"GroupFuel[SpecialCar][LiquefiedGas]", "0,0848"},
    {"GroupFuel[SpecialNonCar][CompressedGas]", "0,32"},
    {"PetrolDieselFuelTotal", "2,6437"},
    {"Emission[CO][Truck][PetrolUnleaded]", "0,189"},
    {"Emission[CO][Truck][PetrolLeaded]", "0,010"},
    {"Emission[CO][Truck][Diesel]", "0,065"},
    {"Emission[CO][Bus][Diesel]", "0,045"},
    {"Emission[CO][Car][PetrolUnleaded]", "0,104"},
    {"Emission[CO][Car][PetrolLeaded]", "0,006"},
    {"Emission[CO][SpecialCar][LiquefiedGas]", "0,029"},
    {"Emission[CO][SpecialNonCar][CompressedGas]", "0,050"},
    {"TotalTonnesPerYear[CO]", "0,498"},
    {"TotalGramsPerSecond[CO]", "0,106"},
    {"Emission[CmHm][Truck][PetrolUnleaded]", "0,049"},
    {"Emission[CmHm][Truck][PetrolLeaded]", "0,003"},
    {"Emission[CmHm][Truck][Diesel]", "0,010"},
    {"Emission[CmHm][Bus][Diesel]", "0,007"},
    {"Emission[CmHm][Car][PetrolUnleaded]", "0,015"},
    {"Emission[CmHm][Car][PetrolLeaded]", "8,2E-4"},
    {"Emission[CmHm][SpecialCar][LiquefiedGas]", "0,004"},
    {"Emission[CmHm][SpecialNonCar][CompressedGas]", "0,017"},
    {"TotalTonnesPerYear[CmHm]", "0,106"},
    {"TotalGramsPerSecond[CmHm]", "0,023"},
    {"Emission[NOx][Truck][PetrolUnleaded]", "0,008"},
    {"Emission[NOx][Truck][PetrolLeaded]", "4,3E-4"},
    {"Emission[NOx][Truck][Diesel]", "0,031"},
    {"Emission[NOx][Bus][Diesel]", "0,020"},
    {"Emission[NOx][Car][PetrolUnleaded]", "0,005"},
    {"Emission[NOx][Car][PetrolLeaded]", "2,7E-4"},
    {"Emission[NOx][SpecialCar][LiquefiedGas]", "0,001"},
    {"Emission[NOx][SpecialNonCar][CompressedGas]", "0,007"},
    {"TotalTonnesPerYear[NOx]", "0,073"},
    {"TotalGramsPerSecond[NOx]", "0,016"},
    {"Emission[Soot][Truck][Diesel]", "0,007"},
    {"Emission[Soot][Bus][Diesel]", "0,005"},
    {"TotalTonnesPerYear[Soot]", "0,012"},
    {"TotalGramsPerSecond[Soot]", "0,003"},
    {"Emission[SO2][Truck][PetrolUnleaded]", "3,0E-4"},
    {"Emission[SO2][Truck][PetrolLeaded]", "1,6E-5"},
    {"Emission[SO2][Truck][Diesel]", "0,005"},
    {"Emission[SO2][Bus][Diesel]", "0,004"},
    {"Emission[SO2][Car][PetrolUnleaded]", "1,8E-4"},
    {"Emission[SO2][Car][PetrolLeaded]", "1,0E-5"},
    {"Emission[SO2][SpecialCar][LiquefiedGas]", "5,1E-5"},
    {"TotalTonnesPerYear[SO2]", "0,010"},
    {"TotalGramsPerSecond[SO2]", "0,002"},
    {"Emission[Pb][Truck][PetrolUnleaded]", "6,5E-6"},
    {"Emission[Pb][Truck][PetrolLeaded]", "6,3E-6"},
    {"Emission[Pb][Car][PetrolUnleaded]", "4,1E-6"},
    {"Emission[Pb][Car][PetrolLeaded]", "3,9E-6"},
    {"TotalTonnesPerYear[Pb]", "2,1E-5"},
    {"TotalGramsPerSecond[Pb]", "4,5E-6"},
    {"HmTonnesPerYear[Cd]", "2,6E-8"},
    {"HmGramsPerSecond[Cd]", "6,3E-9"},
    {"HmTonnesPerYear[Cu]", "4,5E-6"},
    {"HmGramsPerSecond[Cu]", "1,1E-6"},
    {"HmTonnesPerYear[Cr]", "1,3E-7"},
    {"HmGramsPerSecond[Cr]", "3,1E-8"},
    {"HmTonnesPerYear[Ni]", "1,9E-7"},
    {"HmGramsPerSecond[Ni]", "4,6E-8"},
    {"HmTonnesPerYear[Se]", "2,6E-8"},
    {"HmGramsPerSecond[Se]", "6,3E-9"},
    {"HmTonnesPerYear[Zn]", "2,6E-6"},
    {"HmGramsPerSecond[Zn]", "6,3E-7"},
};

// The six pollutant sheets and the heavy metals are started by hand here, as the user would start
// them. The vehicle counts, the driving time and the fuel are not called at all: they come from
// the reactions to the typed cells, so a reaction that fails to run shows up as a wrong result
// further down.
TEST(Depot, AllSevenCalculations) {
  Worksheet ws;
  RecordingMessenger messenger;
  // The reactions must be attached before the first cell is typed. Attached later, they would not
  // see the inputs, and the fuel and hours on which the sheets depend would keep their start
  // texts.
  Reactions reactions(ws, messenger);
  // The order of kDepot matters. Typing a vehicle count refreshes the count totals but neither the
  // driving time nor the fuel, so the counts come first. Then the time inputs find 26 vehicles and
  // give 1300,0 hours, 50 per vehicle, and the fuel cells find 13 petrol vehicles, so that 0,8000
  // tonnes become 0,0615 per vehicle.
  SetAll(ws, kDepot);
  for (auto p : kAllPollutants) CalculateSheet(ws, p);
  // Works from the petrol and diesel figures alone: 2,6437 tonnes and 1150,0 hours, not the 1300,0
  // hours of the whole depot. For zinc, with a factor of 1, that gives 2,6E-6 tonnes, and 2,6 g
  // over 1150 * 3600 s is 6,3E-7 g/s.
  CalculateHeavyMetals(ws);

  EXPECT_TRUE(messenger.shown.empty());
  std::vector<FieldId> listed;
  for (const auto& [name, text] : kExpected) {
    // Remembers the id of a cell that has its own expected text, so that the scan after this loop
    // does not demand "0" from it.
    listed.push_back(Id(name));
    // Compares displayed text, not numbers, so the count of decimals, the comma and the exponent
    // form are checked too. The field name is printed because a failure would otherwise show two
    // bare texts.
    EXPECT_EQ(ws.Text(Id(name)), text) << name;
  }
  // Walks the whole worksheet by id instead of a second list, so a matrix cell that wrongly
  // receives a value is caught although kExpected does not name it.
  for (FieldId id = 0; id < field::kCount; ++id) {
    const std::string& name = FieldName(id);
    // rfind with position 0 can match only at the start, which makes it a prefix test. The opening
    // bracket belongs to the prefix, so only cells of these two matrices qualify and single fields
    // such as CountTotal are left alone.
    const bool matrix = name.rfind("GroupFuel[", 0) == 0 || name.rfind("Emission[", 0) == 0;
    // Skips cells outside the matrices and cells already compared. What remains must be zero, for
    // example Emission[Soot][Truck][PetrolUnleaded], although there are 8 petrol trucks.
    if (!matrix || std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
    // The text must be exactly "0". An empty cell or a zero written with decimals fails as well.
    EXPECT_EQ(ws.Text(id), "0") << name;
  }

  // The summary shows the source totals character for character.
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    // Adds the row's code to any failure message below; without it the rows of the loop could not
    // be told apart.
    SCOPED_TRACE(kSummary[r].code);
    FieldId tonnes = 0;
    FieldId grams = 0;
    // A summary row takes its figures from either a pollutant or a heavy metal, held in a variant.
    // get_if returns null when the row holds the other kind, and that sends control to the else
    // branch.
    if (const auto* p = std::get_if<Pollutant>(&kSummary[r].source)) {
      tonnes = field::TotalTonnesPerYear(*p);
      grams = field::TotalGramsPerSecond(*p);
    } else {
      // std::get throws if the variant does not hold a HeavyMetal, so a row with some third kind
      // of source would fail the test instead of being compared with the wrong cells.
      const HeavyMetal m = std::get<HeavyMetal>(kSummary[r].source);
      tonnes = field::HmTonnesPerYear(m);
      grams = field::HmGramsPerSecond(m);
    }
    // The source totals were compared with kExpected above, so equality here ties the summary to
    // the figures worked out by hand. A summary that formatted or rounded the number again could
    // differ in its text and fail.
    EXPECT_EQ(ws.Text(field::SummaryTonnesPerYear(r)), ws.Text(tonnes));
    EXPECT_EQ(ws.Text(field::SummaryGramsPerSecond(r)), ws.Text(grams));
    // Guards against a match between two zeros. This depot has petrol, diesel and gas vehicles, so
    // each source has a tonnage above zero, down to 2,6E-8 for cadmium and selenium.
    EXPECT_NE(ws.Text(field::SummaryTonnesPerYear(r)), "0");
  }
}

}  // namespace
}  // namespace karbex::test
