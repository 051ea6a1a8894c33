// karbex-cli walk as a user runs it: the calculation, then both walks, one command a line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace karbex {
namespace {

using test::RunCli;
using test::WriteTempFile;

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line after the search for `placeholder` in the results walk, which follows the
// application-number walk of `prSearches` searches.
std::string InsertedAt(const std::vector<std::string>& lines, std::size_t prSearches,
                       const std::string& placeholder) {
  for (std::size_t i = 2 * prSearches + 3; i + 1 < lines.size(); ++i)
    if (lines[i] == "EditFind\t" + placeholder) return lines[i + 1];
  ADD_FAILURE() << "no search for " << placeholder;
  return {};
}

// The walks framed as the window sends them: the application number first, then the results
// and the cover.
void ExpectTwoWalks(const std::vector<std::string>& lines, std::size_t prSearches,
                    const std::string& applicationNumber) {
  const std::size_t first = 2 * prSearches + 3;
  ASSERT_EQ(lines.size(), first + 1213 + 35);
  EXPECT_EQ(lines[0], "AppShow");
  EXPECT_EQ(lines[1], "StartOfDocument");
  for (std::size_t i = 0; i < prSearches; ++i) {
    EXPECT_EQ(lines[2 + 2 * i], "EditFind\tpr");
    EXPECT_EQ(lines[3 + 2 * i], "Insert\t" + applicationNumber);
  }
  EXPECT_EQ(lines[first - 1], "StartOfDocument");
  EXPECT_EQ(lines[first], "AppShow");
  EXPECT_EQ(lines[first + 1], "StartOfDocument");
  EXPECT_EQ(lines[first + 2], "EditFind\tist");
  EXPECT_EQ(lines[first + 1213 - 3], "EditFind\th0007");
  EXPECT_EQ(lines[first + 1213 - 1], "StartOfDocument");
  EXPECT_EQ(lines[first + 1213 + 2], "EditFind\tkvfirma");
  EXPECT_EQ(lines[lines.size() - 3], "EditFind\tkvshirina");
  EXPECT_EQ(lines.back(), "StartOfDocument");
}

TEST(WalkCommand, ExampleDepotGivesBothWalks) {
  const auto r = RunCli(
      {"walk", "--decimal-separator", ",", std::string(KARBEX_EXAMPLES_DIR) + "/depot.json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  ExpectTwoWalks(lines, 32, "2");
  EXPECT_EQ(InsertedAt(lines, 32, "ist"), "Insert\t0003");
  EXPECT_EQ(InsertedAt(lines, 32, "p3"), "Insert\tГородские перевозки");
}

TEST(WalkCommand, TemplateChoiceTransportAndBlankTexts) {
  const auto input = WriteTempFile("walk.json", R"({
    "VehicleCount[Truck][Diesel]": "5",
    "TransportKind": "Rural",
    "TemplateChoice": "3",
    "ApplicationNumber": "",
    "SourceNumber": " "
  })");
  const auto r = RunCli({"walk", "--decimal-separator", ",", input});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  ExpectTwoWalks(lines, 43, " ");
  EXPECT_EQ(InsertedAt(lines, 43, "p3"), "Insert\tСельские перевозки");
  EXPECT_EQ(InsertedAt(lines, 43, "ist"), "Insert\t ");
  EXPECT_EQ(InsertedAt(lines, 43, "a2"), "Insert\t5");
}

// A run that a message box stops still exports what the fields show, and exits as calc does.
TEST(WalkCommand, StoppedRunWalksTheDefaults) {
  const auto r = RunCli({"walk", WriteTempFile("empty.json", "{}")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Вы забыли ввести количество автомобилей!"), std::string::npos) << r.err;
  const auto lines = Lines(r.out);
  ExpectTwoWalks(lines, 32, "1");
  EXPECT_EQ(InsertedAt(lines, 32, "ist"), "Insert\t0001");
  EXPECT_EQ(InsertedAt(lines, 32, "st0"), "Insert\t0001");
  EXPECT_EQ(InsertedAt(lines, 32, "a1"), "Insert\t ");
}

TEST(WalkCommand, InputAndUsageFaultsPrintNoCommands) {
  const std::vector<std::vector<std::string>> cases = {
      {"walk", WriteTempFile("bad.json", R"({"NoSuchField": "1"})")},
      {"walk", WriteTempFile("broken.json", "{")},
      {"walk"},
      {"walk", "--json", WriteTempFile("ok.json", "{}")},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
}  // namespace karbex
