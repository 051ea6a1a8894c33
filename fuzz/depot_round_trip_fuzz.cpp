// A depot input replayed into the window's state, saved as a depot file, opened again and
// adopted by a window: every cell, flag and box comes back as it was, whatever the state (a
// stage stopped half-way by an error, results typed over, texts with either separator).
#include <cstdint>
#include <string>
#include <string_view>

#include "flow/depot_file.h"
#include "flow/depot_input.h"
#include "flow/scenario.h"
#include "fuzz_checks.h"

using namespace karbex;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the window's separator; the rest is the depot's text.
  const char separator = (data[0] & 1) != 0 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  DepotInput input;
  try {
    input = ParseDepotInput(text);
  } catch (const DepotInputError&) {
    return 0;
  }
  Scenario window(separator);
  if (window.Run(input) == RunStatus::InputFault) return 0;

  const std::string saved = DepotJson(window.Bench());
  const DepotInput reread = ParseDepotInput(saved);  // what the program writes, it reads
  ReplayMessenger quiet;
  Workbench opened(quiet, separator);
  Check(ReplayDepot(opened, reread).status != RunStatus::InputFault);
  Check(fuzz::SameState(opened, window.Bench()));

  // The window adopts into its own, activated Workbench.
  Workbench target(quiet, separator);
  target.Activate([] { return true; });
  target.AdoptState(opened);
  Check(fuzz::SameState(target, window.Bench()));
  // Saved again, the file is the same.
  Check(DepotJson(target) == saved);
  return 0;
}
