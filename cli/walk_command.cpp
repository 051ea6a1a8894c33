#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"
#include "export/application_number.h"
#include "export/cover.h"
#include "export/export_results.h"
#include "export/recording_session.h"

namespace karbex::cli {

// Plays the input as `calc` does, then the three exports (application number, results, cover)
// against a word processor that only keeps the commands; prints them, one a line.
int RunWalk(const WalkOptions& options, const Call& call) {
  const Depot depot = RunDepot(options.depots.First(), options.depots.decimalSeparator);
  WriteStderr(MessageLines(depot.run->Messages(), call.prefix));
  // The exports send whatever the fields show, finished or not, as the window does.
  RecordingProcessor word;
  ExportApplicationNumber(word, depot.Sheet());
  ExportResults(word, depot.Sheet());
  ExportCover(word, depot.Sheet());
  std::ostringstream commands;
  PrintCommands(commands, word.Commands());
  WriteStdout(commands.str());
  return ExitCodeOf(depot.Status());
}

}  // namespace karbex::cli
