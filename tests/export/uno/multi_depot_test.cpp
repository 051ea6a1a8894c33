// An enterprise of three depots exported in turn into one document from the template of three
// depots, as the window does it: each results walk takes the next part, the cover lists the
// depots with their source numbers, and a fourth walk finds nothing to fill.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "export/application_number.h"
#include "export/enterprise_totals.h"
#include "export/export_results.h"
#include "export/results_placeholders.h"
#include "export/template_paths.h"
#include "export/walk.h"
#include "flow/depot_input.h"
#include "flow/scenario.h"
#include "office_fixture.h"
#include "tests/support/words.h"

namespace karbex::test {
namespace {

// The example depot with inputs of its own: another source number, more vehicles and fuel,
// the other transport kind for the second.
std::unique_ptr<Scenario> Depot(int k) {
  DepotInput input = LoadDepotInput(KARBEX_DEPOT_EXAMPLE);
  input.texts[field::SourceNumber] = "000" + std::to_string(k);
  input.texts[field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol)] =
      std::to_string(10 * k + 2);
  input.texts[field::FuelQuantity(FuelKind::Diesel)] = std::to_string(300 * k + 17);
  input.texts[field::TransportKindChoice] = k == 2 ? "Rural" : "City";
  input.texts[field::TemplateChoice] = "3";
  auto run = std::make_unique<Scenario>(',');
  EXPECT_EQ(run->Run(input), RunStatus::Completed) << k;
  return run;
}

Steps ResultsSteps(const Worksheet& sheet) {
  Steps steps;
  for (const auto& entry : ResultsPlaceholders())
    steps.emplace_back(std::string(entry.placeholder), SourceText(sheet, entry));
  return steps;
}

// The text from `from` up to `to` (or the end).
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const auto start = text.find(from);
  if (start == std::string::npos) return {};
  return text.substr(start, text.find(to, start) - start);
}

// Whether the texts of `steps` after the first stand in `part` in their order, each a cell or
// at the end of a line of its own.
std::string FirstOutOfOrder(const std::string& part, const Steps& steps) {
  std::size_t at = 0;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const auto found = part.find(steps[i].second + "\n", at);
    if (found == std::string::npos) return steps[i].first + " = " + steps[i].second;
    at = found + steps[i].second.size();
  }
  return {};
}

class ThreeDepots : public ::testing::Test {
 protected:
  void TearDown() override { SharedOffice().CloseActiveDocument(); }
};

TEST_F(ThreeDepots, EachWalkFillsItsOwnPartAndAFourthIsRefused) {
  std::vector<std::unique_ptr<Scenario>> depots;
  for (int k = 1; k <= 3; ++k) depots.push_back(Depot(k));
  for (int k = 0; k < 3; ++k) ASSERT_EQ(depots[k]->Status(), RunStatus::Completed);

  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(3)));
  std::string expected = SharedOffice().ActiveDocumentText();
  std::vector<std::string> missing;
  for (const auto& depot : depots) {
    ExportResults(SharedOffice(), depot->Bench().Sheet());
    expected = WalkText(expected, ResultsSteps(depot->Bench().Sheet()), &missing);
  }
  const Worksheet& first = depots[0]->Bench().Sheet();
  ExportApplicationNumber(SharedOffice(), first);
  const std::string text = SharedOffice().ActiveDocumentText();
  EXPECT_EQ(missing, std::vector<std::string>{});

  // The cover: one row per depot with its source number, in the order of the exports.
  // The form of three depots names the application number in each part's title; the depot's
  // name there is the cover walk's, which did not run.
  const auto partTitle = [](int k) {
    return "Гараж № " + std::to_string(k) + " kvnazvanie приложения ";
  };
  const std::string cover = Between(text, "Гаражи предприятия", partTitle(1));
  const auto row1 = cover.find("Гараж № 1\n"), row2 = cover.find("Гараж № 2\n"),
             row3 = cover.find("Гараж № 3\n");
  ASSERT_NE(row3, std::string::npos) << cover;
  EXPECT_LT(row1, cover.find("0001\n"));
  EXPECT_LT(cover.find("0001\n"), row2);
  EXPECT_LT(row2, cover.find("0002\n"));
  EXPECT_LT(cover.find("0002\n"), row3);
  EXPECT_LT(row3, cover.find("0003\n"));

  // Each part: its own depot's texts in walk order, and no other depot's source number.
  const std::string totalsTitle = "Выбросы загрязняющих веществ в атмосферу по предприятию";
  const std::string ends[] = {partTitle(2), partTitle(3), totalsTitle};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("part " + std::to_string(k + 1));
    const std::string part = Between(text, partTitle(k + 1), ends[k]);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(FirstOutOfOrder(part, ResultsSteps(depots[k]->Bench().Sheet())), "");
    for (int other = 0; other < 3; ++other) {
      const auto source = "№ 000" + std::to_string(other + 1);
      EXPECT_EQ(part.find(source) != std::string::npos, other == k) << source;
    }
  }
  EXPECT_NE(text.find("Сельские перевозки"), std::string::npos);

  // No code left, and the document reads as the plain-search model of the three walks says.
  const auto words = LatinWords(text);
  for (const auto& entry : ResultsPlaceholders())
    EXPECT_EQ(words.count(std::string(entry.placeholder)), 0u) << entry.placeholder;
  EXPECT_EQ(words.count(std::string(kApplicationNumberPlaceholder)), 0u);
  const int searches = ApplicationNumberSearches(3);
  expected = WalkText(
      expected,
      Steps(static_cast<std::size_t>(searches),
            {std::string(kApplicationNumberPlaceholder), first.Text(field::ApplicationNumber)}),
      &missing);
  // With every part filled, the application number's export summed the parts' summaries as
  // the document shows them into the enterprise's totals.
  Steps totals;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    Real grams = 0, tonnes = 0;
    for (const auto& depot : depots) {
      grams += ParseNumber(depot->Bench().Sheet().Text(field::SummaryGramsPerSecond(r)), ',');
      tonnes += ParseNumber(depot->Bench().Sheet().Text(field::SummaryTonnesPerYear(r)), ',');
    }
    totals.emplace_back(std::string(TotalsPlaceholders()[2 * r]), ResultText(grams, ','));
    totals.emplace_back(std::string(TotalsPlaceholders()[2 * r + 1]), ResultText(tonnes, ','));
  }
  expected = WalkText(expected, totals, &missing);
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(text, expected);
  for (const auto total : TotalsPlaceholders()) EXPECT_EQ(words.count(std::string(total)), 0u);

  if (const char* pdf = std::getenv("KARBEX_REPORT_PDF")) SharedOffice().SaveActiveDocument(pdf);

  // A fourth depot: every part is taken, so the walk refuses and the document stays as it is.
  const auto fourth = Depot(4);
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResults(SharedOffice(), fourth->Bench().Sheet()); }),
            NothingToFillMessage("ist"));
  EXPECT_EQ(SharedOffice().ActiveDocumentText(), text);
}

}  // namespace
}  // namespace karbex::test
