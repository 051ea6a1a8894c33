// The arguments and exit codes the commands of karbex-cli share.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "flow/scenario.h"
#include "paperwork/enterprise_file.h"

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

// An option of a command: `value` names its value in the help ("ФАЙЛ"); empty for a flag.
struct OptionEntry {
  std::string_view name;  // "--out"
  std::string_view value;
  std::string_view help;
  bool required = false;  // shown without brackets in the synopsis; the command checks it
  bool TakesValue() const { return !value.empty(); }
};

// The option every command takes, and the one that asks for the help.
inline constexpr OptionEntry kDecimalSeparatorOption{
    "--decimal-separator", "C", "десятичный разделитель чисел (по умолчанию — из локали)"};
inline constexpr OptionEntry kHelpOption{"--help", "", "эта справка (также -h)"};

// What a command accepts besides --decimal-separator and --help.
struct AcceptedArgs {
  std::vector<OptionEntry> options;
  bool manyInputs = false;  // more than one input file may be given
};

struct CommandArgs {
  char decimalSeparator = '.';
  std::vector<std::string> inputPaths;  // at least one
  std::set<std::string> flags;
  std::map<std::string, std::string> options;
  // An enterprise file given in place of depot files: its depots are inputPaths, its terms the
  // defaults of the options (see ExpandEnterprise).
  std::shared_ptr<const Enterprise> enterprise;
  std::string enterprisePath;
  const std::string& InputPath() const { return inputPaths.front(); }
  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
  // The value of an option given, or nullptr.
  const std::string* Option(const std::string& name) const;
};

// "--name value" and "--name=value"; "--" ends the options, so that every argument after it is
// an input file. Throws InputError for an unknown option, a missing value, a value given to a
// flag, an option given twice, and a missing or extra input path. "--help" and "-h" are not
// parsed here: see WantsHelp.
CommandArgs ParseCommandArgs(const std::vector<std::string>& args, const AcceptedArgs& accepted);

// Whether the arguments ask for the help text (before any "--").
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace karbex::cli
