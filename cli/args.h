// The arguments and exit codes the commands of karbex-cli share.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "flow/scenario.h"

namespace karbex::cli {

// A usage or input-file fault: the command prints it on stderr and exits with 2.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fault of the command line itself: the message, then where the usage is.
InputError UsageError(const std::string& message);

// `s` in «», control and non-UTF-8 bytes escaped, so a name cannot garble the terminal.
std::string Quoted(std::string_view s);

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitStopped = 1;
inline constexpr int kExitInputError = 2;

// 0 completed, 1 stopped by a message box or by the file's saved stage, 2 an input fault.
int ExitCodeOf(RunStatus status);

// Arguments shared by the commands: [--decimal-separator C] [own options] INPUT...
struct AcceptedArgs {
  std::set<std::string> flags;    // options without a value, e.g. "--json"
  std::set<std::string> options;  // options that take the next argument as value
  bool manyInputs = false;        // more than one input file may be given
};
struct CommandArgs {
  char decimalSeparator = '.';
  std::vector<std::string> inputPaths;  // at least one
  std::set<std::string> flags;
  std::map<std::string, std::string> options;
  const std::string& InputPath() const { return inputPaths.front(); }
};
// Throws InputError for an unknown option, a missing value or a missing or extra input path.
// "--help" and "-h" are not parsed here: see WantsHelp.
CommandArgs ParseCommandArgs(const std::vector<std::string>& args, const AcceptedArgs& accepted);

// Whether the arguments ask for the usage text.
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace karbex::cli
