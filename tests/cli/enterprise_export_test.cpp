// karbex-cli export of an enterprise's three depots into "3 гаража" through a real LibreOffice:
// each part carries its own depot, no code is left, and a fourth depot finds no part.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "cli_run.h"
#include "export/results_placeholders.h"
#include "tests/support/words.h"

namespace karbex::test {
namespace {

const std::string kDir = KARBEX_EXAMPLES_DIR "/enterprise/";

// The document's text: the body of a flat ODF file without its markup.
std::string BodyText(const std::string& fodt) {
  std::string body = fodt.substr(fodt.find("<office:body>"));
  body = std::regex_replace(body, std::regex("<text:(tab|s|line-break)[^>]*/>"), " ");
  body = std::regex_replace(body, std::regex("</text:(p|h)>"), "\n");
  return std::regex_replace(body, std::regex("<[^>]+>"), "");
}

std::string SummaryText(const std::string& depot, const char* field) {
  const CliResult r = RunCli({"calc", "--json", "--decimal-separator", ",", depot});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out)["fields"][field].get<std::string>();
}

TEST(EnterpriseExport, EachDepotFillsItsOwnPart) {
  const std::vector<std::string> depots{kDir + "garage-1.karbex", kDir + "garage-2.karbex",
                                        kDir + "garage-3.karbex"};
  const std::string out = TempPath("enterprise_report.fodt");
  std::vector<std::string> args{"export", "--decimal-separator", ","};
  args.insert(args.end(), depots.begin(), depots.end());
  args.insert(args.end(), {"--out", out});
  const CliResult r = RunCli(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = BodyText(ReadAll(out));

  // Part k starts where the source number of depot k is first written after the cover.
  std::vector<std::size_t> starts;
  for (const char* source : {"0001", "0002", "0003"}) {
    const std::size_t at = text.find(std::string("Источник выброса № ") + source);
    ASSERT_NE(at, std::string::npos) << source;
    starts.push_back(at);
  }
  ASSERT_LT(starts[0], starts[1]);
  ASSERT_LT(starts[1], starts[2]);
  const std::vector<std::string> parts{text.substr(starts[0], starts[1] - starts[0]),
                                       text.substr(starts[1], starts[2] - starts[1]),
                                       text.substr(starts[2])};
  const char* kinds[] = {"Городские перевозки", "Сельские перевозки", "Городские перевозки"};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(depots[k]);
    const std::string& part = parts[k];
    for (std::size_t other = 0; other < 3; ++other) {
      const std::string mention = "Источник выброса № 000" + std::to_string(other + 1);
      EXPECT_EQ(part.find(mention) != std::string::npos, other == k) << mention;
    }
    EXPECT_NE(part.find(kinds[k]), std::string::npos);
    // The depot's own totals in its own part.
    for (const char* total :
         {"PollutantSummary[337].TonnesPerYear", "TotalTonnesPerYear[NOx]", "AnnualDrivingHours"}) {
      const std::string value = SummaryText(depots[k], total);
      EXPECT_NE(part.find(value), std::string::npos) << total << " = " << value;
    }
  }

  const auto words = LatinWords(text);
  for (const auto& entry : ResultsPlaceholders())
    EXPECT_EQ(words.count(std::string(entry.placeholder)), 0u) << entry.placeholder;
  EXPECT_EQ(words.count("pr"), 0u);
  EXPECT_NE(words.count("17"), 0u) << "the application number";
}

TEST(EnterpriseExport, AFourthDepotFindsNoPartAndNothingIsSaved) {
  const std::string out = TempPath("enterprise_four.odt");
  const std::string first = kDir + "garage-1.karbex";
  const CliResult r = RunCli({"export", "--decimal-separator", ",", first, kDir + "garage-2.karbex",
                              kDir + "garage-3.karbex", first, "--template",
                              KARBEX_SOURCE_TEMPLATES "/avto3.dot", "--out", out});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("не найдено место"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(first), std::string::npos) << "names the depot: " << r.err;
  EXPECT_FALSE(std::ifstream(out).good());
}

}  // namespace
}  // namespace karbex::test
