// The enterprise dialog opening an enterprise of many depots: from OpenFrom until every row is
// replayed, the totals and chart are drawn and the dialog has painted.
//   QT_QPA_PLATFORM=offscreen ui_enterprise_bench [depots [rounds]]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/decimal_separator.h"
#include "ui/application.h"
#include "ui/tform5.h"

namespace {

class Silent : public karbex::Messenger {
 public:
  void Show(karbex::MessageKind, const std::string& text) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

double LoadAverage() {
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  const int depots = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::ui::ConfigureApplication(app);

  QTemporaryDir folder;
  const std::string example = Read(KARBEX_EXAMPLES_DIR "/enterprise/garage-2.karbex");
  std::ostringstream list;
  for (int i = 0; i < depots; ++i) {
    std::string text = example;
    char number[16];
    std::snprintf(number, sizeof number, "\"%05d\"", i + 1);
    text.replace(text.find("\"0002\""), 6, number);
    const std::string name = "depot-" + std::to_string(i + 1) + ".karbex";
    std::ofstream(folder.filePath(QString::fromStdString(name)).toStdString()) << text;
    list << (i ? ", \"" : "\"") << name << '"';
  }
  const QString enterprise = folder.filePath(QStringLiteral("bench.karbex-enterprise"));
  std::ofstream(enterprise.toStdString())
      << R"({"Format": "karbex-enterprise", "Version": 1, "Year": 2026, "Depots": [)" << list.str()
      << "]}";

  Silent messenger;
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    TForm5 dialog(messenger, ',');
    dialog.show();
    QApplication::processEvents();
    QElapsedTimer clock;
    QEventLoop loop;
    QObject::connect(&dialog, &TForm5::replaysFinished, &loop, &QEventLoop::quit);
    clock.start();
    if (!dialog.OpenFrom(enterprise)) return 1;
    if (dialog.replaying()) loop.exec();
    dialog.repaint();
    times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    int completed = 0;
    for (const auto& r : dialog.results())
      completed += r && r->state == karbex::EnterpriseDepot::State::Completed;
    if (completed != depots) {
      std::fprintf(stderr, "only %d of %d depots completed\n", completed, depots);
      return 1;
    }
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%d depots, %d rounds, load average %.1f: median %.3f s, min %.3f s, max %.3f s\n",
              depots, rounds, LoadAverage(), sorted[sorted.size() / 2], sorted.front(),
              sorted.back());
  return 0;
}
