// How message boxes shape a run: which ones stop it, what the user sees, and what stays undone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli_run.h"

namespace karbex::test {
namespace {

using nlohmann::json;

constexpr const char* kOverLimit =
    "Время внутригаражных разъездов превышает годовое рабочее время.";
constexpr const char* kNoVehicles = "Вы забыли ввести количество автомобилей!";

struct FlowCase {
  const char* name;
  const char* input;
  int exitCode;
  std::vector<std::pair<const char*, const char*>> messages;  // kind, text
  std::vector<std::pair<const char*, const char*>> fields;
};

const FlowCase kCases[] = {
    {"NoVehiclesStopsAtTheCounts",
     "{}",
     1,
     {{"info", kNoVehicles}},
     {{"FuelDensity[CompressedGas]", "0,8"},
      {"DepotFuelTonnes[Diesel]", "0"},
      {"GroupFuel[Bus][Diesel]", "0"},
      {"AnnualDrivingHours", "0"}}},
    {"CountsThatCancelOutAreNoVehicles",
     R"({"VehicleCount[Truck][Petrol]": "2", "VehicleCount[Bus][Petrol]": "-2"})",
     1,
     {{"info", kNoVehicles}},
     {{"CountTotal", "0"}}},
    {"OverLimitIsShownOnceAndTheRunGoesOn",
     R"({"VehicleCount[Truck][Petrol]": "30"})",
     0,
     {{"info", kOverLimit}},
     {{"AnnualDrivingHours", "2000,0"},
      {"AnnualDrivingHoursPetrolDiesel", "2000,0"},
      {"PollutantSummary[337].GramsPerSecond", "0"}}},
    {"OverLimitOfPetrolDieselAlone",
     R"({"VehicleCount[Truck][Petrol]": "30", "VehicleCount[Truck][LiquefiedGas]": "-10"})",
     0,
     {{"info", kOverLimit}},
     {{"AnnualDrivingHours", "1666,7"}, {"AnnualDrivingHoursPetrolDiesel", "2000,0"}}},
    {"DrivingTimeEqualToTheLimitShowsNothing",
     R"({"VehicleCount[Car][Petrol]": "24"})",
     0,
     {},
     {{"AnnualDrivingHours", "2000,0"}}},
    {"RejectedCountEndsTheRunBeforeLaterCells",
     R"({"VehicleCount[Bus][Diesel]": "abc", "VehicleCount[Car][Petrol]": "3"})",
     1,
     {{"error", "'abc' is not a valid integer value."}},
     {{"VehicleCount[Bus][Diesel]", "abc"}, {"VehicleCount[Car][Petrol]", ""}}},
    {"RejectedTimeInputKeepsTheDrivingTime",
     R"({"VehicleCount[Truck][Petrol]": "3", "WorkDayHours": "8.5", "ReleaseFactor": "2"})",
     1,
     {{"error", "'8.5' is not a valid floating point value."}},
     {{"AnnualDrivingHours", "250,0"}, {"ReleaseFactor", "1"}}},
    {"ZeroDrivingTimeWithoutFuel",
     R"({"VehicleCount[Truck][Petrol]": "3", "DailyDrivingMinutes": "0"})",
     1,
     {{"error", "Invalid floating point operation."}},
     {{"AnnualDrivingHours", "0,0"}, {"TotalTonnesPerYear[CO]", "0"}}},
    {"ZeroDrivingTimeWithFuel",
     R"({"VehicleCount[Truck][Petrol]": "3", "DailyDrivingMinutes": "",
         "FuelUnit[PetrolUnleaded]": "т", "FuelQuantity[PetrolUnleaded]": "100"})",
     1,
     {{"error", "Floating point division by zero."}},
     {{"TotalTonnesPerYear[CO]", "0,384"},
      {"TotalGramsPerSecond[CO]", "0"},
      {"TotalTonnesPerYear[CmHm]", "0"}}},
    {"FuelOverflow",
     R"({"VehicleCount[Truck][Petrol]": "1", "FuelUnit[PetrolUnleaded]": "м.куб",
         "FuelQuantity[PetrolUnleaded]": "1E4930"})",
     1,
     {{"error", "Floating point overflow."}},
     {{"DepotFuelTonnes[PetrolUnleaded]", "0"}}},
    {"GroupFuelTypedOverReachesTheSheets",
     R"({"VehicleCount[Truck][Diesel]": "2", "GroupFuel[Truck][Diesel]": "10",
         "PetrolDieselFuelTotal": "2000"})",
     0,
     {},
     {{"AnnualDrivingHours", "166,7"},
      {"Emission[Soot][Truck][Diesel]", "0,069"},
      {"PollutantSummary[328].TonnesPerYear", "0,069"},
      {"PollutantSummary[328].GramsPerSecond", "0,115"},
      {"HmFuelTonnes", "2000"},
      {"PollutantSummary[207].TonnesPerYear", "0,002"},
      {"PollutantSummary[207].GramsPerSecond", "0,003"}}},
    {"RuralSpecificEmissions",
     R"({"VehicleCount[Truck][Petrol]": "10", "TransportKind": "Rural",
         "GroupFuel[Truck][PetrolUnleaded]": "10"})",
     0,
     {},
     {{"Emission[CO][Truck][PetrolUnleaded]", "2,887"},
      {"PollutantSummary[337].TonnesPerYear", "2,887"},
      {"PollutantSummary[337].GramsPerSecond", "0,962"},
      {"TransportKind", "Rural"}}},
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class CalcFlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(CalcFlowTest, MessagesExitCodeAndFields) {
  const FlowCase& c = GetParam();
  const std::string input = WriteTempFile(std::string(c.name) + ".json", c.input);
  const CliResult r = RunCli({"calc", "--json", "--decimal-separator", ",", input});
  ASSERT_EQ(r.exitCode, c.exitCode) << r.err << r.out;
  EXPECT_EQ(r.err, "");
  const json doc = json::parse(r.out);
  EXPECT_EQ(doc["completed"], c.exitCode == 0);
  json expected = json::array();
  for (const auto& [kind, text] : c.messages) expected.push_back({{"kind", kind}, {"text", text}});
  EXPECT_EQ(doc["messages"], expected);
  for (const auto& [name, text] : c.fields) {
    EXPECT_EQ(doc["fields"][name], std::string(text)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, CalcFlowTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace karbex::test
