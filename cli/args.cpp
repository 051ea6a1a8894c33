#include "cli/args.h"

#include <algorithm>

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

const std::string* CommandArgs::Option(const std::string& name) const {
  const auto found = options.find(name);
  return found != options.end() ? &found->second : nullptr;
}

namespace {

const OptionEntry* FindOption(std::string_view name, const AcceptedArgs& accepted) {
  if (name == kDecimalSeparatorOption.name) return &kDecimalSeparatorOption;
  const auto found = std::find_if(accepted.options.begin(), accepted.options.end(),
                                  [&](const OptionEntry& o) { return o.name == name; });
  return found != accepted.options.end() ? &*found : nullptr;
}

}  // namespace

CommandArgs ParseCommandArgs(const std::vector<std::string>& args, const AcceptedArgs& accepted) {
  CommandArgs out;
  out.decimalSeparator = LocaleDecimalSeparator();
  std::set<std::string_view> given;  // the options seen so far
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      if (!out.inputPaths.empty() && !accepted.manyInputs)
        throw UsageError("можно указать только один файл депо, а дан ещё и " + Quoted(a));
      out.inputPaths.push_back(a);
      continue;
    }
    const std::size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string_view name = std::string_view(a).substr(0, equals);
    const OptionEntry* option = FindOption(name, accepted);
    if (option == nullptr) throw UsageError("неизвестный параметр " + Quoted(name));
    if (!option->TakesValue()) {
      if (equals != std::string::npos)
        throw UsageError(Quoted(option->name) + " указывается без значения");
      out.flags.emplace(option->name);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = a.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      throw UsageError("после " + Quoted(a) + " не указано значение");
    }
    // Given twice, one of the two would be dropped without a word: a command edited in the
    // shell's history would write the old --out.
    if (!given.insert(option->name).second)
      throw UsageError(Quoted(option->name) + " указан дважды");
    if (option == &kDecimalSeparatorOption) {
      if (!ValidDecimalSeparator(value)) {
        throw UsageError(
            "«--decimal-separator»: один знак ASCII, не цифра, не знак числа, не E и "
            "не пробел, а не " +
            Quoted(value));
      }
      out.decimalSeparator = value[0];
    } else {
      out.options[std::string(option->name)] = value;
    }
  }
  if (out.inputPaths.empty()) throw UsageError("не указан файл депо");
  return out;
}

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace karbex::cli
