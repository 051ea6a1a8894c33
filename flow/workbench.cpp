#include "flow/workbench.h"

#include <algorithm>
#include <stdexcept>

#include "calc/calculations.h"
#include "worksheet/number_text.h"

namespace karbex {

namespace {

constexpr std::string_view kMissingVehicles = "Вы забыли ввести количество автомобилей!";
constexpr std::string_view kLargeFonts =
    "Karbex 2004 не может работать при использовании крупных шрифтов. В окне настройки "
    "параметров экрана выберите \"Мелкий шрифт\".";

constexpr int kLastPage = kPageCount - 1;

// The order in which fuel kinds without vehicles are cleared and their quantities enabled.
constexpr std::array<FuelKind, 5> kClearingOrder{FuelKind::CompressedGas, FuelKind::LiquefiedGas,
                                                 FuelKind::Diesel, FuelKind::PetrolLeaded,
                                                 FuelKind::PetrolUnleaded};

// PageNumberLabel counts the pages from 1.
std::string PageLabel(Page page) { return CountText(static_cast<int>(page) + 1); }

bool NoVehicles(const Worksheet& ws, FuelKind fk) {
  return ws.Text(field::CountByFuel(CountColumnOf(fk))) == "0";
}

// Releases the activation reaction for the next activation however it ends.
class ReentryGuard {
 public:
  explicit ReentryGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~ReentryGuard() { flag_ = false; }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

class Workbench::Reactions : public ChangeReaction {
 public:
  Reactions(Worksheet& sheet, Messenger& messenger) : sheet_(sheet), messenger_(messenger) {}
  void OnFieldChanged(FieldId id) override { RunChangeReaction(sheet_, messenger_, id); }

 private:
  Worksheet& sheet_;
  Messenger& messenger_;
};

Workbench::Workbench(Messenger& messenger, char decimalSeparator)
    : messenger_(messenger),
      sheet_(decimalSeparator),
      reactions_(std::make_unique<Reactions>(sheet_, messenger_)) {
  sheet_.SetReaction(reactions_.get());
  boxes_[Index(Stage::Counts)].visible = true;
}

Workbench::~Workbench() { sheet_.SetReaction(nullptr); }

const StageBoxState& Workbench::Box(Stage stage) const { return boxes_[Index(stage)]; }

void Workbench::Confirm(Stage stage) {
  switch (stage) {
    case Stage::Counts:
      return ConfirmCounts();
    case Stage::DrivingTime:
      return ConfirmDrivingTime();
    case Stage::Fuel:
      return ConfirmFuel();
    case Stage::Summary:
      return ConfirmSummary();
  }
}

void Workbench::Reopen(Stage stage) {
  switch (stage) {
    case Stage::Counts:
      return ReopenCounts();
    case Stage::DrivingTime:
      return ReopenDrivingTime();
    case Stage::Fuel:
      return ReopenFuel();
    case Stage::Summary:
      return ReopenSummary();
  }
}

void Workbench::ConfirmCounts() {
  if (sheet_.Text(field::CountTotal) == "0") {
    messenger_.Show(MessageKind::Info, std::string(kMissingVehicles));
    return;
  }
  SetSilver(Stage::Counts, true);
  ReopenDrivingTime();
  SetVisible(Stage::DrivingTime, true);
  ComputeDrivingTime(sheet_, messenger_);
  SetReopenShown(Stage::Counts, true);
  for (auto g : kAllGroups)
    for (auto cf : kAllCountFuels) sheet_.SetReadOnly(field::VehicleCount(g, cf), true);
  ClearFuelWithoutVehicles();
  EnableQuantitiesByCount();
}

void Workbench::ReopenCounts() {
  SetSilver(Stage::Counts, false);
  SetVisible(Stage::DrivingTime, false);
  SetVisible(Stage::Fuel, false);
  SetVisible(Stage::Summary, false);
  SetExportBoxVisible(false);
  SetReopenShown(Stage::Counts, false);
  for (auto g : kAllGroups)
    for (auto cf : kAllCountFuels) sheet_.SetReadOnly(field::VehicleCount(g, cf), false);
}

void Workbench::ConfirmDrivingTime() {
  SetSilver(Stage::DrivingTime, true);
  ReopenFuel();
  Forward();
  SetVisible(Stage::Fuel, true);
  ComputeFuel(sheet_);
  AllocateGroupFuel(sheet_);
  SetReopenShown(Stage::DrivingTime, true);
  for (FieldId id : kTimeInputs) sheet_.SetReadOnly(id, true);
  sheet_.SetEnabled(field::TransportKindChoice, false);
}

void Workbench::ReopenDrivingTime() {
  SetSilver(Stage::DrivingTime, false);
  SetVisible(Stage::Fuel, false);
  SetVisible(Stage::Summary, false);
  SetExportBoxVisible(false);
  SetReopenShown(Stage::DrivingTime, false);
  for (FieldId id : kTimeInputs) sheet_.SetReadOnly(id, false);
  sheet_.SetEnabled(field::TransportKindChoice, true);
}

void Workbench::ConfirmFuel() {
  SetSilver(Stage::Fuel, true);
  ReopenSummary();
  Forward();
  SetSheetBoxesVisible(true);
  SetVisible(Stage::Summary, true);
  for (auto p : kAllPollutants) CalculateSheet(sheet_, p);
  CalculateHeavyMetals(sheet_);
  SetReopenShown(Stage::Fuel, true);
  SetFuelInputsEnabled(false);
}

void Workbench::ReopenFuel() {
  SetSilver(Stage::Fuel, false);
  SetSheetBoxesVisible(false);
  SetVisible(Stage::Summary, false);
  SetExportBoxVisible(false);
  SetReopenShown(Stage::Fuel, false);
  SetFuelInputsEnabled(true);
  ClearFuelWithoutVehicles();
  EnableQuantitiesByCount();
}

void Workbench::ConfirmSummary() {
  SetSilver(Stage::Summary, true);
  SetExportBoxVisible(true);
  SetReopenShown(Stage::Summary, true);
}

void Workbench::ReopenSummary() {
  SetSilver(Stage::Summary, false);
  SetExportBoxVisible(false);
  SetReopenShown(Stage::Summary, false);
}

// Each text that actually changes runs the fuel reaction, which may throw.
void Workbench::ClearFuelWithoutVehicles() {
  for (FuelKind fk : kClearingOrder)
    if (NoVehicles(sheet_, fk)) sheet_.SetText(field::FuelQuantity(fk), "0");
}

void Workbench::EnableQuantitiesByCount() {
  for (FuelKind fk : kClearingOrder)
    sheet_.SetEnabled(field::FuelQuantity(fk), !NoVehicles(sheet_, fk));
}

void Workbench::SetFuelInputsEnabled(bool enabled) {
  for (auto fk : kAllFuelKinds) sheet_.SetEnabled(field::FuelUnit(fk), enabled);
  for (auto fk : kAllFuelKinds) sheet_.SetEnabled(field::FuelQuantity(fk), enabled);
  for (auto fk : kAllFuelKinds) sheet_.SetEnabled(field::FuelDensity(fk), enabled);
  for (auto fk : kAllFuelKinds) sheet_.SetEnabled(field::DepotSharePercent(fk), enabled);
}

void Workbench::SetVisible(Stage stage, bool visible) {
  Update(boxes_[Index(stage)].visible, visible);
}

void Workbench::SetSilver(Stage stage, bool silver) { Update(boxes_[Index(stage)].silver, silver); }

void Workbench::SetReopenShown(Stage stage, bool shown) {
  Update(boxes_[Index(stage)].reopenShown, shown);
}

void Workbench::SetExportBoxVisible(bool visible) { Update(exportBoxVisible_, visible); }

void Workbench::SetSheetBoxesVisible(bool visible) { Update(sheetBoxesVisible_, visible); }

void Workbench::Update(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  NotifyLayout();
}

void Workbench::Forward() { MoveTo(std::min(static_cast<int>(nav_.page) + 1, kLastPage), true); }

void Workbench::Back() { MoveTo(std::max(static_cast<int>(nav_.page) - 1, 0), false); }

void Workbench::MoveTo(int index, bool stopAutoAdvance) {
  if (stopAutoAdvance) nav_.autoAdvanceEnabled = false;
  nav_.page = static_cast<Page>(index);
  nav_.pageLabel = PageLabel(nav_.page);
  nav_.backEnabled = index != static_cast<int>(Page::Title);
  nav_.forwardEnabled = index != static_cast<int>(Page::Summary);
  NotifyLayout();
}

Page Workbench::DetailPage(std::size_t summaryRow) {
  if (summaryRow >= kSummaryRows)
    throw std::out_of_range("no summary row " + std::to_string(summaryRow));
  if (const auto* p = std::get_if<Pollutant>(&kSummary[summaryRow].source)) return SheetPageOf(*p);
  return Page::HeavyMetals;
}

void Workbench::DetailJump(std::size_t summaryRow) {
  nav_.page = DetailPage(summaryRow);
  nav_.controlsVisible = false;
  NotifyLayout();
}

void Workbench::ReturnToSummary() {
  nav_.page = Page::Summary;
  nav_.controlsVisible = true;
  nav_.forwardEnabled = false;
  nav_.pageLabel = PageLabel(Page::Summary);
  NotifyLayout();
}

void Workbench::DisableAutoAdvance() {
  if (!nav_.autoAdvanceEnabled) return;
  nav_.autoAdvanceEnabled = false;
  NotifyLayout();
}

ActivationOutcome Workbench::Activate(const std::function<bool()>& fontProbeFits) {
  if (activating_) return ActivationOutcome::Continue;
  ReentryGuard guard(activating_);

  const std::int32_t v = ParseCount(activationCount_);
  activationCount_ = CountText(static_cast<std::int64_t>(v) + 1);

  if (!fontProbeFits()) {
    messenger_.Show(MessageKind::Info, std::string(kLargeFonts));
    if (!fontProbeFits()) return ActivationOutcome::CloseWindow;
  }
  if (v == 0 && !nav_.autoAdvanceEnabled) {
    nav_.autoAdvanceEnabled = true;
    NotifyLayout();
  }
  sheet_.WriteResult(field::FuelDensity(FuelKind::CompressedGas), 0.8L, TextRule::General);
  return ActivationOutcome::Continue;
}

void Workbench::AdoptState(const Workbench& from) {
  sheet_.AdoptCells(from.sheet_);
  boxes_ = from.boxes_;
  exportBoxVisible_ = from.exportBoxVisible_;
  sheetBoxesVisible_ = from.sheetBoxesVisible_;
  NotifyLayout();
}

void Workbench::AddObserver(WorkbenchObserver* observer) { observers_.push_back(observer); }

void Workbench::RemoveObserver(WorkbenchObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Every change is reported at once, so the window holds the final state also when a later step
// of the same operation throws. A copy lets an observer add or remove observers while being
// told; one removed meanwhile is not told.
void Workbench::NotifyLayout() {
  const std::vector<WorkbenchObserver*> observers = observers_;
  for (WorkbenchObserver* o : observers) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->OnLayoutChanged();
  }
}

}  // namespace karbex
