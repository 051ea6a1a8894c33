#include "flow/depot_file.h"

#include <algorithm>

#include "base/replace_file.h"
#include "flow/depot_input.h"

namespace karbex {

namespace {

// Each round adds the fields a replay still got wrong or drops one it could not type; a few
// rounds settle any state reached by forward steps, the bound keeps odd ones from looping.
constexpr int kMaxRounds = 64;

// A result one may type over counts only once the stage that calculates it is confirmed: the
// group fuel with the driving time, the sheets and heavy metals with the fuel. Before that the
// window still shows what an earlier, reopened run calculated, and that confirmation replaces it.
bool GivenAtStage(const Worksheet& ws, FieldId id, std::size_t confirmedStages) {
  if (ws.At(id).kind != CellKind::EditableResult) return true;
  const bool fuelAllocation = id >= field::kGroupFuel && id <= field::kPetrolDieselFuelTotal;
  return confirmedStages >
         static_cast<std::size_t>(fuelAllocation ? Stage::DrivingTime : Stage::Fuel);
}

DepotInput InputOf(const Workbench& bench) {
  const Worksheet& ws = bench.Sheet();
  const char separator = ws.DecimalSeparator();
  DepotInput input;
  input.decimalSeparator = separator;
  input.confirmedStages = PressedStages(bench);
  input.details = ws.Details();
  // The inputs that differ from a started window's first; results typed over are found by the
  // replays below.
  ReplayMessenger quiet;
  Workbench started(quiet, separator);
  started.Activate([] { return true; });
  const Worksheet& fresh = started.Sheet();
  for (FieldId id = 0; id < field::kCount; ++id) {
    const CellKind kind = fresh.At(id).kind;
    if ((kind == CellKind::Input || kind == CellKind::Choice) && ws.Text(id) != fresh.Text(id))
      input.texts[id] = ws.Text(id);
  }
  std::vector<bool> dropped(field::kCount, false);
  for (int round = 0; round < kMaxRounds; ++round) {
    ReplayMessenger messenger;
    Workbench replay(messenger, separator);
    const ReplayResult result = ReplayDepot(replay, input);
    if (result.status == RunStatus::InputFault) {
      // A text the flow itself put into a cell it then locked: the replay puts it there too.
      input.texts[result.faultField].reset();
      dropped[result.faultField] = true;
      continue;
    }
    bool added = false;
    for (FieldId id = 0; id < field::kCount; ++id) {
      if (!IsTypableField(id) || dropped[id] || !GivenAtStage(ws, id, input.confirmedStages) ||
          replay.Sheet().Text(id) == ws.Text(id))
        continue;
      if (input.texts[id] == ws.Text(id)) continue;
      input.texts[id] = ws.Text(id);
      added = true;
    }
    if (!added) break;
  }
  return input;
}

[[noreturn]] void SaveFailed(const std::string& path, const std::string& problem) {
  throw DepotFileError("Не удалось сохранить файл «" + path + "»: " + problem);
}

}  // namespace

std::string DepotJson(const Workbench& bench) {
  const DepotInput input = InputOf(bench);
  std::string out = "{\n";
  auto member = [&](std::string_view key, const std::string& valueJson) {
    if (out.size() > 2) out += ",\n";
    out += "  ";
    out += JsonQuoted(key);
    out += ": ";
    out += valueJson;
  };
  member("Format", JsonQuoted(kDepotFormat));
  member("Version", std::to_string(kDepotVersion));
  member("DecimalSeparator", JsonQuoted(std::string(1, *input.decimalSeparator)));
  member("Stage", JsonQuoted(StageKey(input.confirmedStages)));
  for (Detail d : kAllDetails) {
    if (!input.details.Text(d).empty()) member(DetailKey(d), JsonQuoted(input.details.Text(d)));
  }
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (input.texts[id]) member(FieldName(id), JsonQuoted(*input.texts[id]));
  }
  out += "\n}\n";
  return out;
}

void SaveDepotFile(const Workbench& bench, const std::string& path) {
  if (const auto fault = ReplaceFile(path, DepotJson(bench))) SaveFailed(path, fault->cause);
}

DepotReplay OpenDepotFile(const std::string& path, char decimalSeparator) {
  const std::string lead = "Не удалось открыть файл «" + path + "»: ";
  DepotInput input;
  try {
    input = ParseDepotInput(ReadDepotText(path));
  } catch (const DepotInputError& e) {
    throw DepotFileError(lead + e.what());
  }
  DepotReplay out;
  out.messenger = std::make_unique<ReplayMessenger>();
  out.bench = std::make_unique<Workbench>(*out.messenger, decimalSeparator);
  const ReplayResult result = ReplayDepot(*out.bench, input);
  if (result.status == RunStatus::InputFault) throw DepotFileError(lead + result.fault);
  // A text that is no number would leave a half-read depot in the window: the file is refused.
  if (result.unreadable)
    throw DepotFileError(UnreadableFieldMessage(path, *result.unreadable,
                                                input.Given(*result.unreadable).value_or("")));
  out.status = result.status;
  out.messages = FinalMessages(*out.bench, out.messenger->Messages());
  return out;
}

}  // namespace karbex
