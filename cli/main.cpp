#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"

namespace {

constexpr const char* kUsage =
    "usage: karbex-cli calc [--json] [--decimal-separator C] DEPOT\n"
    "       karbex-cli walk [--decimal-separator C] DEPOT\n"
    "       karbex-cli export [--decimal-separator C] DEPOT... [--template FILE] --out FILE\n"
    "       karbex-cli inventory [--decimal-separator C] DEPOT... [--out FILE.csv]\n"

    "       karbex-cli --help | --version\n"
    "\n"
    "DEPOT is a depot file (.karbex) or any JSON object of field names and typed texts.\n"
    "calc       the summary table, or every field with --json\n"
    "walk       the commands both exports would send to the word processor\n"
    "export     one report of all depots, saved as .odt, .fodt, .doc, .docx or .pdf: the\n"
    "           template of the first depot's TemplateChoice N (N depots at most) or\n"
    "           --template; each depot's results in its own part, in the order given\n"
    "inventory  the summary rows of all depots and their totals as CSV (stdout without --out)\n"

    "\n"
    "--decimal-separator C  the separator of the number texts (default: the locale's)\n"
    "Exit codes: 0 completed, 1 stopped by a message box or a failed write or export,\n"
    "2 usage or input-file error.\n";

int Usage(bool asked) {
  try {
    if (asked) {
      karbex::cli::WriteStdout(kUsage);
      return karbex::cli::kExitCompleted;
    }
  } catch (const karbex::cli::OutputError& e) {
    std::cerr << "karbex-cli: " << e.what() << '\n';
    return karbex::cli::kExitStopped;
  }
  std::cerr << kUsage;
  return karbex::cli::kExitInputError;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace karbex::cli;
  // A closed pipe is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc < 2) return Usage(false);
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h") return Usage(true);
  if (command == "--version") {
    try {
      WriteStdout("karbex-cli " KARBEX_VERSION "\n");
      return kExitCompleted;
    } catch (const OutputError& e) {
      std::cerr << "karbex-cli: " << e.what() << '\n';
      return kExitStopped;
    }
  }
  try {
    const bool known =
        command == "calc" || command == "walk" || command == "export" || command == "inventory";
    if (known && WantsHelp(args)) return Usage(true);
    if (command == "calc") return RunCalc(args);
    if (command == "walk") return RunWalk(args);
    if (command == "export") return RunExport(args);
    if (command == "inventory") return RunInventory(args);
  } catch (const std::exception& e) {
    // Nothing the input does should get here; say so rather than abort.
    std::cerr << "karbex-cli: internal error: " << e.what() << '\n';
    return kExitInputError;
  }
  return Usage(false);
}
