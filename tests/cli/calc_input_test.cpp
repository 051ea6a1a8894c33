// Usage and input-file faults (exit 2, nothing on stdout), hostile inputs that must not crash,
// and where the decimal separator comes from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_run.h"

namespace karbex::test {
namespace {

using nlohmann::json;

struct InputFault {
  const char* name;
  std::string input;
  std::string stderrHas;  // the key, field or position the message must name
};

const InputFault kInputFaults[] = {
    {"UnknownKey", R"({"VehicleCount[Truck][Kerosene]": "1"})", "VehicleCount[Truck][Kerosene]"},
    {"ResultFieldIsNoInput", R"({"CountTotal": "5"})", "\"CountTotal\""},
    {"SummaryFieldIsNoInput", R"({"PollutantSummary[337].TonnesPerYear": "1"})",
     "PollutantSummary[337].TonnesPerYear"},
    {"NumberValue", R"({"VehicleCount[Truck][Petrol]": 5})", "VehicleCount[Truck][Petrol]"},
    {"NullValue", R"({"ReleaseFactor": null})", "ReleaseFactor"},
    {"ObjectValue", R"({"ReleaseFactor": {"x": "1"}})", "ReleaseFactor"},
    {"NotAnObject", R"(["VehicleCount[Truck][Petrol]", "1"])", "объект"},
    {"SyntaxErrorOnLineThree", "{\n  \"WorkDayHours\": \"8\",\n  oops\n}", "строка 3, знак"},
    {"Truncated", R"({"WorkDayHours": "8")", "строка 1, знак"},
    {"EmptyFile", "", "файл пуст"},
    {"BytesNotUtf8InValue", "{\"WorkDayHours\": \"8\xff\xfe\"}", "строка 1, знак 20"},
    {"BytesNotUtf8InKeyAreEscaped", "{\"Work\xc3\x28\": \"8\"}", "«\"Work\\xC3(»"},
    {"TransportKindUnknown", R"({"TransportKind": "Urban"})", "TransportKind"},
    {"TransportKindLowerCase", R"({"TransportKind": "city"})", "TransportKind"},
    {"TemplateChoiceOutOfRange", R"({"TemplateChoice": "6"})", "TemplateChoice"},
    {"TemplateChoiceNotADigit", R"({"TemplateChoice": "01"})", "TemplateChoice"},
    {"DuplicateKey", R"({"WorkDayHours": "8", "WorkDayHours": "9"})", "WorkDayHours"},
    {"QuantityOfFuelWithoutVehicles",
     R"({"VehicleCount[Truck][Diesel]": "2", "FuelQuantity[PetrolUnleaded]": "5"})",
     "FuelQuantity[PetrolUnleaded]"},
    {"NulCharacterInText", R"({"WorkDayHours": "8\u0000"})", "\"WorkDayHours\""},
    {"NumberBeyondDouble", R"({"WorkDayHours": "8", "ReleaseFactor": 1e400})",
     "\"ReleaseFactor\" не строка"},
    {"StringNotAnObject", R"("VehicleCount[Truck][Petrol]")", "объект"},
    {"UnknownFormat", R"({"Format": "other", "WorkDayHours": "8"})", "Format"},
    {"NewerVersion", R"({"Version": 2})", "Version 2"},
    {"VersionAsText", R"({"Version": "1"})", "Version"},
    {"StageUnknown", R"({"Stage": "Sheets"})", "Stage"},
    {"SeparatorOfTheFileIsADigit", R"({"DecimalSeparator": "5"})", "DecimalSeparator"},
    {"GasQuantityWithoutVehiclesEvenIfUnchanged",
     R"({"VehicleCount[Truck][Diesel]": "2", "FuelQuantity[LiquefiedGas]": "0"})",
     "FuelQuantity[LiquefiedGas]"},
    // Texts no output could carry whole: refused where the file is read, the field named.
    {"NonCharacterInSourceNumber", R"({"SourceNumber": "6\uFFFE"})",
     "значение \"SourceNumber\" содержит U+FFFE, это не символ Юникода (знак 2)"},
    {"NonCharacterInDetail", R"({"DepotAddress": "\uFDD0"})",
     "значение \"DepotAddress\" содержит U+FDD0, это не символ Юникода (знак 1)"},
    {"TerminalCommandInSourceNumber", R"({"SourceNumber": "\u001b]52;c;SGk=\u0007\u001b[2J"})",
     "значение \"SourceNumber\" содержит управляющий знак U+001B (знак 1)"},
    {"LineFeedInSourceNumber", R"({"SourceNumber": "60\n01"})",
     "значение \"SourceNumber\" содержит управляющий знак U+000A (знак 3)"},
    {"ControlCharactersInACell", R"({"FuelUnit[Diesel]": "\u0001\u001b[31m\r\n"})",
     "значение \"FuelUnit[Diesel]\" содержит управляющий знак U+0001 (знак 1)"},
    {"CarriageReturnInDetail", R"({"DepotName": "a\rb"})",
     "значение \"DepotName\" содержит управляющий знак U+000D (знак 2)"},
    {"SourceNumberOf33Characters", R"({"SourceNumber": "№123456789012345678901234567890ab"})",
     "значение \"SourceNumber\" длиннее 32 знаков (33)"},
    {"DetailLongerThanACell", R"({"EnterpriseName": ")" + std::string(32768, 'x') + R"("})",
     "значение \"EnterpriseName\" длиннее 32767 знаков (32768)"},
    {"MegabyteOfDigitsInACount",
     R"({"VehicleCount[Truck][Petrol]": ")" + std::string(1 << 20, '7') + R"("})",
     "значение \"VehicleCount[Truck][Petrol]\" длиннее 32767 знаков (1048576)"},
    {"LoneSurrogate", R"({"SourceNumber": "\uD800"})", "текст не является JSON: строка 1"},
};

void PrintTo(const InputFault& c, std::ostream* os) { *os << c.name; }

class InputFaultTest : public ::testing::TestWithParam<InputFault> {};

TEST_P(InputFaultTest, ExitsWithTwoAndNamesTheCause) {
  const InputFault& c = GetParam();
  const std::string input = WriteTempFile(std::string(c.name) + ".json", c.input);
  for (const char* mode : {"--json", "--decimal-separator"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args{"calc", mode};
    if (std::string(mode) == "--decimal-separator") args.emplace_back(",");
    args.push_back(input);
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputFaultTest, ::testing::ValuesIn(kInputFaults),
                         [](const auto& row) { return std::string(row.param.name); });

struct UsageFault {
  const char* name;
  std::vector<std::string> args;  // "@" stands for a valid input file
  std::vector<std::string> stderrHas;
};

constexpr const char* kUsage = "Использование: karbex-cli calc";
constexpr const char* kHelp = ". Справка: karbex-cli --help";
constexpr const char* kSeparator =
    "karbex-cli calc: «--decimal-separator»: один знак ASCII, не цифра, не знак числа, не E и "
    "не пробел, а не ";

const UsageFault kUsageFaults[] = {
    {"NoCommand", {}, {"karbex-cli: не указана команда", kUsage}},
    {"UnknownCommand", {"frobnicate", "@"}, {"неизвестная команда «frobnicate»", kUsage}},
    {"NoInput", {"calc", "--json"}, {"karbex-cli calc: не указан файл депо", kHelp}},
    {"TwoInputs", {"calc", "@", "@"}, {"можно указать только один файл депо, а дан ещё и «"}},
    {"UnknownOption",
     {"calc", "--bogus", "@"},
     {std::string("karbex-cli calc: неизвестный параметр «--bogus»") + kHelp}},
    {"SeparatorWithoutValue",
     {"calc", "@", "--decimal-separator"},
     {std::string("после «--decimal-separator» не указано значение") + kHelp}},
    {"SeparatorOfTwoCharacters",
     {"calc", "--decimal-separator", ",,", "@"},
     {std::string(kSeparator) + "«,,»" + kHelp}},
    {"SeparatorDigit",
     {"calc", "--decimal-separator", "7", "@"},
     {std::string(kSeparator) + "«7»"}},
    {"SeparatorEmpty", {"calc", "--decimal-separator", "", "@"}, {std::string(kSeparator) + "«»"}},
    {"SeparatorNotAscii",
     {"calc", "--decimal-separator", "\xd9\xab", "@"},
     {std::string(kSeparator) + "«\xd9\xab»"}},
    // Shown escaped: a control character must not reach the terminal.
    {"SeparatorEscape",
     {"calc", "--decimal-separator", "\x1b", "@"},
     {std::string(kSeparator) + "«\\u001b»"}},
    // An option given twice is refused rather than one of its values dropped.
    {"SeparatorTwice",
     {"calc", "--decimal-separator", ",", "@", "--decimal-separator", "."},
     {std::string("karbex-cli calc: «--decimal-separator» указан дважды") + kHelp}},
    {"OutTwice",
     {"inventory", "@", "--out", "/nonexistent/a.csv", "--out", "/nonexistent/b.csv"},
     {std::string("karbex-cli inventory: «--out» указан дважды") + kHelp}},
    {"MissingFile", {"calc", "/nonexistent/depot.json"}, {"файл не найден"}},
    {"Folder", {"calc", "/tmp"}, {"/tmp: является папкой"}},
    // Only a regular file is read: an endless device or a pipe would never end.
    {"EndlessDevice", {"calc", "/dev/zero"}, {"/dev/zero: это не обычный файл"}},
};

void PrintTo(const UsageFault& c, std::ostream* os) { *os << c.name; }

class UsageFaultTest : public ::testing::TestWithParam<UsageFault> {};

TEST_P(UsageFaultTest, ExitsWithTwo) {
  const std::string valid = WriteTempFile("valid.json", R"({"VehicleCount[Bus][Diesel]": "1"})");
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) {
    if (a == "@") a = valid;
  }
  const CliResult r = RunCli(args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  for (const std::string& part : GetParam().stderrHas)
    EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageFaultTest, ::testing::ValuesIn(kUsageFaults),
                         [](const auto& row) { return std::string(row.param.name); });

// Texts a user could paste into any cell, as long as a cell holds; the run must end in a message,
// never in a crash, and the JSON must stay valid UTF-8.
struct HostileText {
  const char* name;
  std::string field;
  std::string text;
};

std::vector<HostileText> HostileTexts() {
  const std::string longDigits(32767, '7');
  return {
      {"CellOfDigitsInACount", "VehicleCount[Truck][Petrol]", longDigits},
      {"CellOfDigitsInATimeInput", "DailyDrivingMinutes", longDigits},
      {"CellOfDigitsInGroupFuel", "GroupFuel[Truck][Diesel]", longDigits},
      {"HugeExponent", "FuelQuantity[Diesel]", "1E99999"},
      {"HugeNegativeExponent", "FuelDensity[Diesel]", "1E-99999"},
      {"ExponentBeyondRange", "WorkDaysPerYear", "-9E4940"},
      {"ExponentOfManyDigits", "ReleaseFactor", "1E" + std::string(10000, '9')},
      {"LargestCount", "VehicleCount[Truck][Petrol]", "2147483647"},
      {"CountBeyondInt32", "VehicleCount[Truck][Petrol]", "2147483648"},
      {"HexCount", "VehicleCount[Truck][Petrol]", "$7FFFFFFF"},
      {"Cyrillic", "DepotSharePercent[Diesel]", "один"},
      {"HugeGroupFuel", "GroupFuel[Bus][Diesel]", "1E4931"},
      {"HugeFuelTotal", "PetrolDieselFuelTotal", "1E4931"},
  };
}

void PrintTo(const HostileText& c, std::ostream* os) { *os << c.name; }

class HostileTextTest : public ::testing::TestWithParam<HostileText> {};

TEST_P(HostileTextTest, EndsInAResultOrAMessage) {
  const HostileText& c = GetParam();
  json input = {{"VehicleCount[Truck][Petrol]", "2"}, {"VehicleCount[Bus][Diesel]", "3"}};
  input[c.field] = c.text;
  const std::string path = WriteTempFile(std::string(c.name) + ".json", input.dump());
  const CliResult r = RunCli({"calc", "--json", "--decimal-separator", ",", path});
  ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << r.err;
  json doc;
  ASSERT_NO_THROW(doc = json::parse(r.out));
  EXPECT_EQ(doc["completed"], r.exitCode == 0);
  EXPECT_EQ(doc["fields"][c.field], c.text);
  if (r.exitCode == 1) {
    ASSERT_FALSE(doc["messages"].empty());
    EXPECT_EQ(doc["messages"].back()["kind"], std::string("error"));
  }
  const CliResult table = RunCli({"calc", "--decimal-separator", ",", path});
  EXPECT_EQ(table.exitCode, r.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTextTest, ::testing::ValuesIn(HostileTexts()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DecimalSeparator, ChosenOnTheCommandLineReadsAndWritesTexts) {
  const std::string path =
      WriteTempFile("dot.json", R"({"VehicleCount[Truck][Petrol]": "3", "ReleaseFactor": "0.5"})");
  const CliResult dot = RunCli({"calc", "--json", "--decimal-separator", ".", path});
  ASSERT_EQ(dot.exitCode, 0) << dot.err;
  const json doc = json::parse(dot.out);
  EXPECT_EQ(doc["fields"]["FuelDensity[CompressedGas]"], std::string("0.8"));
  EXPECT_EQ(doc["fields"]["AnnualDrivingHours"], std::string("125.0"));

  const CliResult comma = RunCli({"calc", "--json", "--decimal-separator", ",", path});
  EXPECT_EQ(comma.exitCode, 1);
  EXPECT_EQ(json::parse(comma.out)["messages"][0]["text"],
            std::string("'0.5' is not a valid floating point value."));
}

TEST(DecimalSeparator, DefaultsToTheLocales) {
  const std::string path = std::string(KARBEX_EXAMPLES_DIR) + "/depot.json";
  const CliResult c = RunCli({"calc", "--json", path}, {"LC_ALL=C"});
  ASSERT_EQ(c.exitCode, 1) << c.err;
  EXPECT_EQ(json::parse(c.out)["messages"].back()["text"],
            std::string("'0,75' is not a valid floating point value."));

  // A Russian locale built on the spot, so the test needs no installed locales.
  const std::string dir = TempPath("karbex_cli_locale");
  const std::string build = "mkdir -p '" + dir + "' && localedef -i ru_RU -f UTF-8 '" + dir +
                            "/ru_RU.UTF-8' >/dev/null 2>&1";
  if (std::system(build.c_str()) != 0) GTEST_SKIP() << "localedef cannot build ru_RU.UTF-8";
  const CliResult ru = RunCli({"calc", "--json", path}, {"LOCPATH=" + dir, "LC_ALL=ru_RU.UTF-8"});
  ASSERT_EQ(ru.exitCode, 0) << ru.err;
  EXPECT_EQ(json::parse(ru.out)["fields"]["PollutantSummary[337].TonnesPerYear"],
            std::string("1,337"));
}

}  // namespace
}  // namespace karbex::test
