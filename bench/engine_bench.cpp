// The engine's speed on the example depot: the whole run from start-up to the confirmed summary,
// and one keystroke in the fuel table.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/calculations.h"
#include "flow/scenario.h"

namespace karbex {
namespace {

const DepotInput& Depot() {
  static const DepotInput input = LoadDepotInput(KARBEX_EXAMPLES_DIR "/depot.json");
  return input;
}

void BM_WholeRunOnExampleDepot(benchmark::State& state) {
  const DepotInput& input = Depot();
  for (auto _ : state) {
    Scenario scenario(',');
    const RunStatus status = scenario.Run(input);
    benchmark::DoNotOptimize(status);
    if (status != RunStatus::Completed) state.SkipWithError("the depot run did not complete");
  }
}
BENCHMARK(BM_WholeRunOnExampleDepot);

// ComputeFuel then AllocateGroupFuel on the depot's sheet, as the change reaction of one fuel
// cell runs them; the quantity alternates so every pass writes new texts.
void BM_FuelKeystroke(benchmark::State& state) {
  Scenario scenario(',');
  scenario.Run(Depot());
  Worksheet ws(',');
  for (FieldId id = 0; id < field::kCount; ++id) ws.SetText(id, scenario.Bench().Sheet().Text(id));
  const FieldId quantity = field::FuelQuantity(FuelKind::PetrolUnleaded);
  bool odd = false;
  for (auto _ : state) {
    ws.SetText(quantity, odd ? "97" : "96");
    odd = !odd;
    ComputeFuel(ws);
    AllocateGroupFuel(ws);
    benchmark::DoNotOptimize(ws.Text(field::PetrolDieselFuelTotal).data());
  }
}
BENCHMARK(BM_FuelKeystroke);

}  // namespace
}  // namespace karbex

BENCHMARK_MAIN();
