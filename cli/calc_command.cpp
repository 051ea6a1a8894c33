#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"

namespace karbex::cli {

int RunCalc(const std::vector<std::string>& args) {
  try {
    const CommandArgs parsed = ParseCommandArgs(args, AcceptedArgs{{"--json"}, {}});
    DepotInput input;
    try {
      input = LoadDepotInput(parsed.InputPath());
    } catch (const DepotInputError& e) {
      throw InputError(e.what());
    }
    Scenario scenario(parsed.decimalSeparator);
    const RunStatus status = scenario.Run(input);
    if (status == RunStatus::InputFault) {
      std::cerr << "karbex-cli calc: " << parsed.InputPath() << ": " << scenario.Fault() << '\n';
      return kExitInputError;
    }
    WriteStdout(parsed.flags.count("--json") != 0 ? ResultJson(scenario) : ResultTable(scenario));
    return ExitCodeOf(status);
  } catch (const InputError& e) {
    std::cerr << "karbex-cli calc: " << e.what() << '\n';
    return kExitInputError;
  } catch (const OutputError& e) {
    std::cerr << "karbex-cli calc: " << e.what() << '\n';
    return kExitStopped;
  }
}

}  // namespace karbex::cli
