// LibreOffice in one run, so every ratio compares figures taken under the same load.
//
// 1. The results walk (1,213 commands) into the five-depot template on one headless instance,
//    round by round: inside the instance (the program's one Basic call), over the pipe from
//    C++, over the pipe from python3-uno, and the floor of a walk inside the instance (a bare
//    Basic search-and-insert loop, bench/libreoffice_floor.py).
// 2. `karbex-cli export` of the example depot to .odt, interleaved with its peer operation:
//    `soffice --headless --convert-to odt` of the same template on a fresh profile (start, load,
//    save), and the same on a seeded profile for comparison.
//
// usage: libreoffice_walk_bench [ROUNDS] [CLI_RUNS]
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_figures.h"
#include "export/export_results.h"
#include "export/process/file_url.h"
#include "export/process/profile_seed.h"
#include "export/results_placeholders.h"
#include "export/template_paths.h"
#include "export/uno/libreoffice_processor.h"
#include "flow/scenario.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::LoadAverage;
using bench::Median;
using bench::Ratio;
using bench::Report;
using bench::Seconds;

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (pclose(pipe) != 0) text.clear();
  }
  return text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }
// Runs the command and returns the seconds it took, or a negative number when it failed.
double Timed(const std::string& command) {
  const auto begin = Clock::now();
  const int status = std::system(command.c_str());
  const double took = Seconds(Clock::now() - begin);
  return status == 0 ? took : -1;
}

int Run(int rounds, int cliRuns) {
  Scenario scenario(',');
  if (scenario.Run(LoadDepotInput(KARBEX_EXAMPLES_DIR "/depot.json")) != RunStatus::Completed) {
    std::cerr << "the example depot did not complete\n";
    return 1;
  }
  const Worksheet& sheet = scenario.Bench().Sheet();

  std::string scratch = (fs::temp_directory_path() / "karbex-bench-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) return 1;
  const fs::path folder = scratch;
  const fs::path steps = folder / "steps.tsv";
  {
    std::ofstream out(steps, std::ios::binary);
    for (const auto& entry : ResultsPlaceholders())
      out << entry.placeholder << '\t' << SourceText(sheet, entry) << '\n';
  }

  LibreOfficeOptions options;
  options.pipeName = "karbex-bench-" + std::to_string(getpid());
  options.headless = true;
  options.profileFolder = folder / "profile";
  options.templateFolders = {KARBEX_SOURCE_TEMPLATES};
  LibreOfficeProcessor office(options);
  auto bridgeOptions = options;
  bridgeOptions.walkInOffice = false;
  LibreOfficeProcessor bridge(bridgeOptions);  // the same instance, every command over the pipe
  const auto started = Clock::now();
  office.StartNew();
  std::printf("headless start on a new (seeded) profile: %.2f s\n",
              Seconds(Clock::now() - started));

  const std::string fiveDepots(TemplatePath(5));
  std::vector<double> inOffice, overPipe, python, floor;
  std::string inOfficeText, overPipeText, pythonText;
  // A new document is laid out while the instance is idle after loading it; a walk that starts
  // at once waits for that first. Each walk starts on a document at rest, so the figures are of
  // the walks alone.
  const auto newDocument = [&](LibreOfficeProcessor& walker) {
    walker.AttachRunning()->FileNew(fiveDepots);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  };
  const auto pythonWalk = [&](const char* script, const std::string& extra) {
    newDocument(office);
    const std::string seconds = Output(std::string(KARBEX_UNO_PYTHON) + " " + script + " " +
                                       options.pipeName + " " + Quoted(steps) + extra);
    office.CloseActiveDocument();
    if (seconds.empty()) throw std::runtime_error(std::string(script) + " failed");
    return std::stod(seconds);
  };
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms everything up
    for (LibreOfficeProcessor* walker : {&office, &bridge}) {
      newDocument(*walker);
      const auto begin = Clock::now();
      ExportResults(*walker, sheet);
      const double took = Seconds(Clock::now() - begin);
      if (round == 0)
        (walker == &office ? inOfficeText : overPipeText) = office.ActiveDocumentText();
      office.CloseActiveDocument();
      if (round > 0) (walker == &office ? inOffice : overPipe).push_back(took);
    }
    const fs::path text = folder / "python.txt";
    const double py =
        pythonWalk(KARBEX_PYTHON_WALK, round == 0 ? " " + Quoted(text) : std::string());
    if (round == 0) pythonText = ReadFile(text);
    const double bare = pythonWalk(KARBEX_FLOOR_WALK, "");
    if (round > 0) {
      python.push_back(py);
      floor.push_back(bare);
    }
  }
  const auto walksInOffice = office.WalksInOffice();
  office.ShutDown();
  if (walksInOffice != static_cast<std::size_t>(rounds) + 1 || bridge.WalksInOffice() != 0) {
    std::cerr << "the walks did not run where they were meant to\n";
    return 1;
  }
  if (inOfficeText.empty() || inOfficeText != overPipeText || overPipeText != pythonText) {
    std::cerr << "the walks left different texts\n";
    return 1;
  }

  std::puts("results walk, 605 steps, five-depot template (same text left by all three):");
  Report("inside the instance (one Basic call)", inOffice);
  Report("C++ over the pipe (karbex_uno)", overPipe);
  Report("python3-uno over the pipe", python);
  Report("floor: bare Basic search-and-insert loop", floor);
  Ratio("inside the instance / floor", inOffice, floor, "<= 1.3");
  Ratio("inside the instance / C++ over the pipe", inOffice, overPipe, "");
  Ratio("inside the instance / python3-uno", inOffice, python, "");

  if (cliRuns > 0) {
    // Five depots of the example enterprise: its three garages and two more under source
    // numbers of their own.
    std::string fiveFiles;
    for (int k = 1; k <= 5; ++k) {
      const int from = k <= 3 ? k : k - 2;
      std::string text = ReadFile(fs::path(KARBEX_EXAMPLES_DIR) / "enterprise" /
                                  ("garage-" + std::to_string(from) + ".karbex"));
      if (k > 3) {
        const std::string number = "\"SourceNumber\": \"000" + std::to_string(from) + "\"";
        const auto at = text.find(number);
        if (at == std::string::npos)
          throw std::runtime_error("no SourceNumber in garage-" + std::to_string(from));
        text.replace(at, number.size(), "\"SourceNumber\": \"000" + std::to_string(k) + "\"");
      }
      const fs::path file = folder / ("garage-" + std::to_string(k) + ".karbex");
      std::ofstream(file, std::ios::binary) << text;
      fiveFiles += " " + Quoted(file);
    }
    struct Export {
      const char* what;
      int templateChoice;
      std::string depots;
      const char* target;
    };
    const Export exports[] = {
        {"karbex-cli export of examples/depot.json", 1, " " KARBEX_EXAMPLES_DIR "/depot.json",
         "<= 0.5"},
        {"karbex-cli export of five depots", 5, fiveFiles, "<= 0.6"},
    };
    for (const Export& e : exports) {
      const fs::path templateFile =
          fs::path(KARBEX_SOURCE_TEMPLATES) / ("avto" + std::to_string(e.templateChoice) + ".dot");
      const std::string cli = std::string(KARBEX_CLI_PATH) + " export --decimal-separator , " +
                              "--template " + Quoted(templateFile) + " --out " +
                              Quoted(folder / "report.odt") + e.depots + " >/dev/null 2>&1";
      const auto convert = [&](const fs::path& profile) {
        return DefaultSofficePath().string() + " -env:UserInstallation=" + FileUrl(profile) +
               " --headless --norestore --convert-to odt --outdir " + Quoted(folder / "converted") +
               " " + Quoted(templateFile) + " >/dev/null 2>&1";
      };
      std::vector<double> cliSeconds, freshSeconds, seededSeconds;
      for (int i = 0; i < cliRuns; ++i) {
        const double c = Timed(cli);
        const fs::path fresh = folder / ("fresh-" + std::to_string(i));
        const double f = Timed(convert(fresh));
        const fs::path seeded = folder / ("seeded-" + std::to_string(i));
        fs::create_directories(seeded);
        SeedProfile(seeded, DefaultSofficePath());
        const double s = Timed(convert(seeded));
        if (c < 0 || f < 0 || s < 0) {
          std::cerr << "karbex-cli export or soffice --convert-to failed\n";
          return 1;
        }
        cliSeconds.push_back(c);
        freshSeconds.push_back(f);
        seededSeconds.push_back(s);
        fs::remove_all(fresh);
        fs::remove_all(seeded);
      }
      std::printf("%s to .odt, interleaved (load average %s):\n", templateFile.filename().c_str(),
                  LoadAverage().c_str());
      Report(e.what, cliSeconds);
      Report("soffice --convert-to odt, fresh profile", freshSeconds);
      Report("soffice --convert-to odt, seeded profile", seededSeconds);
      Ratio("karbex-cli export / convert-to on a fresh profile", cliSeconds, freshSeconds,
            e.target);
      Ratio("karbex-cli export / convert-to on a seeded profile", cliSeconds, seededSeconds, "");
    }
  }
  fs::remove_all(folder);
  return 0;
}

}  // namespace
}  // namespace karbex

int main(int argc, char** argv) {
  // As the programs do: a pipe whose peer went away costs an error, not the benchmark.
  std::signal(SIGPIPE, SIG_IGN);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
  const int cliRuns = argc > 2 ? std::atoi(argv[2]) : 7;
  try {
    return karbex::Run(std::max(rounds, 1), cliRuns);
  } catch (const std::exception& e) {
    std::cerr << "libreoffice_walk_bench: " << e.what() << '\n';
    return 1;
  }
}
