// The example depots end to end. The expected texts were worked out by hand from the formulas
// (counts, driving time, fuel per vehicle, group fuel, each sheet's cells rounded as displayed,
// totals from the displayed cells, rates from the displayed totals).
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli_run.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

using nlohmann::json;

struct SummaryRow {
  const char* code;
  const char* gramsPerSecond;
  const char* tonnesPerYear;
};

struct Golden {
  const char* name;
  const char* file;
  // Over-limit messages: none, though the counts are confirmed with the default time inputs
  // before the file's own times are typed; only a final driving time over the limit shows one.
  std::size_t overLimitMessages;
  std::vector<std::pair<const char*, const char*>> fields;  // intermediate results
  std::vector<SummaryRow> summary;
};

const Golden kGoldens[] = {
    {"MixedDepot",
     "depot.json",
     0,
     {{"CountTotal", "60"},
      {"CountPetrolDiesel", "51"},
      {"AnnualDrivingHours", "1897,5"},
      {"AnnualDrivingHoursPetrolDiesel", "1612,9"},
      {"DepotFuelPerVehicle[PetrolUnleaded]", "0,0914"},
      {"DepotFuelTonnes[PetrolLeaded]", "0,0740"},
      {"DepotFuelPerVehicle[Diesel]", "0,1550"},
      {"DepotFuelTonnes[LiquefiedGas]", "0,4452"},
      {"DepotFuelPerVehicle[CompressedGas]", "0,3467"},
      {"GroupFuel[Truck][PetrolUnleaded]", "1,0968"},
      {"GroupFuel[Bus][CompressedGas]", "1,0401"},
      {"PetrolDieselFuelTotal", "6,6429"},
      {"TransportKind", "City"},
      {"TemplateChoice", "1"},
      {"SourceNumber", "0003"},
      {"ApplicationNumber", "2"}},
     {{"133", "1,1E-8", "6,6E-8"},
      {"146", "1,9E-6", "1,1E-5"},
      {"163", "8,1E-8", "4,7E-7"},
      {"184", "6,1E-6", "4,2E-5"},
      {"203", "5,7E-8", "3,3E-7"},
      {"207", "1,1E-6", "6,6E-6"},
      {"301", "0,028", "0,192"},
      {"328", "0,005", "0,032"},
      {"329", "1,1E-8", "6,6E-8"},
      {"330", "0,004", "0,024"},
      {"337", "0,196", "1,337"},
      {"2754", "0,043", "0,292"}}},
    {"DieselOnlyRural",
     "diesel-only.json",
     0,
     {{"AnnualDrivingHours", "1875,0"},
      {"DepotFuelPerVehicle[Diesel]", "0,0933"},
      {"GroupFuel[Truck][Diesel]", "2,3325"},
      {"PetrolDieselFuelTotal", "4,1985"},
      {"FuelQuantity[PetrolUnleaded]", "0"},
      {"TransportKind", "Rural"}},
     {{"133", "6,2E-9", "4,2E-8"},
      {"146", "1,1E-6", "7,1E-6"},
      {"163", "4,3E-8", "2,9E-7"},
      {"184", "0", "0"},
      {"203", "3,1E-8", "2,1E-7"},
      {"207", "6,2E-7", "4,2E-6"},
      {"301", "0,019", "0,130"},
      {"328", "0,004", "0,029"},
      {"329", "6,2E-9", "4,2E-8"},
      {"330", "0,003", "0,022"},
      {"337", "0,030", "0,204"},
      {"2754", "0,005", "0,033"}}},
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

std::string Example(const char* file) { return std::string(KARBEX_EXAMPLES_DIR) + "/" + file; }

class GoldenTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenTest, JsonCarriesEveryFieldAndTheHandCheckedSummary) {
  const Golden& g = GetParam();
  const CliResult r = RunCli({"calc", "--json", "--decimal-separator", ",", Example(g.file)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const json doc = json::parse(r.out);

  const auto ordered = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"fields", "messages", "completed"}));
  EXPECT_EQ(doc["completed"], true);
  const json overLimit = {
      {"kind", "info"},
      {"text", "Время внутригаражных разъездов превышает годовое рабочее время."}};
  EXPECT_EQ(doc["messages"], json(std::vector<json>(g.overLimitMessages, overLimit)));

  const json& fields = doc["fields"];
  ASSERT_EQ(fields.size(), field::kCount);
  for (FieldId id = 0; id < field::kCount; ++id) {
    ASSERT_TRUE(fields.contains(FieldName(id))) << FieldName(id);
    EXPECT_TRUE(fields[FieldName(id)].is_string()) << FieldName(id);
  }
  for (const auto& [name, text] : g.fields) EXPECT_EQ(fields[name], std::string(text)) << name;
  for (const SummaryRow& row : g.summary) {
    const std::string base = std::string("PollutantSummary[") + row.code + "]";
    EXPECT_EQ(fields[base + ".GramsPerSecond"], std::string(row.gramsPerSecond)) << base;
    EXPECT_EQ(fields[base + ".TonnesPerYear"], std::string(row.tonnesPerYear)) << base;
  }
}

TEST_P(GoldenTest, TableShowsTheTwelveRowsInDisplayOrder) {
  const Golden& g = GetParam();
  const CliResult r = RunCli({"calc", "--decimal-separator", ",", Example(g.file)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::size_t at = r.out.find("Наименование загрязняющего вещества");
  ASSERT_NE(at, std::string::npos) << r.out;
  for (const SummaryRow& row : g.summary) {
    SCOPED_TRACE(row.code);
    const std::size_t line = r.out.find(std::string("\n") + row.code + " ", at);
    ASSERT_NE(line, std::string::npos) << r.out;
    const std::size_t end = r.out.find('\n', line + 1);
    const std::string text = r.out.substr(line + 1, end - line - 1);
    const std::size_t gs = text.find(std::string(" ") + row.gramsPerSecond + " ");
    ASSERT_NE(gs, std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - std::strlen(row.tonnesPerYear)), row.tonnesPerYear);
    at = line + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenTest, ::testing::ValuesIn(kGoldens),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CalcTable, NamesTheRowsAndListsTheMessageOnceAfterTheTable) {
  const std::string input = WriteTempFile("over.json", R"({"VehicleCount[Truck][Petrol]": "30"})");
  const CliResult r = RunCli({"calc", "--decimal-separator", ",", input});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("337   Углерода окись"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2754  Углеводороды предельные С12-С19"), std::string::npos) << r.out;
  const std::string message =
      "Сообщение: Время внутригаражных разъездов превышает годовое рабочее время.";
  // Both driving times over the limit: one message, shown once.
  const std::size_t first = r.out.find(message + "\n");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_GT(first, r.out.find("2754"));
  EXPECT_EQ(r.out.find(message, first + 1), std::string::npos) << "one line";
}

}  // namespace
}  // namespace karbex::test
