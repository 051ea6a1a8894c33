// Count totals and the annual in-depot driving time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_fixture.h"

namespace karbex::test {
namespace {

const std::vector<FieldId> kTotals{
    Id("CountByFuel[Petrol]"),        Id("CountByFuel[Diesel]"), Id("CountByFuel[LiquefiedGas]"),
    Id("CountByFuel[CompressedGas]"), Id("CountPetrolDiesel"),   Id("CountTotal")};

struct CountRow {
  const char* name;
  std::vector<FieldText> counts;
  std::vector<const char*> totals;  // kTotals after the run; "old" where the error left them
  const char* error;
};

const CountRow kCountRows[] = {
    {"AllEmpty", {}, {"0", "0", "0", "0", "0", "0"}, ""},
    {"ThreeColumns",
     {{"VehicleCount[Truck][Petrol]", "3"},
      {"VehicleCount[Bus][Diesel]", "2"},
      {"VehicleCount[Car][CompressedGas]", "1"}},
     {"3", "2", "0", "1", "5", "6"},
     ""},
    {"HexCountsAsTen",
     {{"VehicleCount[SpecialCar][LiquefiedGas]", "$A"}, {"VehicleCount[Bus][LiquefiedGas]", "2"}},
     {"0", "0", "12", "0", "0", "12"},
     ""},
    {"NegativeCountsAdd",
     {{"VehicleCount[Truck][Petrol]", "5"},
      {"VehicleCount[Car][Petrol]", "-7"},
      {"VehicleCount[Bus][CompressedGas]", "-1"}},
     {"-2", "0", "0", "-1", "-2", "-3"},
     ""},
    {"RejectedCountStopsAtItsColumn",
     {{"VehicleCount[Truck][Petrol]", "4"},
      {"VehicleCount[Bus][LiquefiedGas]", "x"},
      {"VehicleCount[Car][Diesel]", "2"}},
     {"4", "2", "old", "old", "old", "old"},
     "'x' is not a valid integer value"},
    {"LoneMinusIsRejected",
     {{"VehicleCount[SpecialNonCar][Petrol]", "-"}},
     {"old", "old", "old", "old", "old", "old"},
     "'-' is not a valid integer value"},
    {"TrailingBlankIsRejected",
     {{"VehicleCount[Truck][Diesel]", "3 "}},
     {"0", "old", "old", "old", "old", "old"},
     "'3 ' is not a valid integer value"},
    {"ColumnSumOverflows",
     {{"VehicleCount[Truck][Diesel]", "2147483647"}, {"VehicleCount[Car][Diesel]", "1"}},
     {"0", "old", "old", "old", "old", "old"},
     "Integer overflow"},
    {"NegativeColumnSumOverflows",
     {{"VehicleCount[Truck][Petrol]", "-2147483648"}, {"VehicleCount[Bus][Petrol]", "-1"}},
     {"old", "old", "old", "old", "old", "old"},
     "Integer overflow"},
    {"PetrolDieselSumOverflows",
     {{"VehicleCount[Truck][Petrol]", "2147483647"}, {"VehicleCount[Bus][Diesel]", "1"}},
     {"2147483647", "1", "0", "0", "old", "old"},
     "Integer overflow"},
    {"GrandTotalOverflows",
     {{"VehicleCount[Truck][Petrol]", "2000000000"},
      {"VehicleCount[Car][CompressedGas]", "2000000000"}},
     {"2000000000", "0", "0", "2000000000", "2000000000", "old"},
     "Integer overflow"},
    {"LargestTotalStillFits",
     {{"VehicleCount[Truck][Petrol]", "2147483646"}, {"VehicleCount[Bus][CompressedGas]", "1"}},
     {"2147483646", "0", "0", "1", "2147483646", "2147483647"},
     ""},
};

class CountTotalsTest : public ::testing::TestWithParam<CountRow> {};

TEST_P(CountTotalsTest, TotalsAndWhereAnErrorStops) {
  const CountRow& row = GetParam();
  Worksheet ws;
  for (FieldId id : kTotals) ws.SetText(id, "old");
  SetAll(ws, row.counts);
  EXPECT_EQ(ErrorOf([&] { ComputeCountTotals(ws); }), row.error);
  for (std::size_t i = 0; i < kTotals.size(); ++i) {
    EXPECT_EQ(ws.Text(kTotals[i]), row.totals[i]) << FieldName(kTotals[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, CountTotalsTest, ::testing::ValuesIn(kCountRows),
                         [](const auto& p) { return std::string(p.param.name); });

constexpr const char* kOverLimit =
    "Время внутригаражных разъездов превышает годовое рабочее время.";

struct DrivingRow {
  const char* name;
  std::vector<FieldText> inputs;  // over the start texts 20 min, 250 days, 8 h, factor 1
  const char* allHours;
  const char* petrolDieselHours;
  FontColour allColour;
  FontColour petrolDieselColour;
  int messages;
};

constexpr auto kBlack = FontColour::Black;
constexpr auto kRed = FontColour::Red;

const DrivingRow kDrivingRows[] = {
    {"TenVehicles",
     {{"CountTotal", "10"}, {"CountPetrolDiesel", "10"}},
     "833,3",
     "833,3",
     kBlack,
     kBlack,
     0},
    {"ThirtyVehiclesCappedAtWorkingTime",
     {{"CountTotal", "30"}, {"CountPetrolDiesel", "10"}},
     "2000,0",
     "833,3",
     kRed,
     kBlack,
     1},
    {"BothOverShowTheMessageTwice",
     {{"CountTotal", "40"}, {"CountPetrolDiesel", "30"}},
     "2000,0",
     "2000,0",
     kRed,
     kRed,
     2},
    {"EqualToTheLimitStaysBlack",
     {{"CountTotal", "24"}, {"CountPetrolDiesel", "24"}},
     "2000,0",
     "2000,0",
     kBlack,
     kBlack,
     0},
    {"EmptyWorkDayMeansNoWorkingTime",
     {{"CountTotal", "10"}, {"CountPetrolDiesel", "0"}, {"WorkDayHours", ""}},
     "0,0",
     "0,0",
     kRed,
     kBlack,
     1},
    {"NoVehiclesReadsZeroPointZero", {}, "0,0", "0,0", kBlack, kBlack, 0},
    {"OnlyPetrolDieselOverWithNegativeGasCounts",
     {{"CountTotal", "5"}, {"CountPetrolDiesel", "30"}},
     "416,7",
     "2000,0",
     kBlack,
     kRed,
     1},
    {"EmptyInputsCountAsZero",
     {{"CountTotal", "10"}, {"CountPetrolDiesel", "10"}, {"DailyDrivingMinutes", ""}},
     "0,0",
     "0,0",
     kBlack,
     kBlack,
     0},
    {"FractionalFactorRoundsToOneDecimal",
     {{"CountTotal", "60"},
      {"CountPetrolDiesel", "51"},
      {"DailyDrivingMinutes", "10"},
      {"WorkDaysPerYear", "253"},
      {"ReleaseFactor", "0,75"}},
     "1897,5",
     "1612,9",
     kBlack,
     kBlack,
     0},
};

FontColour Other(FontColour c) { return c == kRed ? kBlack : kRed; }

class DrivingTimeTest : public ::testing::TestWithParam<DrivingRow> {};

TEST_P(DrivingTimeTest, HoursColoursAndMessages) {
  const DrivingRow& row = GetParam();
  Worksheet ws;
  SetAll(ws, row.inputs);
  // Start from the other colour so that every cell shows it was set.
  ws.SetColour(field::AnnualDrivingHours, Other(row.allColour));
  ws.SetColour(field::AnnualDrivingHoursPetrolDiesel, Other(row.petrolDieselColour));
  RecordingMessenger messenger;
  ComputeDrivingTime(ws, messenger);

  EXPECT_EQ(ws.Text(field::AnnualDrivingHours), row.allHours);
  EXPECT_EQ(ws.Text(field::AnnualDrivingHoursPetrolDiesel), row.petrolDieselHours);
  EXPECT_EQ(ws.At(field::AnnualDrivingHours).colour, row.allColour);
  EXPECT_EQ(ws.At(field::AnnualDrivingHoursPetrolDiesel).colour, row.petrolDieselColour);
  ASSERT_EQ(messenger.shown.size(), static_cast<std::size_t>(row.messages));
  for (const auto& [kind, text] : messenger.shown) {
    EXPECT_EQ(kind, MessageKind::Info);
    EXPECT_EQ(text, kOverLimit);
  }
}

INSTANTIATE_TEST_SUITE_P(DrivingTime, DrivingTimeTest, ::testing::ValuesIn(kDrivingRows),
                         [](const auto& p) { return std::string(p.param.name); });

// The message comes while the cell is already red and still shows its old hours.
TEST(DrivingTime, MessageComesAfterTheColourAndBeforeTheText) {
  Worksheet ws;
  SetAll(ws, {{"CountTotal", "30"}, {"CountPetrolDiesel", "30"}, {"AnnualDrivingHours", "old"}});
  RecordingMessenger messenger;
  std::vector<std::pair<FontColour, std::string>> atMessage;
  messenger.onShow = [&] {
    atMessage.emplace_back(ws.At(field::AnnualDrivingHours).colour,
                           ws.Text(field::AnnualDrivingHours));
  };
  ComputeDrivingTime(ws, messenger);
  ASSERT_EQ(atMessage.size(), 2u);
  EXPECT_EQ(atMessage[0], std::make_pair(kRed, std::string("old")));
  EXPECT_EQ(ws.Text(field::AnnualDrivingHours), "2000,0");
}

struct DrivingErrorRow {
  const char* name;
  FieldText input;
  const char* error;
};

const DrivingErrorRow kDrivingErrors[] = {
    {"BlankMinutes", {"DailyDrivingMinutes", " "}, "' ' is not a valid floating point value"},
    {"PointInCommaLocale", {"WorkDaysPerYear", "2.5"}, "'2.5' is not a valid floating point value"},
    {"LetterInFactor", {"ReleaseFactor", "1x"}, "'1x' is not a valid floating point value"},
    {"EmptyTotal", {"CountTotal", ""}, "'' is not a valid floating point value"},
    {"OverflowingProduct", {"DailyDrivingMinutes", "1E4930"}, "Floating point overflow"},
};

class DrivingTimeErrorTest : public ::testing::TestWithParam<DrivingErrorRow> {};

TEST_P(DrivingTimeErrorTest, ResultsAndColoursKeepTheirState) {
  const DrivingErrorRow& row = GetParam();
  Worksheet ws;
  SetAll(ws, {{"CountTotal", "30"},
              {"CountPetrolDiesel", "30"},
              {"AnnualDrivingHours", "old"},
              {"AnnualDrivingHoursPetrolDiesel", "old too"}});
  ws.SetColour(field::AnnualDrivingHours, kRed);
  SetAll(ws, {row.input});
  RecordingMessenger messenger;
  EXPECT_EQ(ErrorOf([&] { ComputeDrivingTime(ws, messenger); }), row.error);
  EXPECT_EQ(ws.Text(field::AnnualDrivingHours), "old");
  EXPECT_EQ(ws.Text(field::AnnualDrivingHoursPetrolDiesel), "old too");
  EXPECT_EQ(ws.At(field::AnnualDrivingHours).colour, kRed);
  EXPECT_TRUE(messenger.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(DrivingTime, DrivingTimeErrorTest, ::testing::ValuesIn(kDrivingErrors),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DrivingTime, PointSeparatorReadsAndWritesPoints) {
  Worksheet ws('.');
  SetAll(ws, {{"CountTotal", "10"}, {"CountPetrolDiesel", "9"}, {"ReleaseFactor", "0.75"}});
  RecordingMessenger messenger;
  ComputeDrivingTime(ws, messenger);
  EXPECT_EQ(ws.Text(field::AnnualDrivingHours), "625.0");
  EXPECT_EQ(ws.Text(field::AnnualDrivingHoursPetrolDiesel), "562.5");

  ws.SetText(field::ReleaseFactor, "0,75");
  EXPECT_EQ(ErrorOf([&] { ComputeDrivingTime(ws, messenger); }), NotANumber("0,75"));
}

}  // namespace
}  // namespace karbex::test
