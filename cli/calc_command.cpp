#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"

namespace karbex::cli {

int RunCalc(const CalcOptions& options, const Call&) {
  const Depot depot = RunDepot(options.depots.First(), options.depots.decimalSeparator);
  WriteStdout(options.json ? ResultJson(*depot.run) : ResultTable(*depot.run));
  return ExitCodeOf(depot.Status());
}

}  // namespace karbex::cli
