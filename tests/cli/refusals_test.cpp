// What would give a wrong table or report, or destroy a file the program needs, is refused with
// exit code 2 before anything is written or started, the files named.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli_run.h"

namespace karbex::test {
namespace {

namespace fs = std::filesystem;

// A home with the user's own copy of the first template, as ~/Karbex/avto1.dot.
struct Home {
  std::string path = TempPath("home");
  std::string form = path + "/Karbex/avto1.dot";
  Home() {
    fs::create_directories(path + "/Karbex");
    WriteFileBytes(form, "the user's own form");
  }
  static void WriteFileBytes(const std::string& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
};

struct Refusal {
  const char* name;
  // The arguments, built in the test's folder; `home` for the commands that look at ~/Karbex.
  std::function<std::vector<std::string>(const Home& home)> args;
  const char* says;
  bool needsExport = false;
};

std::string Link(const std::string& name, const std::string& to) {
  const std::string link = TempPath(name);
  fs::create_symlink(to, link);
  return link;
}

const std::string kGarage1 = KARBEX_EXAMPLES_DIR "/enterprise/garage-1.karbex";  // "0001"
const std::string kGarage2 = KARBEX_EXAMPLES_DIR "/enterprise/garage-2.karbex";  // "0002"

const Refusal kRefusals[] = {
    {"JsonThenNulAndGarbage",
     [](const Home&) {
       return std::vector<std::string>{"calc",
                                       WriteTempFile("nul.json", std::string("{}\0garbage", 10))};
     },
     "nul.json: текст не является JSON: нулевой байт, строка 1, знак 3"},
    {"SameFileThroughALink",
     [](const Home&) {
       return std::vector<std::string>{"inventory", kGarage1, Link("again.karbex", kGarage1)};
     },
     "again.karbex» — один и тот же файл депо; ничего не записано"},
    {"SameFileByAnotherName",
     [](const Home&) {
       return std::vector<std::string>{
           "inventory", kGarage2, KARBEX_EXAMPLES_DIR "/enterprise/../enterprise/garage-2.karbex"};
     },
     "— один и тот же файл депо"},
    {"OneSourceNumberTwice",
     [](const Home&) {
       return std::vector<std::string>{
           "inventory", kGarage1,
           WriteTempFile("copy.json", R"({"VehicleCount[Bus][Diesel]": "2"})")};
     },
     "copy.json» один номер источника выброса (SourceNumber) «0001»; ничего не записано"},
    {"OutALinkLoop",
     [](const Home&) {
       const std::string loop = TempPath("loop.csv");
       fs::create_symlink(loop, loop);
       return std::vector<std::string>{"inventory", kGarage1, "--out", loop};
     },
     "loop.csv»: ссылки на этот файл замкнуты в петлю; ничего не записано"},
    {"OutIntoAMissingFolder",
     [](const Home&) {
       return std::vector<std::string>{"inventory", kGarage1, "--out",
                                       TempPath("no_such_folder/inventory.csv")};
     },
     "no_such_folder/inventory.csv»: нет папки «"},
    {"OutThroughALinkOntoTheUsersTemplate",
     [](const Home& home) {
       return std::vector<std::string>{"inventory", kGarage1, "--out",
                                       Link("table.csv", home.form)};
     },
     "table.csv»: это шаблон отчёта «"},
    {"ReportIntoAMissingFolder",
     [](const Home&) {
       return std::vector<std::string>{"export", kGarage1, "--out",
                                       TempPath("no_such_folder/report.odt")};
     },
     "no_such_folder/report.odt»: нет папки «", true},
    {"ReportOntoTheUsersTemplate",
     [](const Home& home) {
       return std::vector<std::string>{"export", kGarage1, "--out", Link("report.odt", home.form)};
     },
     "report.odt»: это шаблон отчёта «", true},
    {"ReportOntoTheTemplateInUse",
     [](const Home&) {
       const std::string mine = WriteTempFile("mine.odt", "a template of one's own");
       return std::vector<std::string>{"export", kGarage1, "--template",
                                       mine,     "--out",  Link("mine-report.odt", mine)};
     },
     "mine-report.odt»: это шаблон отчёта «", true},
    {"MissingTemplate",
     [](const Home&) {
       return std::vector<std::string>{"export",     kGarage1,
                                       "--template", TempPath("absent.dot"),
                                       "--out",      TempPath("absent-report.odt")};
     },
     "absent.dot", true},
};

TEST(Refusals, ExitWithTwoBeforeAnythingIsWritten) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.name);
    if (r.needsExport && !KARBEX_CLI_EXPORTS) continue;
    const Home home;
    const std::vector<std::string> args = r.args(home);
    const CliResult run = RunCli(args, {"LC_ALL=C", "HOME=" + home.path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Углерода окись"), std::string::npos);
    EXPECT_EQ(ReadAll(home.form), "the user's own form");
    const auto out = std::find(args.begin(), args.end(), "--out");
    if (out != args.end()) {
      struct stat info {};
      EXPECT_TRUE(::lstat(out[1].c_str(), &info) != 0 || S_ISLNK(info.st_mode)) << "nothing made";
    }
    fs::remove_all(home.path);
  }
}

// A FIFO with a writer that never writes: the read would wait for ever.
TEST(Refusals, APipeIsNoDepotFile) {
  const std::string fifo = TempPath("depot.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // held open, never written
  ASSERT_GE(writer, 0);
  const CliResult run = RunCli({"calc", fifo});
  ::close(writer);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(fifo + ": это не обычный файл (канал, устройство или сокет)"),
            std::string::npos)
      << run.err;
}

// The same for a rates file: the open of a FIFO without a writer would wait for ever.
TEST(Refusals, APipeIsNoRatesFile) {
  const std::string fifo = TempPath("rates.fifo");
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const CliResult run = RunCli({"fee", "--rates", fifo, kGarage1});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(
      run.err.find("файл ставок «" + fifo + "»: это не обычный файл (канал, устройство или сокет)"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
  std::remove(fifo.c_str());
}

}  // namespace
}  // namespace karbex::test
