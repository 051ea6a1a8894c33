#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"
#include "flow/inventory.h"

namespace karbex::cli {

// Replays every depot; only when all of them complete, writes the inventory table to --out or
// to stdout.
int RunInventory(const std::vector<std::string>& args) {
  const std::string prefix = "karbex-cli inventory: ";
  try {
    const CommandArgs parsed = ParseCommandArgs(args, AcceptedArgs{{}, {"--out"}, true});
    if (const auto out = parsed.options.find("--out"); out != parsed.options.end())
      RefuseOutputOverInput(parsed, out->second);
    int exitCode = kExitCompleted;
    const std::vector<Depot> depots = RunDepots(parsed, prefix, exitCode);
    if (exitCode != kExitCompleted) return exitCode;
    std::vector<const Worksheet*> sheets;
    for (const Depot& d : depots) sheets.push_back(&d.Sheet());
    const std::string csv = InventoryCsv(sheets);
    const auto out = parsed.options.find("--out");
    if (out != parsed.options.end()) {
      WriteFile(out->second, csv);
    } else {
      WriteStdout(csv);
    }
    return kExitCompleted;
  } catch (const InputError& e) {
    std::cerr << prefix << e.what() << '\n';
    return kExitInputError;
  } catch (const OutputError& e) {
    std::cerr << prefix << e.what() << '\n';
    return kExitStopped;
  }
}

}  // namespace karbex::cli
