// The results walk (1,213 commands) into the five-depot template through a headless LibreOffice,
// driven by the C++ bridge and, side by side on the same instance and document, by
// LibreOffice's own Python bridge; then `karbex-cli export` as a whole process.
//
// usage: libreoffice_walk_bench [ROUNDS] [CLI_RUNS]
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_results.h"
#include "export/libreoffice/libreoffice_processor.h"
#include "export/results_placeholders.h"
#include "export/template_paths.h"
#include "flow/scenario.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

void Report(const char* what, const std::vector<double>& seconds) {
  std::printf("%-44s median %.3f s  min %.3f s  max %.3f s  (%zu runs)\n", what, Median(seconds),
              *std::min_element(seconds.begin(), seconds.end()),
              *std::max_element(seconds.begin(), seconds.end()), seconds.size());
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
  const auto started = Clock::now();
  office.StartNew();
  std::printf("headless start on a new profile: %.2f s\n", Seconds(Clock::now() - started));

  const std::string fiveDepots(TemplatePath(5));
  std::vector<double> cpp;
  std::vector<double> python;
  std::string cppText;
  std::string pythonText;
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms both up
    office.AttachRunning()->FileNew(fiveDepots);
    const auto begin = Clock::now();
    ExportResults(office, sheet);
    const double took = Seconds(Clock::now() - begin);
    if (round == 0) cppText = office.ActiveDocumentText();
    office.CloseActiveDocument();
    if (round > 0) cpp.push_back(took);

    office.AttachRunning()->FileNew(fiveDepots);
    const fs::path text = folder / "python.txt";
    const std::string seconds =
        Output(std::string(KARBEX_UNO_PYTHON) + " " + KARBEX_PYTHON_WALK + " " + options.pipeName +
               " " + steps.string() + (round == 0 ? " " + text.string() : ""));
    if (round == 0) pythonText = ReadFile(text);
    office.CloseActiveDocument();
    if (seconds.empty()) {
      std::cerr << "the Python walk failed\n";
      return 1;
    }
    if (round > 0) python.push_back(std::stod(seconds));
  }
  office.ShutDown();
  if (cppText.empty() || cppText != pythonText) {
    std::cerr << "the two walks left different texts\n";
    return 1;
  }

  std::puts("results walk, 1,213 commands, five-depot template (same text left by both):");
  Report("  C++ bridge (karbex_uno)", cpp);
  Report("  Python bridge (python3-uno)", python);
  std::printf("  C++ / Python median: %.2f\n", Median(cpp) / Median(python));

  if (cliRuns > 0) {
    std::vector<double> cliSeconds;
    const std::string command = std::string(KARBEX_CLI_PATH) +
                                " export --decimal-separator , " KARBEX_EXAMPLES_DIR
                                "/depot.json --out " +
                                (folder / "depot.odt").string() + " 2>/dev/null";
    for (int i = 0; i < cliRuns; ++i) {
      const auto begin = Clock::now();
      if (std::system(command.c_str()) != 0) {
        std::cerr << "karbex-cli export failed\n";
        return 1;
      }
      cliSeconds.push_back(Seconds(Clock::now() - begin));
    }
    Report("karbex-cli export, start to shutdown", cliSeconds);
  }
  fs::remove_all(folder);
  return 0;
}

}  // namespace
}  // namespace karbex

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
  const int cliRuns = argc > 2 ? std::atoi(argv[2]) : 5;
  try {
    return karbex::Run(std::max(rounds, 1), cliRuns);
  } catch (const std::exception& e) {
    std::cerr << "libreoffice_walk_bench: " << e.what() << '\n';
    return 1;
  }
}
