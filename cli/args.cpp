#include "cli/args.h"

#include "flow/decimal_separator.h"
#include "flow/depot_input.h"

namespace karbex::cli {

int ExitCodeOf(RunStatus status) {
  switch (status) {
    case RunStatus::Completed:
      return kExitCompleted;
    case RunStatus::Paused:
    case RunStatus::Stopped:
      return kExitStopped;
    case RunStatus::InputFault:
      return kExitInputError;
  }
  return kExitInputError;
}

CommandArgs ParseCommandArgs(const std::vector<std::string>& args, const AcceptedArgs& accepted) {
  CommandArgs out;
  out.decimalSeparator = LocaleDecimalSeparator();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--decimal-separator" || accepted.options.count(a) != 0;
    if (takesValue) {
      if (i + 1 >= args.size()) throw InputError(a + " needs a value");
      const std::string& value = args[++i];
      if (a == "--decimal-separator") {
        if (!ValidDecimalSeparator(value)) {
          throw InputError(
              "--decimal-separator takes one ASCII character that is not a digit, "
              "a sign, E or a blank, not " +
              JsonQuoted(value));
        }
        out.decimalSeparator = value[0];
      } else {
        out.options[a] = value;
      }
    } else if (accepted.flags.count(a) != 0) {
      out.flags.insert(a);
    } else if (a.size() > 1 && a[0] == '-') {
      throw InputError("unknown option " + JsonQuoted(a));
    } else if (!out.inputPaths.empty() && !accepted.manyInputs) {
      throw InputError("only one input file may be given, got also " + JsonQuoted(a));
    } else {
      out.inputPaths.push_back(a);
    }
  }
  if (out.inputPaths.empty()) throw InputError("no input file given");
  return out;
}

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace karbex::cli
