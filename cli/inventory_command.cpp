#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"
#include "flow/inventory.h"

namespace karbex::cli {

// Replays every depot; only when all of them complete, writes the inventory table to --out or
// to stdout.
int RunInventory(const Invocation& call) {
  const std::string* out = call.args.Option("--out");
  if (out != nullptr) RefuseOutputOverInput(call.args, *out);
  int exitCode = kExitCompleted;
  const std::vector<Depot> depots = RunDepots(call.args, call.prefix, exitCode);
  if (exitCode != kExitCompleted) return exitCode;
  std::vector<const Worksheet*> sheets;
  for (const Depot& d : depots) sheets.push_back(&d.Sheet());
  const std::string csv = InventoryCsv(sheets);
  if (out != nullptr) {
    WriteFile(*out, csv);
  } else {
    WriteStdout(csv);
  }
  return kExitCompleted;
}

}  // namespace karbex::cli
