// The arguments and exit codes the commands of karbex-cli share, and the one parser that turns a
// command's arguments into its typed options.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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

// The depot files a command reads (its operands) and the separator their numbers are typed with.
struct DepotFiles {
  char decimalSeparator = '.';
  std::vector<std::string> paths;  // at least one
  // An enterprise file given in place of depot files: its depots are `paths`, its terms the
  // defaults of the options (see ExpandEnterprise).
  std::shared_ptr<const Enterprise> enterprise;
  std::string enterprisePath;
  const std::string& First() const { return paths.front(); }
};

// How the help shows an option: `value` names its value ("ФАЙЛ"); empty for a flag.
struct OptionEntry {
  std::string_view name;  // "--out"
  std::string_view value;
  std::string_view help;
  bool required = false;  // shown without brackets in the synopsis; the command checks it
  bool TakesValue() const { return !value.empty(); }
};

// An option of a command whose options are an `Options`: its help, and where its value goes.
// `set` gets the value given (nothing for a flag) and throws InputError for one it cannot take.
template <class Options>
struct Option {
  OptionEntry entry;
  std::function<void(Options&, const std::string& value)> set;
};

// The option every command takes, and the one that asks for the help.
inline constexpr OptionEntry kDecimalSeparatorOption{
    "--decimal-separator", "C", "десятичный разделитель (по умолчанию — из локали)"};
inline constexpr OptionEntry kHelpOption{"--help", "", "эта справка (также -h)"};

// "--name value" and "--name=value"; "--" ends the options, so that every argument after it is
// an input file. Each option given is handed to `take` with its index in `options` and its
// value, in the order given; --decimal-separator goes into the result. Throws InputError for an
// unknown option, a missing value, a value given to a flag, an option given twice, and a
// missing or extra input path. "--help" and "-h" are not parsed here: see WantsHelp. An
// enterprise file among the inputs is read (see ExpandEnterprise).
DepotFiles ParseArgs(const std::vector<std::string>& args, const std::vector<OptionEntry>& options,
                     bool manyInputs,
                     const std::function<void(std::size_t index, const std::string& value)>& take);

// The same into a command's options, whose member `depots` gets the depot files.
template <class Options>
Options ParseOptions(const std::vector<std::string>& args,
                     const std::vector<Option<Options>>& options, bool manyInputs) {
  std::vector<OptionEntry> entries;
  for (const Option<Options>& o : options) entries.push_back(o.entry);
  Options out;
  out.depots = ParseArgs(args, entries, manyInputs, [&](std::size_t i, const std::string& value) {
    options[i].set(out, value);
  });
  return out;
}

// Whether the arguments ask for the help text (before any "--").
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace karbex::cli
