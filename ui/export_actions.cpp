#include "ui/export_actions.h"

#include <QAbstractButton>
#include <QPushButton>
#include <exception>
#include <optional>
#include <utility>

#include "export/application_number.h"
#include "export/cover.h"
#include "export/export_results.h"
#include "export/open_template.h"
#include "export/walk.h"
#include "flow/workbench.h"
#include "ui/error_boundary.h"
#include "ui/held_work.h"
#include "ui/pages/pages.h"
#include "ui/tform3.h"

namespace karbex::ui {

ExportActions::ExportActions(Workbench& wb, QWidget& window, TForm3& dialog,
                             std::unique_ptr<WordProcessor> processor, QObject* parent)
    : QObject(parent),
      wb_(wb),
      window_(window),
      dialog_(dialog),
      processor_(std::move(processor)) {}

void ExportActions::OpenTemplate() {
  // Starting the word processor and loading the template can take seconds.
  RunHeld(QString(), false,
          [this](const Worksheet& sheet, Messenger& messenger, const WalkProgress&) {
            karbex::OpenTemplate(*processor_, sheet, messenger);
          });
}

void ExportActions::ShowExportDialog() {
  dialog_.show();
  dialog_.raise();
  dialog_.activateWindow();
}

void ExportActions::ExportApplicationNumber() {
  RunWalk(QStringLiteral("Экспорт номера приложения"),
          [](WordSession& session, const Worksheet& sheet, const WalkProgress& progress) {
            karbex::ExportApplicationNumber(session, sheet, progress);
          });
}

void ExportActions::ExportResults() {
  // The cover row of the depot goes with its results.
  RunWalk(QStringLiteral("Экспорт данных"),
          [](WordSession& session, const Worksheet& sheet, const WalkProgress& progress) {
            karbex::ExportResultsAndCover(session, sheet, progress);
          });
}

void ExportActions::RunWalk(const QString& caption, const Walk& walk) {
  RunHeld(caption, true, [&](const Worksheet& sheet, Messenger&, const WalkProgress& report) {
    if (session_ && !session_->Renew()) session_.reset();
    if (!session_) session_ = processor_->AttachRunning();
    try {
      walk(*session_, sheet, report);
    } catch (...) {
      session_.reset();
      throw;
    }
    // One that cannot tell whether it still answers is not kept.
    if (!session_->Renew()) session_.reset();
  });
}

void ExportActions::RunHeld(const QString& caption, bool walk, const Work& work) {
  if (busy_) return;
  busy_ = true;
  // The work reads the Worksheet as it stood at the click; the window goes on meanwhile.
  const std::unique_ptr<const Worksheet> sheet = CopyOfTexts(wb_.Sheet());
  HeldMessages messages;
  std::exception_ptr failure;
  bool closeRequested = false;
  bool closeButtonClicked = false;
  {
    BusyCursor busy;
    WalkGate gate(window_, closeButton_, *processor_);
    // Hidden inside the gate: the main window it activates waits for the end.
    if (walk) dialog_.hide();
    std::optional<KeptAbove> above;
    if (walk) above.emplace(window_);
    {
      WalkProgressView progress(window_, caption, progressDelay_);
      failure = RunOffThread([&](const WalkProgress& report) { work(*sheet, messages, report); },
                             progress);
    }
    // A close aborted this work only: should the user keep the window (Отмена to the save
    // question), the next export goes on as ever.
    processor_->ClearAbort();
    above.reset();
    gate.Open();
    closeRequested = gate.CloseRequested();
    closeButtonClicked = gate.CloseButtonClicked();
    busy.Release();
    // The boxes come once the progress dialog is gone and input is back. Work the user ended
    // by closing the window needs none.
    if (!closeRequested) {
      messages.ShowThrough(wb_.Messages());
      if (failure) Guarded(wb_.Messages(), [&] { std::rethrow_exception(failure); });
      gate.Replay();
    }
  }
  busy_ = false;
  // The close button closes as it always does, after its closing sequence.
  if (closeButtonClicked && closeButton_)
    closeButton_->click();
  else if (closeRequested)
    window_.close();
}

ExportActions* InstallExportActions(Workbench& wb, QWidget& window, SummaryPage& summary,
                                    TForm3& dialog, std::unique_ptr<WordProcessor> processor) {
  auto* actions = new ExportActions(wb, window, dialog, std::move(processor), &window);
  QObject::connect(summary.openTemplateButton(), &QAbstractButton::clicked, actions,
                   &ExportActions::OpenTemplate);
  QObject::connect(summary.exportDialogButton(), &QAbstractButton::clicked, actions,
                   &ExportActions::ShowExportDialog);
  QObject::connect(dialog.exportApplicationNumberButton(), &QPushButton::clicked, actions,
                   &ExportActions::ExportApplicationNumber);
  QObject::connect(dialog.exportResultsButton(), &QPushButton::clicked, actions,
                   &ExportActions::ExportResults);
  return actions;
}

}  // namespace karbex::ui
