// Depot files: what the window saves opens into a fresh Workbench that, adopted, equals it;
// files that cannot be used say so and change nothing; a failed save keeps the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/depot_file.h"
#include "flow/depot_input.h"
#include "flow/scenario.h"
#include "tests/support/error_of.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/private_folder.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;
using namespace field;

const fs::path& Scratch() { return test::ProcessFolder().Path(); }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Every cell (text and flags), every stage box, the export box and the sheet boxes.
void ExpectSameState(const Workbench& got, const Workbench& want) {
  for (FieldId id = 0; id < kCount; ++id) {
    const Cell& g = got.Sheet().At(id);
    const Cell& w = want.Sheet().At(id);
    EXPECT_EQ(g.text, w.text) << FieldName(id);
    EXPECT_EQ(g.readOnly, w.readOnly) << FieldName(id);
    EXPECT_EQ(g.enabled, w.enabled) << FieldName(id);
    EXPECT_EQ(g.colour == w.colour, true) << FieldName(id);
  }
  for (Stage s : kAllStages) EXPECT_EQ(got.Box(s), want.Box(s)) << static_cast<int>(s);
  EXPECT_EQ(got.ExportBoxVisible(), want.ExportBoxVisible());
  EXPECT_EQ(got.SheetBoxesVisible(), want.SheetBoxesVisible());
  for (Detail d : kAllDetails)
    EXPECT_EQ(got.Sheet().Details().Text(d), want.Sheet().Details().Text(d)) << DetailKey(d);
}

// The window's state: the input replayed, then what the user did after it.
struct DepotCase {
  const char* name;
  std::string input;  // JSON, number texts with ','
  std::function<void(Workbench&)> after = [](Workbench&) {};
  // A state no forward replay reaches (a stage reopened, a result typed over after its stage):
  // what the user typed is kept, the results and flags are the replay's own.
  bool typedTextsOnly = false;
};

// Before the fuel is confirmed again the results on the pages are an earlier run's, not typed.
void ExpectSameTypedTexts(const Workbench& got, const Workbench& want) {
  const bool resultsCount = PressedStages(want) > static_cast<std::size_t>(Stage::Fuel);
  for (FieldId id = 0; id < kCount; ++id) {
    if (IsTypableField(id) &&
        (resultsCount || want.Sheet().At(id).kind != CellKind::EditableResult)) {
      EXPECT_EQ(got.Sheet().Text(id), want.Sheet().Text(id)) << FieldName(id);
    }
  }
}

constexpr const char* kMixed = R"(
  "VehicleCount[Truck][Petrol]": "10", "VehicleCount[Bus][Diesel]": "5",
  "VehicleCount[Car][LiquefiedGas]": "2", "VehicleCount[Bus][CompressedGas]": "3",
  "DailyDrivingMinutes": "12", "ReleaseFactor": "0,75",
  "FuelUnit[PetrolUnleaded]": "т", "FuelQuantity[PetrolUnleaded]": "500",
  "FuelUnit[Diesel]": "т", "FuelQuantity[Diesel]": "200",
  "FuelUnit[LiquefiedGas]": "л", "FuelQuantity[LiquefiedGas]": "4000",
  "FuelUnit[CompressedGas]": "м.куб", "FuelQuantity[CompressedGas]": "6500",
  "DepotSharePercent[Diesel]": "1,5")";

std::string Depot(const std::string& extra) {
  return std::string("{") + kMixed + (extra.empty() ? "" : ", " + extra) + "}";
}

std::vector<DepotCase> Cases() {
  return {
      {"NothingConfirmed", Depot(R"("Stage": "None")")},
      {"CountsConfirmedTimeTyped", Depot(R"("Stage": "Counts", "WorkDayHours": "9")")},
      {"DrivingTimeRural", Depot(R"("Stage": "DrivingTime", "TransportKind": "Rural")")},
      {"FuelConfirmed", Depot(R"("Stage": "Fuel")")},
      {"SummaryConfirmed", Depot("")},
      {"GroupFuelTypedOver",
       Depot(R"("GroupFuel[Truck][PetrolUnleaded]": "7,5", "PetrolDieselFuelTotal": "300")")},
      {"GroupFuelTypedAfterTheSheetsWereCalculated", Depot(""),
       [](Workbench& wb) {
         wb.Sheet().SetText(GroupFuel(VehicleGroup::Bus, FuelKind::Diesel), "1");
       },
       true},
      {"SheetCellsTypedOver", Depot(""),
       [](Workbench& wb) {
         wb.Sheet().SetText(Emission(Pollutant::CO, VehicleGroup::Truck, FuelKind::PetrolUnleaded),
                            "9,999");
         wb.Sheet().SetText(TechFactor(Pollutant::NOx, VehicleGroup::Bus, FuelKind::Diesel), "");
         wb.Sheet().SetText(HmFactor(HeavyMetal::Zn), "2");
       }},
      {"DepotDetails",
       Depot(R"("EnterpriseName": "ООО «Автобаза \"Север\"»", "EnterpriseInn": "7701234567",
          "DepotAddress": "г. Тверь, ул. Мира, д. 5", "StoragePlaces": "40",
          "SourceType": "3", "SourceHeight": "2,5", "SourceX1": "-10,25")")},
      {"DetailsTypedAfterTheSummary", Depot(""),
       [](Workbench& wb) {
         DepotDetails details;
         details.Set(Detail::WorkingMode, "круглосуточно\nбез выходных");
         details.Set(Detail::SourceWidth, "12");
         wb.Sheet().SetDetails(details);
       }},
      {"TemplateChoiceAndNumbers",
       Depot(R"("TemplateChoice": "3", "SourceNumber": "0007", "ApplicationNumber": "A1")")},
      // "0" is the fresh cell's text, but the activation puts 0,8 there: it must be saved.
      {"CompressedGasDensityOfZero", Depot(R"("FuelDensity[CompressedGas]": "0")")},
      {"OnlyCounts", R"({"VehicleCount[SpecialCar][Diesel]": "4"})"},
      {"NoVehiclesStopsAtTheCounts", "{}"},
      // The fuel stage stops half-way with a division by zero: what it wrote before stays.
      {"StoppedByADivisionByZero",
       R"({"VehicleCount[Truck][Petrol]": "10", "VehicleCount[Bus][Diesel]": "5",
           "DailyDrivingMinutes": "12", "ReleaseFactor": "0",
           "FuelUnit[PetrolUnleaded]": "кг", "FuelQuantity[PetrolUnleaded]": "500",
           "FuelUnit[Diesel]": "т", "FuelQuantity[Diesel]": "200"})"},
      {"ReopenedCountsAfterTheSummary", Depot(""),
       [](Workbench& wb) {
         wb.Reopen(Stage::Counts);
         wb.Sheet().SetText(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "11");
       },
       true},
  };
}

class DepotRoundTrip : public ::testing::TestWithParam<DepotCase> {};

TEST_P(DepotRoundTrip, OpenedAndAdoptedEqualsWhatWasSaved) {
  const DepotCase& c = GetParam();
  Scenario window(',');
  window.Run(ParseDepotInput(c.input));
  c.after(window.Bench());

  const fs::path file = Scratch() / (std::string(c.name) + ".karbex");
  SaveDepotFile(window.Bench(), file.string());
  DepotReplay opened = OpenDepotFile(file.string(), ',');
  if (c.typedTextsOnly) {
    ExpectSameTypedTexts(*opened.bench, window.Bench());
    return;
  }
  ExpectSameState(*opened.bench, window.Bench());

  // The window adopts into its own Workbench, which has been activated and navigated.
  ReplayMessenger messenger;
  Workbench target(messenger, ',');
  target.Activate([] { return true; });
  target.Forward();
  struct Counter : WorkbenchObserver {
    int calls = 0;
    void OnLayoutChanged() override { ++calls; }
  } layout;
  target.AddObserver(&layout);
  target.AdoptState(*opened.bench);
  target.RemoveObserver(&layout);
  ExpectSameState(target, window.Bench());
  EXPECT_GE(layout.calls, 1);
  EXPECT_EQ(target.Nav().page, Page::Counts) << "navigation stays the window's";
  EXPECT_TRUE(messenger.Messages().empty()) << "adopting runs no reaction";
}

INSTANTIATE_TEST_SUITE_P(Depots, DepotRoundTrip, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DepotRoundTrip, ExampleDepots) {
  for (const char* example : {"depot.json", "diesel-only.json"}) {
    SCOPED_TRACE(example);
    Scenario window(',');
    ASSERT_EQ(window.Run(LoadDepotInput(std::string(KARBEX_EXAMPLES_DIR "/") + example)),
              RunStatus::Completed);
    const fs::path file = Scratch() / (std::string(example) + ".karbex");
    SaveDepotFile(window.Bench(), file.string());
    const DepotReplay opened = OpenDepotFile(file.string(), ',');
    EXPECT_EQ(opened.status, RunStatus::Completed);
    ExpectSameState(*opened.bench, window.Bench());
  }
}

TEST(DepotFile, NamesItsFormatAndKeepsOnlyWhatTheReplayNeeds) {
  Scenario window(',');
  window.Run(ParseDepotInput(Depot(R"("Stage": "Fuel")")));
  const std::string text = DepotJson(window.Bench());
  const DepotInput back = ParseDepotInput(text);
  EXPECT_EQ(back.decimalSeparator, ',');
  EXPECT_EQ(back.confirmedStages, 3u);
  EXPECT_NE(text.find("\"Format\": \"karbex-depot\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Version\": 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Stage\": \"Fuel\""), std::string::npos) << text;
  EXPECT_EQ(back.Given(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol)), "10");
  EXPECT_FALSE(back.Given(AnnualDrivingHours)) << "results are the replay's";
  EXPECT_FALSE(back.Given(GroupFuel(VehicleGroup::Truck, FuelKind::PetrolUnleaded)))
      << "group fuel the allocation gives is not typed over";
}

// Reopened after the summary and changed: the results of the earlier run are still on the pages
// but no longer the file's; those of stages still confirmed stay typed over.
TEST(DepotFile, AReopenedStageSavesNoResultsOfTheEarlierRun) {
  const FieldId sheetCell = Emission(Pollutant::CO, VehicleGroup::Truck, FuelKind::PetrolUnleaded);
  const FieldId groupFuel = GroupFuel(VehicleGroup::Truck, FuelKind::PetrolUnleaded);
  struct Row {
    Stage reopened;
    bool keepsGroupFuel;
  };
  for (const Row& row :
       {Row{Stage::Counts, false}, Row{Stage::DrivingTime, false}, Row{Stage::Fuel, true}}) {
    SCOPED_TRACE(static_cast<int>(row.reopened));
    Scenario window(',');
    ASSERT_EQ(window.Run(ParseDepotInput(Depot(R"("GroupFuel[Truck][PetrolUnleaded]": "7,5")"))),
              RunStatus::Completed);
    window.Bench().Reopen(row.reopened);
    if (row.reopened == Stage::Counts)
      window.Bench().Sheet().SetText(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "11");
    const DepotInput back = ParseDepotInput(DepotJson(window.Bench()));
    for (FieldId id = 0; id < kCount; ++id) {
      if (window.Bench().Sheet().At(id).kind != CellKind::EditableResult || id == groupFuel)
        continue;
      EXPECT_FALSE(back.Given(id)) << FieldName(id);
    }
    EXPECT_FALSE(back.Given(sheetCell));
    EXPECT_EQ(back.Given(groupFuel).has_value(), row.keepsGroupFuel);
    EXPECT_EQ(back.Given(VehicleCount(VehicleGroup::Bus, CountFuel::Diesel)), "5");
  }
}

TEST(DepotFile, OpensNumberTextsTypedWithAnotherSeparator) {
  Scenario comma(',');
  comma.Run(ParseDepotInput(Depot("")));
  const fs::path file = Scratch() / "comma.karbex";
  SaveDepotFile(comma.Bench(), file.string());

  Scenario point('.');
  DepotInput typed = ParseDepotInput(Depot(""));
  typed.decimalSeparator = ',';
  point.Run(typed);  // converted by the replay itself
  const DepotReplay opened = OpenDepotFile(file.string(), '.');
  EXPECT_EQ(opened.status, RunStatus::Completed);
  ExpectSameState(*opened.bench, point.Bench());
  EXPECT_EQ(opened.bench->Sheet().Text(ReleaseFactor), "0.75");
  std::string hours = comma.Bench().Sheet().Text(AnnualDrivingHours);
  std::replace(hours.begin(), hours.end(), ',', '.');
  EXPECT_EQ(opened.bench->Sheet().Text(AnnualDrivingHours), hours);
}

TEST(DepotFile, SeparatorConversionKeepsWhatWasNoNumber) {
  DepotInput in;
  in.decimalSeparator = ',';
  in.texts[ReleaseFactor] = "0,75";
  in.texts[WorkDayHours] = "8.5";  // not a number with ','
  in.texts[SourceNumber] = "1,2";  // no number field
  in.details.Set(Detail::SourceHeight, "2,5");
  in.details.Set(Detail::SourceY2, "1.5");
  in.details.Set(Detail::DepotAddress, "ул. Мира, 5");  // no number
  in.details.Set(Detail::StoragePlaces, "1,2");         // a count, never converted
  const DepotInput out = WithDecimalSeparator(in, '.');
  EXPECT_EQ(out.Given(ReleaseFactor), "0.75");
  EXPECT_EQ(out.Given(WorkDayHours), "8,5");
  EXPECT_EQ(out.Given(SourceNumber), "1,2");
  EXPECT_EQ(out.details.Text(Detail::SourceHeight), "2.5");
  EXPECT_EQ(out.details.Text(Detail::SourceY2), "1,5");
  EXPECT_EQ(out.details.Text(Detail::DepotAddress), "ул. Мира, 5");
  EXPECT_EQ(out.details.Text(Detail::StoragePlaces), "1,2");
}

TEST(DepotFile, DetailKeysAreTheirOwnAndOnlyTheGivenOnesAreSaved) {
  for (Detail d : kAllDetails) {
    EXPECT_FALSE(FindField(DetailKey(d))) << DetailKey(d) << " is also a cell's name";
    EXPECT_EQ(FindDetail(DetailKey(d)), d);
  }
  Scenario window(',');
  window.Run(ParseDepotInput(Depot(R"("DepotName": "Гараж № 2")")));
  const std::string text = DepotJson(window.Bench());
  EXPECT_NE(text.find(R"("DepotName": "Гараж № 2")"), std::string::npos) << text;
  EXPECT_EQ(text.find("EnterpriseName"), std::string::npos) << "an empty detail is not written";
}

TEST(DepotFile, MessagesOfTheReplayAreReturnedOnceEach) {
  // The file's own times give a driving time over the limit: said once.
  const fs::path file = Scratch() / "over.karbex";
  WriteAll(file, R"({"VehicleCount[Truck][Petrol]": "30", "WorkDayHours": "9"})");
  const DepotReplay opened = OpenDepotFile(file.string(), ',');
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_EQ(opened.messages[0].text,
            "Время внутригаражных разъездов превышает годовое рабочее время.");
}

// The counts are confirmed with the default times, over the limit for 30 trucks, before the
// file's own times are typed: what the file's values give is no such message.
TEST(DepotFile, OpeningShowsOnlyWhatTheFinalStateGives) {
  for (const char* example :
       {"enterprise/garage-1.karbex", "enterprise/garage-2.karbex", "depot.json"}) {
    SCOPED_TRACE(example);
    const DepotReplay opened = OpenDepotFile(std::string(KARBEX_EXAMPLES_DIR "/") + example, ',');
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front().text;
  }
  const fs::path file = Scratch() / "under.karbex";
  WriteAll(file, R"({"VehicleCount[Truck][Petrol]": "30", "DailyDrivingMinutes": "1"})");
  EXPECT_TRUE(OpenDepotFile(file.string(), ',').messages.empty());
}

// A text that is no number would leave a half-read depot: refused, the field named as the
// window shows it.
TEST(DepotFile, ANumberCellWithoutANumberIsNamedWithItsCaption) {
  const struct {
    const char* input;
    const char* says;
  } cases[] = {
      {R"({"VehicleCount[Truck][Diesel]": "3", "FuelUnit[Diesel]": "т",
           "FuelQuantity[Diesel]": "12 т"})",
       "поле «Годовой расход топлива, количество (Дизельное топливо)»: «12 т» — не число."},
      {R"({"VehicleCount[Truck][Diesel]": "3", "ReleaseFactor": "0.8"})",
       "поле «Коэффициент выпуска автомобилей»: «0.8» — не число."},
      {R"({"VehicleCount[Bus][Petrol]": "два"})",
       "поле «Количество автомобилей, хранящихся в гараже, шт (Пассажирские автобусы, Бензин)»: "
       "«два» — не число."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const fs::path file = Scratch() / "garage.karbex";
    WriteAll(file, c.input);
    EXPECT_EQ(test::ErrorOf<DepotFileError>([&] { OpenDepotFile(file.string(), ','); }),
              "В файле " + file.string() + " " + c.says);
  }
}

struct BadFile {
  const char* name;
  std::string content;
  std::string problem;
};

TEST(DepotFile, ACorruptFileNamesItselfAndTheProblem) {
  const BadFile cases[] = {
      {"BadJson", "{\"VehicleCount[Truck][Petrol]\": \"1\",", "не является JSON"},
      {"Empty", "", "файл пуст"},
      {"OnlyBlanks", " \n\t\r\n", "файл пуст"},
      {"NulAndGarbageAfterTheObject", std::string("{}\0garbage", 10), "нулевой байт"},
      {"UnknownKey", R"({"VehicleCount[Truck][Kerosene]": "1"})", "неизвестный ключ"},
      {"DetailKeyOfAnotherCase", R"({"depotName": "Гараж"})", "неизвестный ключ"},
      {"DetailNotText", R"({"VehicleCount[Truck][Diesel]": "2", "StoragePlaces": 40})",
       "\"StoragePlaces\" не строка"},
      {"DetailWithNul", R"({"DepotName": "Гараж\u0000"})", "нулевой символ"},
      {"DisabledCell",
       R"({"VehicleCount[Truck][Diesel]": "2", "FuelQuantity[PetrolUnleaded]": "5"})",
       "FuelQuantity[PetrolUnleaded]"},
      {"ReadOnlyCell", R"({"VehicleCount[Truck][Diesel]": "2", "Stage": "Counts",
          "CountTotal": "3"})",
       "CountTotal"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Scratch() / (std::string(c.name) + ".karbex");
    WriteAll(file, c.content);
    const std::string what =
        test::ErrorOf<DepotFileError>([&] { OpenDepotFile(file.string(), ','); });
    EXPECT_NE(what.find(file.string()), std::string::npos) << what;
    EXPECT_NE(what.find(c.problem), std::string::npos) << what;
  }
  EXPECT_THROW(OpenDepotFile((Scratch() / "missing.karbex").string(), ','), DepotFileError);
  EXPECT_THROW(OpenDepotFile(Scratch().string(), ','), DepotFileError);
}

// A write cut short (a full disk, here a file-size limit) leaves the old file and no litter.
TEST(DepotFile, AFailedSaveKeepsTheOldFile) {
  const fs::path folder = Scratch() / "failed-save";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "depot.karbex";
  WriteAll(file, "old");
  Scenario window(',');
  window.Run(ParseDepotInput(Depot("")));

  std::string message;
  testing::WithFileSizeLimit(64, [&] {
    try {
      SaveDepotFile(window.Bench(), file.string());
    } catch (const DepotFileError& e) {
      message = e.what();
    }
  });
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);

  // A folder that does not exist, and a folder where the file should be.
  EXPECT_THROW(SaveDepotFile(window.Bench(), (folder / "no" / "depot.karbex").string()),
               DepotFileError);
  EXPECT_THROW(SaveDepotFile(window.Bench(), folder.string()), DepotFileError);
  EXPECT_EQ(ReadAll(file), "old");

  SaveDepotFile(window.Bench(), file.string());
  EXPECT_EQ(ReadAll(file), DepotJson(window.Bench()));
}

// A depot names an enterprise's vehicles: under a private umask nobody else may read it.
TEST(DepotFile, ANewFileHasTheModeTheUmaskGives) {
  const fs::path folder = Scratch() / "umask";
  fs::remove_all(folder);
  fs::create_directories(folder);
  Scenario window(',');
  window.Run(ParseDepotInput(Depot("")));
  const mode_t saved = umask(077);
  SaveDepotFile(window.Bench(), (folder / "depot.karbex").string());
  umask(saved);
  EXPECT_EQ(fs::status(folder / "depot.karbex").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace karbex
