#include "flow/scenario.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "calc/calculations.h"
#include "flow/field_captions.h"
#include "worksheet/number_text.h"

namespace karbex {

namespace {

// Whether `text` reads as what the cell holds: a count, a number with `separator`, or any text
// in a cell that holds no number.
bool IsNumber(FieldId id, const std::string& text, char separator) {
  try {
    if (IsDecimalField(id)) {
      ParseNumberOrZero(text, separator);
    } else if (IsCountField(id)) {
      ParseCountOrZero(text);
    }
    return true;
  } catch (const CalcError&) {
    return false;
  }
}

// One replay; Stop ends it early, status says why.
class Replay {
 public:
  Replay(Workbench& bench, const DepotInput& input) : bench_(bench), input_(input) {}

  ReplayResult Run();

 private:
  class Stop {};

  void Start();
  void Type(FieldId id);
  void ConfirmStage(Stage stage);
  template <typename F>
  void StopOnError(F&& operation);

  Workbench& bench_;
  const DepotInput& input_;
  ReplayResult result_;
  bool paused_ = false;
};

template <typename F>
void Replay::StopOnError(F&& operation) {
  if (!RunGuarded(bench_.Messages(), std::forward<F>(operation))) {
    result_.status = RunStatus::Stopped;
    throw Stop{};
  }
}

void Replay::Start() {
  StopOnError([&] { bench_.Activate([] { return true; }); });
  // The title page moves on by itself ten seconds after the first activation.
  if (bench_.Nav().autoAdvanceEnabled) bench_.Forward();
}

void Replay::Type(FieldId id) {
  const std::optional<std::string>& text = input_.Given(id);
  if (!text) return;
  const Cell& cell = bench_.Sheet().At(id);
  if (!cell.enabled || cell.readOnly) {
    result_.fault = "в поле " + FieldName(id) + " нельзя ввести текст: на этом шаге оно " +
                    (cell.enabled ? "только для чтения" : "недоступно");
    result_.faultField = id;
    result_.status = RunStatus::InputFault;
    throw Stop{};
  }
  try {
    StopOnError([&] { bench_.Sheet().SetText(id, *text); });
  } catch (const Stop&) {
    if (!IsNumber(id, *text, bench_.Sheet().DecimalSeparator())) result_.unreadable = id;
    throw;
  }
}

void Replay::ConfirmStage(Stage stage) {
  if (paused_ || static_cast<std::size_t>(stage) >= input_.confirmedStages) {
    paused_ = true;
    return;
  }
  StopOnError([&] { bench_.Confirm(stage); });
  // A stage that did not swap its buttons was stopped by a message (no vehicles).
  if (!bench_.Box(stage).reopenShown) {
    result_.status = RunStatus::Stopped;
    throw Stop{};
  }
}

ReplayResult Replay::Run() {
  using namespace field;
  bench_.Sheet().SetDetails(input_.details);
  try {
    Start();
    for (auto g : kAllGroups)
      for (auto cf : kAllCountFuels) Type(VehicleCount(g, cf));
    ConfirmStage(Stage::Counts);
    for (FieldId id :
         {DailyDrivingMinutes, WorkDaysPerYear, WorkDayHours, ReleaseFactor, TransportKindChoice}) {
      Type(id);
    }
    ConfirmStage(Stage::DrivingTime);
    for (auto fk : kAllFuelKinds) {
      for (FieldId id : {FuelUnit(fk), FuelQuantity(fk), FuelDensity(fk), DepotSharePercent(fk)}) {
        Type(id);
      }
    }
    for (auto g : kAllGroups)
      for (auto fk : kAllFuelKinds) Type(GroupFuel(g, fk));
    Type(PetrolDieselFuelTotal);
    ConfirmStage(Stage::Fuel);
    ConfirmStage(Stage::Summary);
    // The export dialog's texts, typed once the export box is shown.
    for (FieldId id : {TemplateChoice, SourceNumber, ApplicationNumber}) Type(id);
    // Sheet and heavy-metal cells the user typed over after they were calculated; nothing
    // reacts to them.
    for (FieldId id = 0; id < kCount; ++id) {
      if (IsTypableField(id) && id >= kSpecificEmission && id < kSummaryGramsPerSecond) Type(id);
    }
    if (paused_) result_.status = RunStatus::Paused;
  } catch (const Stop&) {
  }
  return result_;
}

}  // namespace

void ReplayMessenger::Show(MessageKind kind, const std::string& text) {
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

ReplayResult ReplayDepot(Workbench& bench, const DepotInput& input) {
  const char separator = bench.Sheet().DecimalSeparator();
  if (input.decimalSeparator && *input.decimalSeparator != separator) {
    const DepotInput converted = WithDecimalSeparator(input, separator);
    return Replay(bench, converted).Run();
  }
  return Replay(bench, input).Run();
}

std::size_t ConfirmedStages(const Workbench& bench) {
  std::size_t n = 0;
  for (Stage s : kAllStages) {
    const StageBoxState& box = bench.Box(s);
    if (!box.visible || !box.reopenShown) break;
    ++n;
  }
  return n;
}

std::size_t PressedStages(const Workbench& bench) {
  std::size_t n = 0;
  for (Stage s : kAllStages) {
    const StageBoxState& box = bench.Box(s);
    if (!box.visible || !(box.silver || box.reopenShown)) break;
    ++n;
    if (!box.reopenShown) break;  // stopped there: nothing after it was pressed
  }
  return n;
}

std::string UnreadableFieldMessage(const std::string& file, FieldId id, const std::string& text) {
  return "В файле " + file + " поле «" + FieldCaption(id) + "»: «" + text + "» — не число.";
}

std::vector<RecordedMessage> FinalMessages(const Workbench& bench,
                                           const std::vector<RecordedMessage>& shown) {
  const std::string overLimit(kDrivingTimeOverLimit);
  const Worksheet& ws = bench.Sheet();
  const bool capped = ws.At(field::AnnualDrivingHours).colour == FontColour::Red ||
                      ws.At(field::AnnualDrivingHoursPetrolDiesel).colour == FontColour::Red;
  std::vector<RecordedMessage> out;
  if (capped) out.push_back({MessageKind::Info, overLimit});
  for (const RecordedMessage& m : shown) {
    if (m.text == overLimit) continue;
    if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  }
  return out;
}

Scenario::Scenario(char decimalSeparator) : bench_(messenger_, decimalSeparator) {}

RunStatus Scenario::Run(const DepotInput& input) {
  result_ = ReplayDepot(bench_, input);
  messages_ = FinalMessages(bench_, messenger_.Messages());
  return result_.status;
}

}  // namespace karbex
