#include "cli/args.h"

#include <algorithm>
#include <set>

#include "cli/depots.h"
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

namespace {

// The index of `name` in `options`, kDecimal for --decimal-separator, or kUnknown.
constexpr std::size_t kDecimal = static_cast<std::size_t>(-1);
constexpr std::size_t kUnknown = static_cast<std::size_t>(-2);

std::size_t FindOption(std::string_view name, const std::vector<OptionEntry>& options) {
  if (name == kDecimalSeparatorOption.name) return kDecimal;
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const OptionEntry& o) { return o.name == name; });
  return found != options.end() ? static_cast<std::size_t>(found - options.begin()) : kUnknown;
}

}  // namespace

DepotFiles ParseArgs(const std::vector<std::string>& args, const std::vector<OptionEntry>& options,
                     bool manyInputs,
                     const std::function<void(std::size_t index, const std::string& value)>& take) {
  DepotFiles out;
  out.decimalSeparator = LocaleDecimalSeparator();
  std::set<std::size_t> given;  // the options with a value seen so far
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      if (!out.paths.empty() && !manyInputs)
        throw UsageError("можно указать только один файл депо, а дан ещё и " + Quoted(a));
      out.paths.push_back(a);
      continue;
    }
    const std::size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string_view name = std::string_view(a).substr(0, equals);
    const std::size_t index = FindOption(name, options);
    if (index == kUnknown) throw UsageError("неизвестный параметр " + Quoted(name));
    const OptionEntry& option = index == kDecimal ? kDecimalSeparatorOption : options[index];
    if (!option.TakesValue()) {
      if (equals != std::string::npos)
        throw UsageError(Quoted(option.name) + " указывается без значения");
      take(index, std::string());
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
    if (!given.insert(index).second) throw UsageError(Quoted(option.name) + " указан дважды");
    if (index == kDecimal) {
      if (!ValidDecimalSeparator(value)) {
        throw UsageError(
            "«--decimal-separator»: один знак ASCII, не цифра, не знак числа, не E и "
            "не пробел, а не " +
            Quoted(value));
      }
      out.decimalSeparator = value[0];
    } else {
      take(index, value);
    }
  }
  if (out.paths.empty()) throw UsageError("не указан файл депо");
  ExpandEnterprise(out, manyInputs);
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
