// The example enterprise's depots, run once, as the paperwork's rows.
#pragma once

#include <string>
#include <vector>

#include "flow/depot_input.h"
#include "flow/scenario.h"
#include "paperwork/emissions.h"

namespace karbex::test {

inline SourceEmissions RunDepot(const DepotInput& input) {
  Scenario run(',');
  if (run.Run(input) != RunStatus::Completed)
    throw std::runtime_error("the depot did not complete");
  return EmissionsOf(run.Bench().Sheet(), input);
}

inline std::vector<SourceEmissions> Enterprise() {
  std::vector<SourceEmissions> out;
  for (const char* name : {"garage-1.karbex", "garage-2.karbex", "garage-3.karbex"})
    out.push_back(RunDepot(LoadDepotInput(std::string(KARBEX_EXAMPLES_DIR "/enterprise/") + name)));
  return out;
}

}  // namespace karbex::test
