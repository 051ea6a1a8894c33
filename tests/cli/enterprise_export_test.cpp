// karbex-cli export of an enterprise's three depots into "3 гаража" through a real LibreOffice:
// each part carries its own depot, the cover each depot's details, no code is left, and a
// fourth depot finds no part.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "cli_run.h"
#include "export/cover.h"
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

// The export of the depots given into `templatePath` (empty: the depots' own), saved as
// .fodt; the body text without word joiners.
std::string ExportedText(const std::vector<std::string>& depots, const std::string& name,
                         const std::string& templatePath = {}) {
  const std::string out = TempPath(name + ".fodt");
  std::vector<std::string> args{"export", "--decimal-separator", ","};
  args.insert(args.end(), depots.begin(), depots.end());
  if (!templatePath.empty()) args.insert(args.end(), {"--template", templatePath});
  args.insert(args.end(), {"--out", out});
  const CliResult r = RunCli(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string text = BodyText(ReadAll(out));
  for (std::size_t at; (at = text.find("\u2060")) != std::string::npos;) text.erase(at, 3);
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(EnterpriseExport, TheCoverCarriesEachDepotsDetails) {
  // The second depot's names hold what the searches after its cover walk look for.
  const std::string second = TempPath("garage-pro.karbex");
  std::ofstream(second) << Replaced(
      Replaced(ReadAll(kDir + "garage-2.karbex"), "\"Гараж в Медном\"", "\"PROFI-Distance\""),
      "\"одна смена", "\"kvgaraz, одна смена");
  const std::string text =
      ExportedText({kDir + "garage-1.karbex", second, kDir + "garage-3.karbex"}, "cover");
  const std::string cover = text.substr(0, text.find("Продолжение приложения"));

  EXPECT_NE(cover.find("Предприятие: ООО «Автотранспортное предприятие „Северное“»"),
            std::string::npos)
      << cover;
  // Each row in the depots' order, cell by cell.
  const char* rows[][6] = {
      {"Гараж № 1", "Центральный гараж", "г. Тверь, ул. Заводская, д. 12", "40",
       "две смены, 250 дней в году", "0001"},
      {"Гараж № 2", "PROFI-Distance", "Тверская обл., с. Медное, ул. Полевая, д. 3", "30",
       "kvgaraz, одна смена, 300 дней в году", "0002"},
      {"Гараж № 3", "Гараж легкового транспорта", "г. Тверь, пр-т Победы, д. 40", "25",
       "круглосуточно", "0003"},
  };
  std::size_t at = 0;
  for (const auto& row : rows) {
    for (const char* cell : row) {
      const std::size_t found = cover.find(std::string(cell) + "\n", at);
      ASSERT_NE(found, std::string::npos) << cell << " after " << cover.substr(at, 200);
      at = found;
    }
  }
  // Every later walk found its own places: no code is left, every number is the application's.
  const auto words = LatinWords(text);
  for (const CoverEntry& entry : CoverPlaceholders())
    EXPECT_EQ(words.count(std::string(entry.placeholder)), entry.placeholder == "kvgaraz" ? 1u : 0u)
        << entry.placeholder;
  EXPECT_EQ(words.count("pr"), 0u);
  EXPECT_EQ(words.count("ist"), 0u);
  EXPECT_NE(text.find("Источник выброса № 0003"), std::string::npos);
  // Each part is titled with its depot's name and opens with its source, in the parts' order.
  const std::size_t part1 = text.find("Гараж № 1 «Центральный гараж»");
  const std::size_t part2 = text.find("Гараж № 2 «PROFI-Distance»");
  const std::size_t part3 = text.find("Гараж № 3 «Гараж легкового транспорта»");
  ASSERT_NE(part1, std::string::npos) << text.substr(0, 3000);
  ASSERT_NE(part2, std::string::npos);
  ASSERT_NE(part3, std::string::npos);
  EXPECT_LT(part1, part2);
  EXPECT_LT(part2, part3);
  const std::string source = text.substr(part1, text.find("1. Количество", part1) - part1);
  for (const char* cell :
       {"0001", "неорганизованный площадной", "Открытая стоянка автомобилей", "120", "180"})
    EXPECT_NE(source.find(cell), std::string::npos) << cell << " in " << source;
}

TEST(EnterpriseExport, AnEnterpriseFileGivesItsDepotsItsNameAndItsNumber) {
  // No TemplateChoice: the template of as many depots as the file lists.
  const std::string enterprise = WriteTempFile(
      "south.karbex-enterprise",
      R"({"Format": "karbex-enterprise", "Version": 1, "EnterpriseName": "ООО «Южное»",
          "ApplicationNumber": "23", "Depots": [")" +
          kDir + R"(garage-1.karbex", ")" + kDir + R"(garage-2.karbex"]})");
  const std::string out = TempPath("south.fodt");
  const CliResult r = RunCli({"export", "--decimal-separator", ",", enterprise, "--out", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string text = BodyText(ReadAll(out));
  for (std::size_t at; (at = text.find("\u2060")) != std::string::npos;) text.erase(at, 3);
  EXPECT_NE(text.find("Предприятие: ООО «Южное»"), std::string::npos) << text.substr(0, 2000);
  EXPECT_EQ(text.find("Северное"), std::string::npos) << "the depots' own name stands nowhere";
  EXPECT_NE(text.find("Источник выброса № 0002"), std::string::npos);
  EXPECT_EQ(text.find("Источник выброса № 0003"), std::string::npos);
  EXPECT_NE(LatinWords(text).count("23"), 0u) << "the enterprise's application number";
}

// Seven depots by five: two reports (side by side where there are two cores), each in the
// template of its depots.
TEST(EnterpriseExport, SevenDepotsByFiveMakeTwoReports) {
  std::string list;
  for (int i = 1; i <= 7; ++i) {
    std::string text = ReadAll(kDir + "garage-2.karbex");
    text.replace(text.find("\"0002\""), 6, "\"000" + std::to_string(i) + "\"");
    list += (i > 1 ? ", \"" : "\"") +
            WriteTempFile("seven-" + std::to_string(i) + ".karbex", text) + "\"";
  }
  const std::string enterprise =
      WriteTempFile("seven.karbex-enterprise",
                    R"({"Format": "karbex-enterprise", "Version": 1, "Depots": [)" + list + "]}");
  const std::string out = TempPath("seven.fodt");
  const CliResult r =
      RunCli({"export", "--decimal-separator", ",", "--by-five", enterprise, "--out", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(std::ifstream(out).good()) << "only the numbered reports";
  const std::string first = BodyText(ReadAll(TempPath("seven-1.fodt")));
  const std::string second = BodyText(ReadAll(TempPath("seven-2.fodt")));
  for (int i = 1; i <= 7; ++i) {
    const std::string mention = "Источник выброса № 000" + std::to_string(i);
    EXPECT_EQ(first.find(mention) != std::string::npos, i <= 5) << mention;
    EXPECT_EQ(second.find(mention) != std::string::npos, i > 5) << mention;
  }
  const auto words = LatinWords(second);
  for (const auto& entry : ResultsPlaceholders())
    EXPECT_EQ(words.count(std::string(entry.placeholder)), 0u) << entry.placeholder;
}

// Five reports of the same template on at most four instances: at least one instance makes a
// further report from its last one's document, and that report is as whole as the first.
TEST(EnterpriseExport, AFurtherReportFromTheSameDocumentIsLikeTheFirst) {
  std::string list;
  for (int i = 1; i <= 25; ++i) {
    std::string text = ReadAll(kDir + "garage-2.karbex");
    char number[8];
    std::snprintf(number, sizeof number, "\"%04d\"", i);
    text.replace(text.find("\"0002\""), 6, number);
    list += (i > 1 ? ", \"" : "\"") +
            WriteTempFile("alike-" + std::to_string(i) + ".karbex", text) + "\"";
  }
  const std::string enterprise =
      WriteTempFile("alike.karbex-enterprise",
                    R"({"Format": "karbex-enterprise", "Version": 1, "Depots": [)" + list + "]}");
  const CliResult r = RunCli({"export", "--decimal-separator", ",", "--by-five", enterprise,
                              "--out", TempPath("alike.fodt")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The reports differ in their depots' source numbers only.
  const auto alike = [](int report) {
    const std::string text =
        BodyText(ReadAll(TempPath("alike-" + std::to_string(report) + ".fodt")));
    for (int i = 1; i <= 5; ++i) {
      char number[64];
      std::snprintf(number, sizeof number, "Источник выброса № %04d", 5 * (report - 1) + i);
      EXPECT_NE(text.find(number), std::string::npos) << number;
    }
    return std::regex_replace(text, std::regex("00[0-2][0-9]"), "00NN");
  };
  const std::string first = alike(1);
  for (int report = 2; report <= 5; ++report) EXPECT_EQ(alike(report), first) << report;
}

TEST(EnterpriseExport, AFormWithoutCoverPlacesGetsNoDetails) {
  // The form of three depots as a user may keep it: the cover's places taken out.
  std::string form = ReadAll(KARBEX_TEMPLATE_SOURCES "/avto3.fodt");
  for (const CoverEntry& entry : CoverPlaceholders())
    form = std::regex_replace(form, std::regex(std::string(entry.placeholder)), "");
  const std::string own = TempPath("own-avto3.fodt");
  std::ofstream(own) << form;
  const std::string text = ExportedText(
      {kDir + "garage-1.karbex", kDir + "garage-2.karbex", kDir + "garage-3.karbex"}, "own", own);
  EXPECT_EQ(text.find("Центральный гараж"), std::string::npos);
  EXPECT_EQ(text.find("Автотранспортное предприятие"), std::string::npos);
  EXPECT_NE(text.find("Источник выброса № 0003"), std::string::npos) << "the results are there";
}

TEST(EnterpriseExport, AFourthDepotFindsNoPartAndNothingIsSaved) {
  const std::string out = TempPath("enterprise_four.odt");
  // A fourth source, so that it is the template that has no room for it.
  std::string fourthText = ReadAll(kDir + "garage-1.karbex");
  fourthText.insert(fourthText.find('{') + 1, "\"SourceNumber\": \"0004\",");
  const std::string fourth = WriteTempFile("garage-4.karbex", fourthText);
  // A copy of the user's own: the program's own template would refuse the count at once.
  const std::string form =
      WriteTempFile("form3.dot", ReadAll(KARBEX_SOURCE_TEMPLATES "/avto3.dot"));
  const CliResult r = RunCli({"export", "--decimal-separator", ",", kDir + "garage-1.karbex",
                              kDir + "garage-2.karbex", kDir + "garage-3.karbex", fourth,
                              "--template", form, "--out", out});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("не найдено место"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(fourth), std::string::npos) << "names the depot: " << r.err;
  EXPECT_FALSE(std::ifstream(out).good());
}

}  // namespace
}  // namespace karbex::test
