// The window's logic without a toolkit: the Worksheet with its change reactions, the four
// stages, the page navigation and the activation reaction. The window only binds widgets to it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/messenger.h"
#include "worksheet/worksheet.h"

namespace karbex {

enum class Stage { Counts, DrivingTime, Fuel, Summary };
inline constexpr std::array<Stage, 4> kAllStages{Stage::Counts, Stage::DrivingTime, Stage::Fuel,
                                                 Stage::Summary};

// Page indices of the page container.
enum class Page {
  Title = 0,
  Counts = 1,
  Fuel = 2,
  Summary = 3,
  HeavyMetals = 4,
  SheetCO = 5,
  SheetCmHm = 6,
  SheetNOx = 7,
  SheetSoot = 8,
  SheetSO2 = 9,
  SheetPb = 10,
};
inline constexpr int kPageCount = static_cast<int>(Page::SheetPb) + 1;
static_assert(static_cast<int>(Page::SheetPb) - static_cast<int>(Page::SheetCO) + 1 == kPollutants,
              "one sheet page per pollutant, in Pollutant order");
constexpr Page SheetPageOf(Pollutant p) {
  return static_cast<Page>(static_cast<int>(Page::SheetCO) + static_cast<int>(Index(p)));
}

// One stage box as the window shows it.
struct StageBoxState {
  bool visible = false;
  bool silver = false;       // black while open, silver once confirmed
  bool reopenShown = false;  // Возврат shown instead of Дальше
  bool operator==(const StageBoxState&) const = default;
};

struct Navigation {
  Page page = Page::Title;
  bool backEnabled = false;
  bool forwardEnabled = true;
  std::string pageLabel = "1";      // PageNumberLabel
  bool controlsVisible = true;      // back, forward, PageNumberLabel and the page word
  bool autoAdvanceEnabled = false;  // AutoAdvanceTimer
  bool operator==(const Navigation&) const = default;
};

// Told when stage boxes, the export box, the sheet boxes or the navigation change.
class WorkbenchObserver {
 public:
  virtual ~WorkbenchObserver() = default;
  virtual void OnLayoutChanged() = 0;
};

enum class ActivationOutcome { Continue, CloseWindow };

class Workbench {
 public:
  Workbench(Messenger& messenger, char decimalSeparator);
  ~Workbench();
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  Worksheet& Sheet() { return sheet_; }
  const Worksheet& Sheet() const { return sheet_; }
  Messenger& Messages() { return messenger_; }

  // Stages. A calculation error propagates as CalcError (the caller shows it); what was done
  // before the error stays done.
  void Confirm(Stage stage);
  void Reopen(Stage stage);
  const StageBoxState& Box(Stage stage) const;
  bool ExportBoxVisible() const { return exportBoxVisible_; }
  bool SheetBoxesVisible() const { return sheetBoxesVisible_; }

  // Navigation.
  const Navigation& Nav() const { return nav_; }
  void Forward();
  void Back();
  void DetailJump(std::size_t summaryRow);  // the "Подробнее" button of a summary row
  void ReturnToSummary();                   // the Дальше button of a sheet or heavy-metal box
  void DisableAutoAdvance();                // the timer's own tick
  static Page DetailPage(std::size_t summaryRow);

  // Activation reaction of the main window. `fontProbeFits` tells whether FontProbe is 312
  // pixels wide; it is asked again after the large-font message. Re-entry does nothing.
  ActivationOutcome Activate(const std::function<bool()>& fontProbeFits);
  const std::string& ActivationCount() const { return activationCount_; }

  // Takes every cell, the stage boxes, the export box and the sheet boxes from `from` (of the
  // same decimal separator) without running a reaction, then tells the observers; navigation
  // and the activation count stay this Workbench's own. The window opens a depot file so.
  void AdoptState(const Workbench& from);

  void AddObserver(WorkbenchObserver* observer);
  void RemoveObserver(WorkbenchObserver* observer);

 private:
  class Reactions;
  void ConfirmCounts();
  void ReopenCounts();
  void ConfirmDrivingTime();
  void ReopenDrivingTime();
  void ConfirmFuel();
  void ReopenFuel();
  void ConfirmSummary();
  void ReopenSummary();
  void ClearFuelWithoutVehicles();
  void EnableQuantitiesByCount();
  void SetFuelInputsEnabled(bool enabled);
  void SetVisible(Stage stage, bool visible);
  void SetSilver(Stage stage, bool silver);
  void SetReopenShown(Stage stage, bool shown);
  void SetExportBoxVisible(bool visible);
  void SetSheetBoxesVisible(bool visible);
  void Update(bool& flag, bool value);
  void MoveTo(int index, bool stopAutoAdvance);
  void NotifyLayout();

  Messenger& messenger_;
  Worksheet sheet_;
  std::unique_ptr<Reactions> reactions_;
  std::array<StageBoxState, kAllStages.size()> boxes_{};
  bool exportBoxVisible_ = false;
  bool sheetBoxesVisible_ = false;
  Navigation nav_;
  std::string activationCount_ = "0";
  bool activating_ = false;
  std::vector<WorkbenchObserver*> observers_;
};

}  // namespace karbex
