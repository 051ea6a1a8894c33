#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include "base/messenger.h"
#include "tests/support/recording_messenger.h"
#include "tests/support/summary_row_of_code.h"

namespace karbex {
namespace {

TEST(FieldNames, EveryFieldHasOneNameThatFindsItBack) {
  std::set<std::string> seen;
  for (FieldId id = 0; id < field::kCount; ++id) {
    const std::string& name = FieldName(id);
    ASSERT_FALSE(name.empty()) << id;
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(FindField(name), id) << name;
  }
  EXPECT_FALSE(FindField("VehicleCount[Truck][Petrol] ").has_value());
  EXPECT_FALSE(FindField("").has_value());
}

TEST(FieldNames, Notation) {
  using namespace field;
  EXPECT_EQ(FieldName(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol)),
            "VehicleCount[Truck][Petrol]");
  EXPECT_EQ(FieldName(SpecificEmission(Pollutant::CO, VehicleGroup::Bus, FuelKind::Diesel)),
            "SpecificEmission[CO][Bus][Diesel]");
  EXPECT_EQ(FieldName(SummaryGramsPerSecond(*SummaryRowOfCode("337"))),
            "PollutantSummary[337].GramsPerSecond");
  EXPECT_EQ(FieldName(HmFactor(HeavyMetal::Cd)), "HmFactor[Cd]");
  EXPECT_EQ(FieldName(GroupFuel(VehicleGroup::SpecialNonCar, FuelKind::CompressedGas)),
            "GroupFuel[SpecialNonCar][CompressedGas]");
}

struct StartRow {
  const char* field;
  const char* text;
};

// Start texts, including the sheets whose unused cells start as "0" or "1".
const StartRow kStart[] = {
    {"VehicleCount[Bus][Diesel]", ""},
    {"CountByFuel[Petrol]", "0"},
    {"CountTotal", "0"},
    {"DailyDrivingMinutes", "20"},
    {"WorkDaysPerYear", "250"},
    {"WorkDayHours", "8"},
    {"ReleaseFactor", "1"},
    {"AnnualDrivingHours", "0"},
    {"TransportKind", "City"},
    {"FuelUnit[LiquefiedGas]", "кг"},
    {"FuelQuantity[Diesel]", "0"},
    {"FuelDensity[PetrolUnleaded]", "740"},
    {"FuelDensity[Diesel]", "825"},
    {"FuelDensity[LiquefiedGas]", "530"},
    {"FuelDensity[CompressedGas]", "0"},
    {"DepotSharePercent[CompressedGas]", "1"},
    {"GroupFuel[Car][Diesel]", ""},
    {"PetrolDieselFuelTotal", ""},
    {"SpecificEmission[CO][Truck][PetrolUnleaded]", ""},
    {"TotalGramsPerSecond[NOx]", "0"},
    {"SpecificEmission[Soot][Bus][Diesel]", ""},
    {"SpecificEmission[Soot][Bus][PetrolLeaded]", "0"},
    {"TechFactor[Soot][Car][CompressedGas]", "0"},
    {"Emission[SO2][Truck][LiquefiedGas]", ""},
    {"Emission[SO2][Truck][CompressedGas]", "0"},
    {"TechFactor[SO2][Bus][Diesel]", "1"},
    {"SpecificEmission[Pb][Car][PetrolLeaded]", ""},
    {"SpecificEmission[Pb][Car][Diesel]", "0"},
    {"TechFactor[Pb][Truck][PetrolUnleaded]", "1"},
    {"HmFuelTonnes", "0"},
    {"HmFactor[Zn]", ""},
    {"PollutantSummary[2754].TonnesPerYear", "0"},
    {"TemplateChoice", "1"},
    {"ApplicationNumber", "1"},
    {"SourceNumber", "0001"},
};

TEST(Worksheet, StartTexts) {
  Worksheet ws;
  for (const auto& row : kStart) {
    SCOPED_TRACE(row.field);
    auto id = FindField(row.field);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(ws.Text(*id), row.text);
  }
}

TEST(Worksheet, ResultsAreReadOnlyAndInputsEditable) {
  Worksheet ws;
  EXPECT_TRUE(ws.At(field::CountTotal).readOnly);
  EXPECT_TRUE(ws.At(field::TotalTonnesPerYear(Pollutant::CO)).readOnly);
  EXPECT_FALSE(ws.At(field::DailyDrivingMinutes).readOnly);
  EXPECT_FALSE(ws.At(field::GroupFuel(VehicleGroup::Bus, FuelKind::Diesel)).readOnly);
  EXPECT_FALSE(ws.At(field::HmHours).readOnly);
  EXPECT_EQ(ws.At(field::GroupFuel(VehicleGroup::Bus, FuelKind::Diesel)).kind,
            CellKind::EditableResult);
}

struct Recorder : ChangeReaction, CellObserver {
  std::vector<std::string> events;
  void OnFieldChanged(FieldId id) override { events.push_back("react " + FieldName(id)); }
  void OnCellChanged(FieldId id) override { events.push_back("cell " + FieldName(id)); }
};

TEST(Worksheet, ChangeRunsObserversThenReactionOnlyWhenTheTextDiffers) {
  Worksheet ws;
  Recorder r;
  ws.SetReaction(&r);
  ws.AddObserver(&r);
  ws.SetText(field::DailyDrivingMinutes, "20");  // same text: no change
  EXPECT_TRUE(r.events.empty());
  ws.SetText(field::DailyDrivingMinutes, "25");
  EXPECT_EQ(r.events,
            (std::vector<std::string>{"cell DailyDrivingMinutes", "react DailyDrivingMinutes"}));
  r.events.clear();
  ws.SetEnabled(field::DailyDrivingMinutes, true);  // already enabled
  ws.SetReadOnly(field::DailyDrivingMinutes, true);
  ws.SetColour(field::DailyDrivingMinutes, FontColour::Red);
  EXPECT_EQ(r.events,
            (std::vector<std::string>{"cell DailyDrivingMinutes", "cell DailyDrivingMinutes"}));
  ws.RemoveObserver(&r);
  r.events.clear();
  ws.SetText(field::DailyDrivingMinutes, "");
  EXPECT_EQ(r.events, (std::vector<std::string>{"react DailyDrivingMinutes"}));
}

// An observer that removes others (or itself) while it is told: none is told after its removal,
// and one added meanwhile waits for the next change.
TEST(Worksheet, ObserversMayComeAndGoWhileTold) {
  struct Observer : CellObserver {
    std::function<void()> onChange;
    int told = 0;
    void OnCellChanged(FieldId) override {
      ++told;
      if (onChange) onChange();
    }
  };
  Worksheet ws;
  Observer first, second, third, late;
  for (Observer* o : {&first, &second, &third}) ws.AddObserver(o);
  first.onChange = [&] {
    ws.RemoveObserver(&first);
    ws.RemoveObserver(&second);
    ws.AddObserver(&late);
  };
  ws.SetText(field::WorkDayHours, "7");
  EXPECT_EQ(first.told, 1);
  EXPECT_EQ(second.told, 0);
  EXPECT_EQ(third.told, 1);
  EXPECT_EQ(late.told, 0);

  third.onChange = [&] { ws.RemoveObserver(&third); };
  ws.SetText(field::WorkDayHours, "6");
  ws.SetText(field::WorkDayHours, "5");
  EXPECT_EQ(third.told, 2);
  EXPECT_EQ(late.told, 2);
  EXPECT_EQ(first.told, 1);
}

TEST(Worksheet, ChoiceCells) {
  Worksheet ws;
  EXPECT_EQ(ws.Transport(), TransportKind::City);
  ws.SetTransport(TransportKind::Rural);
  EXPECT_EQ(ws.Text(field::TransportKindChoice), "Rural");
  EXPECT_EQ(ws.Transport(), TransportKind::Rural);
  EXPECT_EQ(ws.TemplateChoiceValue(), 1);
  ws.SetText(field::TemplateChoice, "5");
  EXPECT_EQ(ws.TemplateChoiceValue(), 5);
  ws.SetText(field::TemplateChoice, "9");
  EXPECT_EQ(ws.TemplateChoiceValue(), 1);
}

TEST(ErrorBox, FullStopUnlessTheSentenceAlreadyEnds) {
  EXPECT_EQ(WithFullStop("'x' is not a valid floating point value"),
            "'x' is not a valid floating point value.");
  EXPECT_EQ(WithFullStop("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(WithFullStop("Done."), "Done.");
  EXPECT_EQ(WithFullStop("ends with a quote'"), "ends with a quote'.");
  EXPECT_EQ(WithFullStop("шаблон «avto1.dot»"), "шаблон «avto1.dot».");
  EXPECT_EQ(WithFullStop("(ждали 10 с)"), "(ждали 10 с).");
  EXPECT_EQ(WithFullStop("Вы забыли ввести количество автомобилей!"),
            "Вы забыли ввести количество автомобилей!");
  EXPECT_EQ(WithFullStop("Сохранить?"), "Сохранить?");
  EXPECT_EQ(WithFullStop("и так далее…"), "и так далее…");
  EXPECT_EQ(WithFullStop("ends with a blank "), "ends with a blank ");
  EXPECT_EQ(WithFullStop("кириллица"), "кириллица.");
  EXPECT_EQ(WithFullStop(""), "");
}

// A failure of the word processor is no calculation error; the boundary shows either.
TEST(ErrorBox, BothKindsOfErrorAreShownNeitherIsTheOther) {
  test::RecordingMessenger box;
  bool calcCaughtWord = false;
  try {
    throw WordError("Word");
  } catch (const CalcError&) {
    calcCaughtWord = true;
  } catch (const Error&) {
  }
  EXPECT_FALSE(calcCaughtWord);
  EXPECT_FALSE(RunGuarded(box, [] { throw WordError("Нет связи"); }));
  EXPECT_FALSE(RunGuarded(box, [] { throw CalcError("Floating point overflow"); }));
  EXPECT_FALSE(RunGuarded(box, [] { throw std::out_of_range("row 12"); }));
  EXPECT_TRUE(RunGuarded(box, [] {}));
  EXPECT_EQ(box.Texts(),
            (std::vector<std::string>{"Нет связи.", "Floating point overflow.", "row 12."}));
}

}  // namespace
}  // namespace karbex
