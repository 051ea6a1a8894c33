#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"

namespace karbex::cli {

int RunCalc(const Invocation& call) {
  const Depot depot = RunDepot(call.args.InputPath(), call.args.decimalSeparator);
  WriteStdout(call.args.Has("--json") ? ResultJson(*depot.run) : ResultTable(*depot.run));
  return ExitCodeOf(depot.Status());
}

}  // namespace karbex::cli
