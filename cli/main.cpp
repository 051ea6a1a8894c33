#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"

namespace {

// Standard output, or the reason it failed on stderr with exit code 1.
int Print(const std::string& text) {
  try {
    karbex::cli::WriteStdout(text);
    return karbex::cli::kExitCompleted;
  } catch (const karbex::cli::OutputError& e) {
    karbex::cli::WriteStderr(std::string("karbex-cli: ") + e.what() + '\n');
    return karbex::cli::kExitStopped;
  }
}

// A command line without a known command: what is wrong, then the usage.
int NoCommand(const std::string& given) {
  std::string names;
  for (const karbex::cli::CommandEntry& c : karbex::cli::Commands())
    names += (names.empty() ? "" : ", ") + std::string(c.name);
  karbex::cli::WriteStderr("karbex-cli: " +
                           (given.empty() ? std::string("не указана команда")
                                          : "неизвестная команда " + karbex::cli::Quoted(given)) +
                           " (" + names + ")\n\n" + karbex::cli::Usage());
  return karbex::cli::kExitInputError;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace karbex::cli;
  // A closed pipe is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc < 2) return NoCommand("");
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h") return Print(Usage());
  if (command == "--version") return Print("karbex-cli " KARBEX_VERSION "\n");
  const CommandEntry* entry = FindCommand(command);
  if (entry == nullptr) return NoCommand(command);
  return RunCommand(*entry, args);
}
