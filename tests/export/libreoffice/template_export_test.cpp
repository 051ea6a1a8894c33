#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/application_number.h"
#include "export/export_results.h"
#include "export/results_placeholders.h"
#include "export/template_paths.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

// Every field a text of its own, with no Latin letter, so no value can pass for a placeholder.
void MarkEveryField(Worksheet& sheet, int choice) {
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (id != field::TransportKindChoice) sheet.SetText(id, "Ж" + std::to_string(id) + ",5");
  }
  sheet.SetText(field::TemplateChoice, std::to_string(choice));
  sheet.SetText(field::SourceNumber, "№0042");
  sheet.SetText(field::ApplicationNumber, "");  // goes in as a single blank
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

// Both exports into a new document from each template: every value where its placeholder stood,
// every placeholder found, nothing else changed.
TEST_P(TemplateExport, EveryValueTakesItsPlaceholdersPlace) {
  const int choice = GetParam();
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(choice)));
  const std::string before = SharedOffice().ActiveDocumentText();

  Worksheet sheet;
  MarkEveryField(sheet, choice);
  ExportApplicationNumber(SharedOffice(), sheet);
  ExportResults(SharedOffice(), sheet);

  std::vector<std::string> missing;
  std::string expected = WalkText(before, ApplicationNumberSteps(sheet), &missing);
  expected = WalkText(expected, ResultsSteps(sheet), &missing);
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

}  // namespace
}  // namespace karbex::test
