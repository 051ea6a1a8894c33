// karbex-cli inventory: the table a spreadsheet opens, its totals from the unrounded values,
// and no table at all when one depot does not complete.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "tests/support/package_check.h"

namespace karbex::test {
namespace {

std::string Example(const char* name) { return std::string(KARBEX_EXAMPLES_DIR "/") + name; }

// A copy of an example depot as another emission source: one file or one source twice is
// refused, so that nothing counts twice.
std::string AsSource(const char* example, const std::string& number) {
  std::string text = ReadAll(Example(example));
  const std::string key = "\"SourceNumber\": \"";
  const std::size_t at = text.find(key);
  if (at == std::string::npos) {
    text.insert(text.find('{') + 1, key + number + "\",");
  } else {
    text.replace(at + key.size(), text.find('"', at + key.size()) - at - key.size(), number);
  }
  return WriteTempFile(number + "-" + example, text);
}

std::vector<std::string> Lines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(csv.substr(start, end - start));
  EXPECT_EQ(start, csv.size()) << "every line ends in CRLF";
  return lines;
}

TEST(Inventory, RowsPerDepotThenTotalsFromTheUnroundedValues) {
  const CliResult r = RunCli({"inventory", "--decimal-separator", ",", Example("depot.json"),
                              Example("diesel-only.json"), AsSource("depot.json", "0004")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.out.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 byte-order mark";
  const std::vector<std::string> lines = Lines(r.out.substr(3));
  ASSERT_EQ(lines.size(), 1u + 3 * 12 + 12);
  EXPECT_EQ(lines[0], "\"Источник\";\"Код\";\"Наименование\";\"г/с\";\"т/год\"");
  // Every field quoted: no import splits "1,1E-8" at its comma.
  EXPECT_EQ(lines[1],
            "\"0003\";\"0133\";\"Кадмия окись (в пересчете на кадмий)\";\"1,1E-8\";\"6,6E-8\"");
  EXPECT_EQ(lines[11], "\"0003\";\"0337\";\"Углерода окись\";\"0,196\";\"1,337\"");
  EXPECT_EQ(lines[12], "\"0003\";\"2754\";\"Углеводороды предельные С12-С19\";\"0,043\";\"0,292\"");
  EXPECT_EQ(lines[13].substr(0, 14), "\"0001\";\"0133\";")
      << "the second depot's own source number";
  EXPECT_EQ(lines[25].substr(0, 14), "\"0004\";\"0133\";");
  EXPECT_EQ(lines[37].rfind("\"Итого\";\"0133\";", 0), 0u) << lines[37];
}

// The same depot as three sources: the totals of the unrounded values differ from three times the
// shown texts. 337: 1,337 t over 0,0036 x 1897,5 h is 0,19572 g/s, three times 0,587 (not
// 3 x 0,196); the metals' t/year likewise.
TEST(Inventory, TotalsAreNotSumsOfTheRoundedTexts) {
  const CliResult r = RunCli({"inventory", "--decimal-separator", ",", Example("depot.json"),
                              AsSource("depot.json", "0004"), AsSource("depot.json", "0005")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out.substr(3));
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(lines[37 + 1],
            "\"Итого\";\"0146\";\"Меди окись (в пересчете на медь)\";\"5,7E-6\";\"3,4E-5\"");
  EXPECT_EQ(lines[37 + 6], "\"Итого\";\"0301\";\"Азота двуокись\";\"0,084\";\"0,576\"");
  EXPECT_EQ(lines[37 + 10], "\"Итого\";\"0337\";\"Углерода окись\";\"0,587\";\"4,011\"");
  EXPECT_EQ(lines[37 + 11],
            "\"Итого\";\"2754\";\"Углеводороды предельные С12-С19\";\"0,128\";\"0,877\"");
}

TEST(Inventory, FieldsWithDelimitersAreQuoted) {
  const std::string depot = WriteTempFile(
      "quoted.json", R"({"VehicleCount[Bus][Diesel]": "2", "SourceNumber": "7;\"Север\" 2"})");
  const CliResult r = RunCli({"inventory", "--decimal-separator", ",", depot});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\r\n\"7;\"\"Север\"\" 2\";\"0133\";"), std::string::npos) << r.out;
}

TEST(Inventory, ADepotThatDoesNotCompleteWritesNothing) {
  const std::string stopped = WriteTempFile("stopped.json", "{}");
  const std::string paused =
      WriteTempFile("paused.json", R"({"VehicleCount[Bus][Diesel]": "2", "Stage": "Fuel"})");
  for (const std::string& bad : {stopped, paused}) {
    const std::string out = TempPath("inventory_not_written.csv");
    std::remove(out.c_str());
    const CliResult r = RunCli({"inventory", Example("diesel-only.json"), bad, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(bad + ": Расчёт не завершён"), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(out).good()) << "no file";
    const CliResult toStdout = RunCli({"inventory", bad});
    EXPECT_EQ(toStdout.exitCode, 1);
    EXPECT_EQ(toStdout.out, "");
  }
}

// An --out that names an input depot (tab completion picks the .karbex) leaves it as it was.
TEST(Inventory, OutputOverAnInputDepotIsRefused) {
  const std::string depot = WriteTempFile("overwritten.karbex", ReadAll(Example("depot.json")));
  const std::string link = TempPath("overwritten-link.karbex");
  ASSERT_EQ(symlink(depot.c_str(), link.c_str()), 0);
  for (const std::string& out : {depot, link}) {
    SCOPED_TRACE(out);
    const CliResult r = RunCli(
        {"inventory", "--decimal-separator", ",", Example("depot.json"), depot, "--out", out});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("это входной файл депо «" + depot + "»"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(depot), ReadAll(Example("depot.json")));
  }
}

// A write that fails half-way (here the file-size limit, as a full disk would) keeps the table
// of the last run and leaves no temporary file beside it.
// Every format: the old file kept, no temporary left, the failure said in Russian with the file
// (libxlsxwriter's own English lines and its error texts kept from the user).
TEST(Inventory, AFailedWriteKeepsTheOldTable) {
  for (const char* format : {"csv", "xlsx", "ods"}) {
    SCOPED_TRACE(format);
    const std::string folder = TempPath(std::string("inventory_failed_write_") + format);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string out = folder + "/inventory." + format;
    std::ofstream(out, std::ios::binary) << "the table of the last run\r\n";

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;                                  // less than one depot's table
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails with EFBIG
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const CliResult r =
        RunCli({"inventory", "--year", "2026", Example("diesel-only.json"), "--out", out});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("«" + out + "»"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("файл слишком велик"), std::string::npos) << r.err;
    for (const char* english : {"ERROR", "error", "Zip", "xlsx file"})
      EXPECT_EQ(r.err.find(english), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(out), "the table of the last run\r\n");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.exists();
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  }
}

// Checked before any word processor starts: these need no LibreOffice.
TEST(ExportOfSeveralDepots, RefusedBeforeTheWordProcessorStarts) {
  if (!KARBEX_CLI_EXPORTS) GTEST_SKIP() << "karbex-cli is built without the LibreOffice bridge";
  const std::string one = Example("diesel-only.json");  // TemplateChoice 1
  const std::string out = TempPath("export_not_written.odt");

  const CliResult tooMany =
      RunCli({"export", one, AsSource("diesel-only.json", "0002"), "--out", out});
  EXPECT_EQ(tooMany.exitCode, 2);
  EXPECT_NE(tooMany.err.find("Шаблон «1 гараж» рассчитан на 1 гараж, а файлов 2."),
            std::string::npos)
      << tooMany.err;

  // Fewer depots than parts would leave the placeholders of the rest in the report.
  const std::string five = WriteTempFile(
      "five.json",
      R"({"VehicleCount[Bus][Diesel]": "2", "TemplateChoice": "5", "SourceNumber": "9"})");
  const CliResult fewer = RunCli({"export", five, one, "--out", out});
  EXPECT_EQ(fewer.exitCode, 2);
  EXPECT_NE(fewer.err.find("karbex-cli export: Шаблон «5 гаражей» рассчитан на 5 гаражей, а "
                           "файлов 2. Ничего не записано.\n"),
            std::string::npos)
      << fewer.err;

  const std::string three = WriteTempFile(
      "three.json",
      R"({"VehicleCount[Bus][Diesel]": "2", "TemplateChoice": "3", "SourceNumber": "9"})");
  const CliResult four = RunCli({"export", three, one, AsSource("diesel-only.json", "0002"),
                                 AsSource("diesel-only.json", "0004"), "--out", out});
  EXPECT_EQ(four.exitCode, 2);
  EXPECT_NE(four.err.find("Шаблон «3 гаража» рассчитан на 3 гаража, а файлов 4."),
            std::string::npos)
      << four.err;

  const std::string stopped = WriteTempFile("export_stopped.json", R"({"TemplateChoice": "3"})");
  const CliResult r = RunCli({"export", three, stopped, "--out", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(stopped + ": Расчёт не завершён"), std::string::npos) << r.err;
  EXPECT_FALSE(std::ifstream(out).good()) << "no output file";
}

}  // namespace
}  // namespace karbex::test

namespace karbex::test {
namespace {

// The enterprise in examples/ stays what its files give.
TEST(Inventory, TheEnterpriseExampleIsWhatItsDepotFilesGive) {
  const std::string dir = KARBEX_EXAMPLES_DIR "/enterprise/";
  const CliResult r = RunCli({"inventory", "--decimal-separator", ",", dir + "garage-1.karbex",
                              dir + "garage-2.karbex", dir + "garage-3.karbex"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, ReadAll(dir + "inventory.csv"));
}

}  // namespace
}  // namespace karbex::test

namespace karbex::test {
namespace {

std::string Garage(int k) {
  return std::string(KARBEX_EXAMPLES_DIR "/enterprise/garage-") + std::to_string(k) + ".karbex";
}

// The workbook is put in place whole, or not at all, and nothing is left beside it.
TEST(InventoryWorkbook, WrittenOnlyWhenEveryDepotCompletes) {
  const std::string stopped = WriteTempFile("workbook_stopped.json", "{}");
  for (const char* ext : {".xlsx", ".ods"}) {
    SCOPED_TRACE(ext);
    const std::string folder = TempPath(std::string("workbook") + ext);
    std::filesystem::create_directory(folder);
    const std::string out = folder + "/inventory" + ext;
    const CliResult good = RunCli({"inventory", "--decimal-separator", ",", "--year", "2026",
                                   Garage(1), Garage(2), "--out", out});
    ASSERT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(
        PackageProblems(
            out, std::string(ext) == ".ods"
                     ? std::vector<std::string>{"mimetype", "content.xml", "META-INF/manifest.xml"}
                     : std::vector<std::string>{"[Content_Types].xml", "xl/workbook.xml"}),
        "");
    std::filesystem::remove(out);
    const CliResult bad = RunCli({"inventory", "--year", "2026", Garage(1), stopped, "--out", out});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no workbook and no temporary file";
    const std::string nowhere = folder + "/no_such_folder/inventory" + ext;
    const CliResult missing = RunCli({"inventory", "--year", "2026", Garage(1), "--out", nowhere});
    // Found before any depot runs.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("--out «" + nowhere + "»: нет папки «"), std::string::npos)
        << missing.err;
  }
}

TEST(InventoryWorkbook, BadOptionsAreRefusedSayingWhy) {
  const std::string notRates = WriteTempFile("not-rates.json", "[1, 2]");
  const std::string out = TempPath("refused.xlsx");
  const struct {
    std::vector<std::string> options;
    const char* message;
  } cases[] = {
      {{"--out", TempPath("inventory.txt")}, "ожидался файл .xlsx, .ods или .csv"},
      {{"--out", out, "--year", "20x6"}, "--year «20x6»: ожидался год"},
      {{"--out", out, "--year", "2026", "--category", "above"}, "--category «above»"},
      {{"--out", out, "--rates", "/nonexistent/rates.json"}, "«/nonexistent/rates.json»"},
      {{"--out", out, "--rates", notRates}, "ожидался объект JSON"},
      {{"--out", out, "--year", "1999"}, "нет ставок платы на 1999 год"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"inventory", Garage(1)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// The example enterprise in 2026 at the shipped rates: 80,95 roubles within the permitted
// emissions (0301 alone 57,16: 0,129 + 0,096 + 0,036 t at 219 roubles a tonne); 0329 has no rate.
TEST(Fee, TheEnterprisesPaymentPerCategory) {
  const struct {
    std::vector<std::string> terms;
    const char* total;
  } cases[] = {
      {{}, "Всего по предприятию: 80,95 руб.\n"},
      {{"--category", "temporary", "--protected-area"}, "Всего по предприятию: 4 047,49 руб.\n"},
      {{"--category", "excess"}, "Всего по предприятию: 8 094,98 руб.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{
        "fee", "--decimal-separator", ",", "--year", "2026", Garage(1), Garage(2), Garage(3)};
    args.insert(args.end(), c.terms.begin(), c.terms.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.total), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n0001     0337 Углерода окись "), std::string::npos);
    EXPECT_NE(r.out.find("\nИтого    0329 Селена двуокись (в пересчете      9,3E-8       65,50"),
              std::string::npos)
        << "selenium dioxide at the rate of the suspended matter not named";
  }
}

// More depots than a sheet of a workbook holds whatever they are: refused before any of them is
// read, never cut. Fewer are read: whether their vehicles fit is the writer's to tell.
TEST(Inventory, AWorkbookASheetCannotHoldIsRefusedBeforeAnyDepot) {
  for (const char* format : {"xlsx", "ods"}) {
    const std::string out = TempPath(std::string("too-long.") + format);
    std::vector<std::string> args{"inventory", "--out", out};
    // "Плата" takes 12 rows a depot: 12 × 87,380 + 21 rows
    args.insert(args.end(), 87380, "/nonexistent/d");
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("87380 депо не поместятся в книгу: на листе «Плата» было бы 1048581 "
                         "строк, а лист вмещает 1048576; ничего не записано"),
              std::string::npos)
        << r.err.substr(0, 400);
    args.pop_back();  // one fewer fits: now the first file is read
    EXPECT_NE(RunCli(args).err.find("/nonexistent/d: файл не найден"), std::string::npos);
  }
}

}  // namespace
}  // namespace karbex::test
