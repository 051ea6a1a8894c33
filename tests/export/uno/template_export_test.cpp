#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "export/application_number.h"
#include "export/export_results.h"
#include "export/results_placeholders.h"
#include "export/template_paths.h"
#include "export/walk.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

// Every field a text of its own for each depot, with no Latin letter, so no value can pass for a
// placeholder and a value in another depot's part shows.
void MarkEveryField(Worksheet& sheet, int choice, int depot = 5) {
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (id != field::TransportKindChoice)
      sheet.SetText(id, "Ж" + std::to_string(id) + "," + std::to_string(depot));
  }
  sheet.SetText(field::TemplateChoice, std::to_string(choice));
  sheet.SetText(field::SourceNumber, "№004" + std::to_string(depot));  // one report, each once
  sheet.SetText(field::ApplicationNumber, "");                         // goes in as a single blank
  sheet.SetTransport(TransportKind::Rural);
}

Steps ApplicationNumberSteps(const Worksheet& sheet) {
  const int searches = ApplicationNumberSearches(sheet.TemplateChoiceValue());
  return Steps(static_cast<std::size_t>(searches),
               {std::string(kApplicationNumberPlaceholder), sheet.Text(field::ApplicationNumber)});
}

Steps ResultsSteps(const Worksheet& sheet) {
  Steps steps;
  for (const auto& entry : ResultsPlaceholders())
    steps.emplace_back(std::string(entry.placeholder), SourceText(sheet, entry));
  return steps;
}

class TemplateExport : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { SharedOffice().CloseActiveDocument(); }
};

// Both exports into a new document from each template, the results of as many depots as it has
// parts: every value where its placeholder stood, every placeholder found, nothing else changed.
TEST_P(TemplateExport, EveryValueTakesItsPlaceholdersPlace) {
  const int choice = GetParam();
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(choice)));
  const std::string before = SharedOffice().ActiveDocumentText();

  Worksheet sheet;
  MarkEveryField(sheet, choice);
  ExportApplicationNumber(SharedOffice(), sheet);
  std::vector<std::string> missing;
  std::string expected = WalkText(before, ApplicationNumberSteps(sheet), &missing);
  for (int depot = 1; depot <= choice; ++depot) {
    MarkEveryField(sheet, choice, depot);
    ExportResults(SharedOffice(), sheet);
    expected = WalkText(expected, ResultsSteps(sheet), &missing);
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(SharedOffice().ActiveDocumentText(), expected);
  EXPECT_NE(expected.find("Сельские перевозки"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllFive, TemplateExport, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return "avto" + std::to_string(row.param);
                         });

// The whole list in a table, one placeholder a row, except "a5".
std::string TemplateWithoutA5() {
  std::string rows;
  for (const auto& entry : ResultsPlaceholders()) {
    if (entry.placeholder == "a5") continue;
    rows += "<table:table-row><table:table-cell><text:p>" + std::string(entry.placeholder) +
            "</text:p></table:table-cell></table:table-row>";
  }
  return FlatDocument(R"(<table:table table:name="All"><table:table-column/>)" + rows +
                      "</table:table>");
}

TEST(TemplateLackingA5, ItsValueLandsBehindTheOneBeforeAndTheRestStayInPlace) {
  const auto file = WriteFile("without-a5.fodt", TemplateWithoutA5());
  SharedOffice().AttachRunning()->FileNew(file.string());
  const std::string before = SharedOffice().ActiveDocumentText();
  Worksheet sheet;
  MarkEveryField(sheet, 1);
  ExportResults(SharedOffice(), sheet);

  const std::string after = SharedOffice().ActiveDocumentText();
  std::vector<std::string> missing;
  EXPECT_EQ(after, WalkText(before, ResultsSteps(sheet), &missing));
  EXPECT_EQ(missing, std::vector<std::string>{"a5"});
  const auto& a4 = sheet.Text(field::VehicleCount(VehicleGroup::Truck, CountFuel::CompressedGas));
  const auto& a5 = sheet.Text(field::VehicleCount(VehicleGroup::Bus, CountFuel::Petrol));
  const auto& a6 = sheet.Text(field::VehicleCount(VehicleGroup::Bus, CountFuel::Diesel));
  EXPECT_NE(after.find("\n" + a4 + a5 + "\n" + a6 + "\n"), std::string::npos) << after;
  SharedOffice().CloseActiveDocument();
}

// The longest text each kind of field can show: the matrices of the five-column tables take the
// general form with 15 digits, the other numbers at most 13 characters.
constexpr std::string_view kWide = "-7,07368421052632E-100";
constexpr std::string_view kLongNumber = "1,2345679E100";

std::string LongestText(const ResultsEntry& entry) {
  if (entry.kind == SourceKind::TransportCaption) return "Сельские перевозки";
  const std::string& name = FieldName(entry.field);
  for (const char* wide : {"GroupFuel", "SpecificEmission", "TechFactor", "Emission"})
    if (name.starts_with(wide)) return std::string(kWide);
  if (name.starts_with("FuelUnit")) return "м.куб";
  if (name.starts_with("SourceNumber")) return "0001";
  return std::string(kLongNumber);
}

// The words of a PDF as pdftotext reads them; empty when it cannot.
std::multiset<std::string> PdfWords(const std::filesystem::path& pdf) {
  std::multiset<std::string> words;
  FILE* text = popen(("pdftotext -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null").c_str(), "r");
  if (text == nullptr) return words;
  std::string all;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, text)) > 0;) all.append(buffer, n);
  pclose(text);
  std::istringstream in(all);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

class LongNumbers : public ::testing::Test {
 protected:
  void TearDown() override { SharedOffice().CloseActiveDocument(); }
};

// The widest texts stand on one line in the report's cells: a number broken across lines reads
// as two words. Every part is laid out by the same code; the second shows it repeats the first.
TEST_F(LongNumbers, StandOnOneLineInEveryPart) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  constexpr int kDepots = 2;
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(kDepots)));
  const auto entries = ResultsPlaceholders();
  for (int depot = 0; depot < kDepots; ++depot) {
    SendWalk(*SharedOffice().AttachRunning(), entries.size(),
             [&](std::size_t i) {
               return WalkStep{entries[i].placeholder, LongestText(entries[i])};
             },
             {});
  }
  const auto pdf = TestFolder() / "long-numbers.pdf";
  SharedOffice().SaveActiveDocument(pdf);
  const auto words = PdfWords(pdf);
  for (std::string_view longest : {kWide, kLongNumber}) {
    std::size_t inserted = 0;
    for (const auto& entry : entries) inserted += LongestText(entry) == longest;
    ASSERT_GT(inserted, 0u);
    EXPECT_EQ(words.count(std::string(longest)), inserted * kDepots) << longest;
  }
}

}  // namespace
}  // namespace karbex::test
