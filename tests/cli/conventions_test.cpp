// What scripts and people rely on: usage and version on stdout, a stopped run that does not
// pass for a result, and writes that fail loudly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_run.h"

namespace karbex::test {
namespace {

std::string Example(const char* name) { return std::string(KARBEX_EXAMPLES_DIR "/") + name; }

TEST(Conventions, HelpGoesToStdoutAndSucceeds) {
  // The whole usage, or the usage of the command asked about.
  const std::vector<std::pair<std::vector<std::string>, std::string>> asks{
      {{"--help"}, "karbex-cli inventory"},
      {{"-h"}, "karbex-cli inventory"},
      {{"calc", "--help"}, "  --json "},
      {{"walk", "-h"}, "karbex-cli walk"},
      {{"export", "--help"}, "  --template ФАЙЛ"},
      {{"inventory", "--json", "-h"}, "  --out ФАЙЛ "}};
  for (const auto& [args, says] : asks) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 0);
    const std::string command = args.size() > 1 ? args.front() : "calc";
    EXPECT_EQ(r.out.rfind("Использование: karbex-cli " + command + " ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// What a terminal shows: the help, the summary table and the payment fit 80 columns.
TEST(Conventions, TerminalOutputsFitEightyColumns) {
  const std::string dir = KARBEX_EXAMPLES_DIR "/enterprise/";
  const std::vector<std::vector<std::string>> runs{
      {"--help"},
      {"calc", "--help"},
      {"export", "--help"},
      {"inventory", "--help"},
      {"fee", "--help"},
      {"calc", "--decimal-separator", ",", Example("depot.json")},
      {"fee", "--decimal-separator", ",", "--year", "2026", dir + "garage-1.karbex",
       dir + "garage-2.karbex"}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::size_t start = 0;
    for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = r.out.substr(start, end - start);
      std::size_t chars = 0;
      for (const char c : line) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(chars, 80u) << line;
    }
  }
}

TEST(Conventions, VersionIsTheProjectsOwn) {
  const CliResult r = RunCli({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "karbex-cli " KARBEX_VERSION "\n");
}

struct StoppedRun {
  const char* name;
  const char* input;
  const char* says;
};

TEST(Conventions, AStoppedRunSaysSoInsteadOfATable) {
  const StoppedRun runs[] = {
      {"NoVehicles", "{}", "Расчёт не завершён: Вы забыли ввести количество автомобилей!"},
      {"UnreadableTime", R"({"VehicleCount[Truck][Petrol]": "3", "WorkDayHours": "x"})",
       "Расчёт не завершён: 'x' is not a valid floating point value."},
      {"SavedBeforeTheSummary", R"({"VehicleCount[Truck][Petrol]": "3", "Stage": "Counts"})",
       "Расчёт не завершён: итоги не подтверждены"},
  };
  for (const StoppedRun& c : runs) {
    SCOPED_TRACE(c.name);
    const std::string input = WriteTempFile(std::string(c.name) + ".json", c.input);
    const CliResult r = RunCli({"calc", "--decimal-separator", ",", input});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Код"), std::string::npos) << "no table of a run that did not end";
    EXPECT_EQ(r.out.find("Углерода окись"), std::string::npos);
  }
}

// Every command that prints, into a full disk and into a pipe nobody reads.
TEST(Conventions, AFailedWriteOfTheOutputFails) {
  const std::string depot = Example("diesel-only.json");
  const std::vector<std::vector<std::string>> commands{
      {"calc", "--json", depot}, {"calc", depot}, {"walk", depot}, {"inventory", depot}};
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const CliResult r = RunCliWithStdout(args, full);
    ::close(full);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("не удалось записать стандартный вывод: нет места на диске"),
              std::string::npos)
        << r.err;

    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    ::close(pipeEnds[0]);
    const CliResult closed = RunCliWithStdout(args, pipeEnds[1]);
    ::close(pipeEnds[1]);
    EXPECT_EQ(closed.exitCode, 1) << "not killed by SIGPIPE, not a success";
    EXPECT_NE(
        closed.err.find("не удалось записать стандартный вывод: читающая сторона канала закрыта"),
        std::string::npos)
        << closed.err;
  }
  // Standard output by its name is standard output.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const CliResult named = RunCliWithStdout({"inventory", depot, "--out", "/dev/stdout"}, full);
  ::close(full);
  EXPECT_EQ(named.exitCode, 1);
  EXPECT_NE(named.err.find("не удалось записать стандартный вывод: нет места на диске"),
            std::string::npos)
      << named.err;
}

// A device or a FIFO as --out is refused before any depot runs: a FIFO nobody reads would hold
// the command for ever.
TEST(Conventions, AnOutputThatIsNoRegularFileIsRefused) {
  const std::string depot = Example("diesel-only.json");
  const std::string fifo = TempPath("inventory-out.csv");
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& out : {std::string("/dev/full"), fifo}) {
    SCOPED_TRACE(out);
    const CliResult r = RunCli({"inventory", depot, "--out", out});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(
        r.err.find("--out «" + out +
                   "»: это не обычный файл (канал, устройство или сокет); ничего не записано"),
        std::string::npos)
        << r.err;
  }
  std::remove(fifo.c_str());
}

// A file name holding a terminal's commands is shown escaped in every message.
TEST(Conventions, MessagesCannotDriveTheTerminal) {
  const std::string depot = WriteTempFile("clear\x1b[2J\x1b]52;c;SGk=\x07.json", "{}");
  const CliResult r = RunCli({"inventory", depot});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("clear\\u001B[2J\\u001B]52;c;SGk=\\u0007.json: Расчёт не завершён"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace karbex::test
