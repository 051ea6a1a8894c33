#include "cli/scenario.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace karbex::cli {

namespace {

using nlohmann::json;

std::string Quoted(std::string_view s) {
  return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The cells a user types into, plus the export dialog's texts.
bool IsInputField(FieldId id) {
  static const std::vector<bool> inputs = [] {
    using namespace field;
    std::vector<bool> v(kCount, false);
    for (auto g : kAllGroups)
      for (auto cf : kAllCountFuels) v[VehicleCount(g, cf)] = true;
    for (FieldId f :
         {DailyDrivingMinutes, WorkDaysPerYear, WorkDayHours, ReleaseFactor, TransportKindChoice,
          PetrolDieselFuelTotal, TemplateChoice, SourceNumber, ApplicationNumber}) {
      v[f] = true;
    }
    for (auto fk : kAllFuelKinds) {
      for (FieldId f : {FuelUnit(fk), FuelQuantity(fk), FuelDensity(fk), DepotSharePercent(fk)}) {
        v[f] = true;
      }
      for (auto g : kAllGroups) v[GroupFuel(g, fk)] = true;
    }
    return v;
  }();
  return inputs[id];
}

void CheckChoice(FieldId id, const std::string& text) {
  if (id == field::TransportKindChoice && text != "City" && text != "Rural") {
    throw InputError("TransportKind must be \"City\" or \"Rural\", not " + Quoted(text));
  }
  if (id == field::TemplateChoice && !(text.size() == 1 && text[0] >= '1' && text[0] <= '5')) {
    throw InputError("TemplateChoice must be \"1\" to \"5\", not " + Quoted(text));
  }
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  if (c >= 0xE0 && c <= 0xEF) n = 3;
  if (c >= 0xF0 && c <= 0xF4) n = 4;
  if (c == 0xE0) lo = 0xA0;
  if (c == 0xED) hi = 0x9F;  // no surrogates
  if (c == 0xF0) lo = 0x90;
  if (c == 0xF4) hi = 0x8F;
  if (n == 0 || s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return n;
}

// The parser echoes the bytes it stopped at; those that are not UTF-8 are shown as \xNN.
std::string ParseErrorText(const std::string& what) {
  std::string_view rest = what;
  if (rest.rfind("[json.exception.", 0) == 0 && rest.find("] ") != std::string_view::npos) {
    rest.remove_prefix(rest.find("] ") + 2);
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  while (!rest.empty()) {
    const std::size_t n = Utf8Length(rest);
    if (n == 0) {
      const auto c = static_cast<unsigned char>(rest[0]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      rest.remove_prefix(1);
    } else {
      out.append(rest.substr(0, n));
      rest.remove_prefix(n);
    }
  }
  return out;
}

bool ValidSeparator(std::string_view s) {
  if (s.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(s[0]);
  // A separator that could be read as part of a number would make every text ambiguous.
  return c > ' ' && c < 0x7f && std::strchr("0123456789+-Ee", c) == nullptr;
}

}  // namespace

CommandArgs ParseCommandArgs(const std::vector<std::string>& args, const AcceptedArgs& accepted) {
  CommandArgs out;
  out.decimalSeparator = LocaleDecimalSeparator();
  bool haveInput = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--decimal-separator" || accepted.options.count(a) != 0;
    if (takesValue) {
      if (i + 1 >= args.size()) throw InputError(a + " needs a value");
      const std::string& value = args[++i];
      if (a == "--decimal-separator") {
        if (!ValidSeparator(value)) {
          throw InputError(
              "--decimal-separator takes one ASCII character that is not a digit, "
              "a sign, E or a blank, not " +
              Quoted(value));
        }
        out.decimalSeparator = value[0];
      } else {
        out.options[a] = value;
      }
    } else if (accepted.flags.count(a) != 0) {
      out.flags.insert(a);
    } else if (a.size() > 1 && a[0] == '-') {
      throw InputError("unknown option " + Quoted(a));
    } else if (haveInput) {
      throw InputError("only one input file may be given, got also " + Quoted(a));
    } else {
      out.inputPath = a;
      haveInput = true;
    }
  }
  if (!haveInput) throw InputError("no input file given");
  return out;
}

char LocaleDecimalSeparator() {
  std::setlocale(LC_NUMERIC, "");
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && point[0] != '\0' ? point[0] : '.';
}

ScenarioInput ParseInput(std::string_view text) {
  json doc;
  std::set<std::string> seen;
  // The parser would keep only the last of two equal keys; a typo like that must not pass.
  auto rejectDuplicates = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1 &&
        !seen.insert(parsed.get<std::string>()).second) {
      throw InputError("duplicate key " + Quoted(parsed.get<std::string>()));
    }
    return true;
  };
  try {
    doc = json::parse(text.begin(), text.end(), rejectDuplicates);
  } catch (const json::parse_error& e) {
    throw InputError("not valid JSON: " + ParseErrorText(e.what()));
  }
  if (!doc.is_object()) throw InputError("the input must be one JSON object");

  ScenarioInput input;
  for (const auto& [key, value] : doc.items()) {
    const std::optional<FieldId> id = FindField(key);
    if (!id) throw InputError("unknown key " + Quoted(key));
    if (!IsInputField(*id)) throw InputError("key " + Quoted(key) + " is not an input field");
    if (!value.is_string()) throw InputError("the value of " + Quoted(key) + " is not a string");
    std::string s = value.get<std::string>();
    CheckChoice(*id, s);
    input.texts[*id] = std::move(s);
  }
  return input;
}

ScenarioInput LoadInput(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError("cannot open " + Quoted(path) + ": " + std::strerror(errno));
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw InputError("cannot read " + Quoted(path));
  try {
    return ParseInput(buffer.str());
  } catch (const InputError& e) {
    throw InputError(path + ": " + e.what());
  }
}

void RecordingMessenger::Show(MessageKind kind, const std::string& text) {
  messages_.push_back({kind, text});
}

std::string_view KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Info:
      return "info";
    case MessageKind::Error:
      return "error";
    case MessageKind::Warning:
      return "warning";
  }
  return "info";
}

Scenario::Scenario(char decimalSeparator) : bench_(messenger_, decimalSeparator) {}

template <typename F>
void Scenario::Guarded(F&& operation) {
  if (!RunGuarded(messenger_, std::forward<F>(operation))) {
    status_ = RunStatus::Stopped;
    throw Stop{};
  }
}

void Scenario::Start() {
  Guarded([&] { bench_.Activate([] { return true; }); });
  // The title page moves on by itself ten seconds after the first activation.
  if (bench_.Nav().autoAdvanceEnabled) bench_.Forward();
}

void Scenario::Type(const ScenarioInput& input, FieldId id) {
  const std::optional<std::string>& text = input.Given(id);
  if (!text) return;
  const Cell& cell = bench_.Sheet().At(id);
  if (!cell.enabled || cell.readOnly) {
    fault_ = FieldName(id) + " cannot be typed into: its cell is " +
             (cell.enabled ? "read-only" : "disabled") + " at this point of the run";
    status_ = RunStatus::InputFault;
    throw Stop{};
  }
  Guarded([&] { bench_.Sheet().SetText(id, *text); });
}

void Scenario::ConfirmStage(Stage stage) {
  Guarded([&] { bench_.Confirm(stage); });
  // A stage that did not swap its buttons was stopped by a message (no vehicles).
  if (!bench_.Box(stage).reopenShown) {
    status_ = RunStatus::Stopped;
    throw Stop{};
  }
}

RunStatus Scenario::Run(const ScenarioInput& input) {
  using namespace field;
  status_ = RunStatus::Completed;
  fault_.clear();
  try {
    Start();
    for (auto g : kAllGroups)
      for (auto cf : kAllCountFuels) Type(input, VehicleCount(g, cf));
    ConfirmStage(Stage::Counts);
    for (FieldId id :
         {DailyDrivingMinutes, WorkDaysPerYear, WorkDayHours, ReleaseFactor, TransportKindChoice}) {
      Type(input, id);
    }
    ConfirmStage(Stage::DrivingTime);
    for (auto fk : kAllFuelKinds) {
      for (FieldId id : {FuelUnit(fk), FuelQuantity(fk), FuelDensity(fk), DepotSharePercent(fk)}) {
        Type(input, id);
      }
    }
    for (auto g : kAllGroups)
      for (auto fk : kAllFuelKinds) Type(input, GroupFuel(g, fk));
    Type(input, PetrolDieselFuelTotal);
    ConfirmStage(Stage::Fuel);
    ConfirmStage(Stage::Summary);
    // The export dialog's texts, typed once the export box is shown.
    for (FieldId id : {TemplateChoice, SourceNumber, ApplicationNumber}) Type(input, id);
  } catch (const Stop&) {
  }
  return status_;
}

int Scenario::ExitCode() const {
  switch (status_) {
    case RunStatus::Completed:
      return kExitCompleted;
    case RunStatus::Stopped:
      return kExitStopped;
    case RunStatus::InputFault:
      return kExitInputError;
  }
  return kExitInputError;
}

}  // namespace karbex::cli
