#include <iostream>
#include <sstream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "export/application_number.h"
#include "export/cover.h"
#include "export/export_results.h"
#include "export/recording_session.h"

namespace karbex::cli {

// Plays the input as `calc` does, then the three exports (application number, results, cover)
// against a word processor that only keeps
// the commands; prints them, one a line.
int RunWalk(const std::vector<std::string>& args) {
  try {
    const CommandArgs parsed = ParseCommandArgs(args, AcceptedArgs{});
    DepotInput input;
    try {
      input = LoadDepotInput(parsed.InputPath());
    } catch (const DepotInputError& e) {
      throw InputError(e.what());
    }
    Scenario scenario(parsed.decimalSeparator);
    const RunStatus status = scenario.Run(input);
    if (status == RunStatus::InputFault) {
      std::cerr << "karbex-cli walk: " << parsed.InputPath() << ": " << scenario.Fault() << '\n';
      return kExitInputError;
    }
    std::cerr << MessageLines(scenario.Messages(), "karbex-cli walk: ");

    // The exports send whatever the fields show, finished or not, as the window does.
    RecordingProcessor word;
    const Worksheet& sheet = scenario.Bench().Sheet();
    ExportApplicationNumber(word, sheet);
    ExportResults(word, sheet);
    ExportCover(word, sheet);
    std::ostringstream commands;
    PrintCommands(commands, word.Commands());
    WriteStdout(commands.str());
    return ExitCodeOf(status);
  } catch (const InputError& e) {
    std::cerr << "karbex-cli walk: " << e.what() << '\n';
    return kExitInputError;
  } catch (const OutputError& e) {
    std::cerr << "karbex-cli walk: " << e.what() << '\n';
    return kExitStopped;
  }
}

}  // namespace karbex::cli
