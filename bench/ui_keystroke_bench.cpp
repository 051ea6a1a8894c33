// A keystroke in a count or fuel cell of the real window, through every dependent cell, until
// the window has painted it (offscreen platform). The median per keystroke is the figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <vector>

#include "ui/application.h"
#include "ui/tform1.h"

namespace {

class SilentMessenger : public karbex::Messenger {
 public:
  void Show(karbex::MessageKind, const std::string&) override {}
};

QLineEdit* Cell(TForm1& window, karbex::FieldId id) {
  return window.findChild<QLineEdit*>(QString::fromStdString(karbex::FieldName(id)));
}

// Types a digit and rubs it out again, so each keystroke changes the cell; times each one.
void TypeAndMeasure(benchmark::State& state, QLineEdit* cell) {
  if (cell == nullptr || !cell->isVisible() || !cell->isEnabled()) {
    state.SkipWithError("the cell is not on the screen");
    return;
  }
  cell->setFocus();
  cell->end(false);
  std::vector<double> times;
  bool type = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(cell, type ? Qt::Key_5 : Qt::Key_Backspace);
    QCoreApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    times.push_back(took.count());
    type = !type;
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  state.counters["median_ms"] = times[times.size() / 2] * 1000.0;
}

void BM_CountKeystroke(benchmark::State& state) {
  SilentMessenger messenger;
  karbex::Workbench bench(messenger, ',');
  TForm1 window(bench);
  window.show();
  window.workbench().Forward();
  QCoreApplication::processEvents();
  const karbex::FieldId id =
      karbex::field::VehicleCount(karbex::VehicleGroup::Bus, karbex::CountFuel::Diesel);
  TypeAndMeasure(state, Cell(window, id));
}
BENCHMARK(BM_CountKeystroke)->UseManualTime()->Iterations(2000);

void BM_FuelKeystroke(benchmark::State& state) {
  SilentMessenger messenger;
  karbex::Workbench bench(messenger, ',');
  TForm1 window(bench);
  window.show();
  karbex::Workbench& wb = window.workbench();
  wb.Forward();
  for (auto g : karbex::kAllGroups)
    for (auto cf : karbex::kAllCountFuels)
      wb.Sheet().SetText(karbex::field::VehicleCount(g, cf), "3");
  wb.Confirm(karbex::Stage::Counts);
  wb.Confirm(karbex::Stage::DrivingTime);
  QCoreApplication::processEvents();
  const karbex::FieldId id = karbex::field::FuelQuantity(karbex::FuelKind::PetrolUnleaded);
  TypeAndMeasure(state, Cell(window, id));
}
BENCHMARK(BM_FuelKeystroke)->UseManualTime()->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::ui::ConfigureApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
