#include <iostream>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/scenario.h"

namespace karbex::cli {

int RunCalc(const std::vector<std::string>& args) {
  try {
    const CommandArgs parsed = ParseCommandArgs(args, AcceptedArgs{{"--json"}, {}});
    const ScenarioInput input = LoadInput(parsed.inputPath);
    Scenario scenario(parsed.decimalSeparator);
    scenario.Run(input);
    if (scenario.ExitCode() == kExitInputError) {
      std::cerr << "karbex-cli calc: " << parsed.inputPath << ": " << scenario.Fault() << '\n';
      return kExitInputError;
    }
    std::cout << (parsed.flags.count("--json") != 0 ? ResultJson(scenario) : ResultTable(scenario));
    std::cout.flush();
    return scenario.ExitCode();
  } catch (const InputError& e) {
    std::cerr << "karbex-cli calc: " << e.what() << '\n';
    return kExitInputError;
  }
}

}  // namespace karbex::cli
