#include <iostream>

#include "cli/commands.h"
#include "cli/scenario.h"
#include "export/application_number.h"
#include "export/export_results.h"
#include "export/recording_session.h"

namespace karbex::cli {

// Plays the input as `calc` does, then both exports against a word processor that only keeps
// the commands; prints them, one a line.
int RunWalk(const std::vector<std::string>& args) {
  try {
    const CommandArgs parsed = ParseCommandArgs(args, AcceptedArgs{});
    const ScenarioInput input = LoadInput(parsed.inputPath);
    Scenario scenario(parsed.decimalSeparator);
    scenario.Run(input);
    if (scenario.ExitCode() == kExitInputError) {
      std::cerr << "karbex-cli walk: " << parsed.inputPath << ": " << scenario.Fault() << '\n';
      return kExitInputError;
    }
    for (const RecordedMessage& m : scenario.Messages())
      std::cerr << "karbex-cli walk: " << KindName(m.kind) << ": " << m.text << '\n';

    // The exports send whatever the fields show, finished or not, as the window does.
    RecordingProcessor word;
    const Worksheet& sheet = scenario.Bench().Sheet();
    ExportApplicationNumber(word, sheet);
    ExportResults(word, sheet);
    PrintCommands(std::cout, word.Commands());
    std::cout.flush();
    return scenario.ExitCode();
  } catch (const InputError& e) {
    std::cerr << "karbex-cli walk: " << e.what() << '\n';
    return kExitInputError;
  }
}

}  // namespace karbex::cli
