#include "cli/args.h"

#include "flow/decimal_separator.h"
#include "flow/depot_input.h"

namespace karbex::cli {

InputError UsageError(const std::string& message) {
  return InputError(message + ". Справка: karbex-cli --help");
}

std::string Quoted(std::string_view s) {
  const std::string json = JsonQuoted(s);
  return "«" + json.substr(1, json.size() - 2) + "»";
}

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
  std::set<std::string> given;  // the options with a value seen so far
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--decimal-separator" || accepted.options.count(a) != 0;
    if (takesValue) {
      if (i + 1 >= args.size()) throw UsageError("после " + Quoted(a) + " не указано значение");
      const std::string& value = args[++i];
      // Given twice, one of the two would be dropped without a word: a command edited in the
      // shell's history would write the old --out.
      if (!given.insert(a).second) throw UsageError(Quoted(a) + " указан дважды");
      if (a == "--decimal-separator") {
        if (!ValidDecimalSeparator(value)) {
          throw UsageError(
              "«--decimal-separator»: один знак ASCII, не цифра, не знак числа, не E и "
              "не пробел, а не " +
              Quoted(value));
        }
        out.decimalSeparator = value[0];
      } else {
        out.options[a] = value;
      }
    } else if (accepted.flags.count(a) != 0) {
      out.flags.insert(a);
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("неизвестный параметр " + Quoted(a));
    } else if (!out.inputPaths.empty() && !accepted.manyInputs) {
      throw UsageError("можно указать только один файл депо, а дан ещё и " + Quoted(a));
    } else {
      out.inputPaths.push_back(a);
    }
  }
  if (out.inputPaths.empty()) throw UsageError("не указан файл депо");
  return out;
}

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace karbex::cli
