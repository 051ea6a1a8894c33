// karbex-cli-export: `karbex-cli export` with the LibreOffice bridge, started by karbex-cli with
// the arguments after "export".
#include <csignal>
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
  using namespace karbex::cli;
  // A closed pipe is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  return RunCommand(EntryOf(ExportCommand(RunExport)),
                    std::vector<std::string>(argv + 1, argv + argc));
}
