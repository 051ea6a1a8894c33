// The window's "Экспорт данных" into a Writer with windows, on a real X server, in one run so
// every ratio compares figures taken under the same load: from the click to the end of the walk
// with the walk inside the instance (the window's way) and with every command over the pipe
// (the window's way before), against the floor of a walk inside the instance (a bare Basic
// search-and-insert loop, bench/libreoffice_floor.py). Each walk fills the first part of a new
// document from the five-depot template, at rest. The window attaches as it attaches to the
// user's Writer: a processor that never ends the instance.
//
// usage: xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/ui_export_bench [ROUNDS]
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_figures.h"
#include "export/export_results.h"
#include "export/results_placeholders.h"
#include "export/template_paths.h"
#include "export/uno/libreoffice_processor.h"
#include "flow/workbench.h"
#include "ui/application.h"
#include "ui/pages/pages.h"
#include "ui/pages/summary_page.h"
#include "ui/program.h"
#include "ui/tform1.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::Min;
using bench::Ratio;
using bench::Report;
using bench::Seconds;

struct Boxes : Messenger {
  void Show(MessageKind, const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

void Settle(std::chrono::milliseconds time) {
  const auto end = Clock::now() + time;
  while (Clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int Run(int rounds) {
  std::string scratch = (fs::temp_directory_path() / "karbex-ui-bench-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) return 1;
  const fs::path folder = scratch;

  LibreOfficeOptions own;
  own.pipeName = "karbex-ui-bench-" + std::to_string(getpid());
  own.profileFolder = folder / "profile";
  own.templateFolders = {KARBEX_SOURCE_TEMPLATES};
  LibreOfficeProcessor office(own);
  office.StartNew();
  auto users = own;
  users.profileFolder.clear();
  auto overPipe = users;
  overPipe.walkInOffice = false;
  auto* inOfficeProcessor = new LibreOfficeProcessor(users);
  auto* bridgeProcessor = new LibreOfficeProcessor(overPipe);

  Boxes boxes;
  ui::Program inOffice(boxes, ',', std::unique_ptr<WordProcessor>(inOfficeProcessor));
  ui::Program bridge(boxes, ',', std::unique_ptr<WordProcessor>(bridgeProcessor));
  for (ui::Program* program : {&inOffice, &bridge}) {
    program->OpenAtStart(KARBEX_EXAMPLES_DIR "/enterprise/garage-1.karbex");
    program->form1().show();
    // The export's buttons are wired once the summary page is built, as its first show does.
    program->form1().pageSet().summary->Build();
  }
  Settle(std::chrono::seconds(2));
  boxes.texts.clear();  // the depot's own warning

  const Worksheet& sheet = inOffice.workbench().Sheet();
  const fs::path steps = folder / "steps.tsv";
  {
    std::ofstream out(steps, std::ios::binary);
    for (const auto& entry : ResultsPlaceholders())
      out << entry.placeholder << '\t' << SourceText(sheet, entry) << '\n';
  }

  const std::string fiveDepots(TemplatePath(5));
  // As "Открыть шаблон" of the window would have made it.
  const auto newDocument = [&](LibreOfficeProcessor& opener) {
    opener.AttachRunning()->FileNew(fiveDepots);
    Settle(std::chrono::milliseconds(500));
  };
  // The results, then "Экспорт номера приложения" into the same document.
  std::vector<double> numberSeconds;
  const auto click = [&](ui::Program& program, LibreOfficeProcessor& processor, bool timeNumber) {
    newDocument(processor);
    const auto begin = Clock::now();
    program.form3().exportResultsButton()->click();
    const double took = Seconds(Clock::now() - begin);
    const std::string text = office.ActiveDocumentText();
    if (timeNumber) {
      const auto numberBegin = Clock::now();
      program.form3().exportApplicationNumberButton()->click();
      numberSeconds.push_back(Seconds(Clock::now() - numberBegin));
    }
    office.CloseActiveDocument();
    return std::make_pair(took, text);
  };
  const auto floorWalk = [&] {
    newDocument(office);
    std::string seconds;
    const std::string command = std::string(KARBEX_UNO_PYTHON) + " " KARBEX_FLOOR_WALK " " +
                                own.pipeName + " '" + steps.string() + "'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[64];
      while (fgets(buffer, sizeof buffer, pipe) != nullptr) seconds += buffer;
      if (pclose(pipe) != 0) seconds.clear();
    }
    office.CloseActiveDocument();
    if (seconds.empty()) throw std::runtime_error("the floor walk failed");
    return std::stod(seconds);
  };

  std::vector<double> inOfficeSeconds, bridgeSeconds, floorSeconds;
  std::string inOfficeText, bridgeText;
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms everything up
    const auto [a, aText] = click(inOffice, *inOfficeProcessor, true);
    const auto [b, bText] = click(bridge, *bridgeProcessor, false);
    if (round == 0) numberSeconds.clear();
    const double f = floorWalk();
    if (round == 0) {
      inOfficeText = aText;
      bridgeText = bText;
      continue;
    }
    inOfficeSeconds.push_back(a);
    bridgeSeconds.push_back(b);
    floorSeconds.push_back(f);
  }
  const auto walksInOffice = inOfficeProcessor->WalksInOffice();
  const auto bridgeWalksInOffice = bridgeProcessor->WalksInOffice();
  office.ShutDown();
  fs::remove_all(folder);
  if (!boxes.texts.empty()) {
    std::cerr << "a walk failed: " << boxes.texts.front() << '\n';
    return 1;
  }
  // Every click walks inside the instance at least once (the cover may take a walk of its own).
  if (walksInOffice < static_cast<std::size_t>(rounds) + 1 || bridgeWalksInOffice != 0) {
    std::cerr << "the walks did not run where they were meant to\n";
    return 1;
  }
  if (inOfficeText.empty() || inOfficeText != bridgeText) {
    std::cerr << "the walks left different texts\n";
    return 1;
  }
  double load[1] = {0};
  getloadavg(load, 1);
  std::printf(
      "\"Экспорт данных\", click to end of walk, part 1 of the five-depot template, "
      "Writer with windows (load average %.1f):\n",
      load[0]);
  Report("walk inside the user's instance (one call)", inOfficeSeconds);
  Report("every command over the pipe", bridgeSeconds);
  Report("floor: bare Basic search-and-insert loop", floorSeconds);
  Ratio("inside the instance / floor", inOfficeSeconds, floorSeconds, "<= 1.5");
  Ratio("over the pipe / inside the instance", bridgeSeconds, inOfficeSeconds, "");
  std::printf("  %-52s %.3f s  target <= 0.4 s\n", "inside the instance, median",
              Median(inOfficeSeconds));
  Report("\"Экспорт номера приложения\" after it (50 steps)", numberSeconds);
  std::printf("  %-52s %.1f ms  target <= 15 ms\n", "application number, median",
              1000 * Median(numberSeconds));
  return 0;
}

}  // namespace
}  // namespace karbex

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 11;
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::ui::ConfigureApplication(app);
  try {
    return karbex::Run(rounds);
  } catch (const std::exception& e) {
    std::cerr << "ui_export_bench: " << e.what() << '\n';
    return 1;
  }
}
