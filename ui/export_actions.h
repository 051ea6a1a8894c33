// The buttons of the export box and of the export dialog: opening a template and the two walks
// into the word processor.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "base/messenger.h"
#include "export/walk.h"
#include "export/word_session.h"
#include "worksheet/worksheet.h"

class QAbstractButton;
class QWidget;
class SummaryPage;
class TForm3;

namespace karbex {
class Workbench;
}

namespace karbex::ui {

class ExportActions : public QObject {
  Q_OBJECT
 public:
  // The window's messenger (the Workbench's) shows the warning and every failure.
  ExportActions(Workbench& wb, QWidget& window, TForm3& dialog,
                std::unique_ptr<WordProcessor> processor, QObject* parent = nullptr);

  // A walk that runs longer than this shows its progress.
  void SetProgressDelay(std::chrono::milliseconds delay) { progressDelay_ = delay; }
  // The window's own close button: a click on it during a walk is a close of the window.
  void SetCloseButton(QAbstractButton* button) { closeButton_ = button; }

  // Opening a template and a walk run on a thread of their own over a copy of the Worksheet's
  // texts; the window waits for them, repainting, and takes no input meanwhile. Closing the main
  // window aborts the work and closes once it has ended. Their boxes come after the work.
  void OpenTemplate();
  void ShowExportDialog();
  // A walk hides the dialog first.
  void ExportApplicationNumber();
  void ExportResults();

 private:
  using Walk = std::function<void(WordSession&, const Worksheet&, const WalkProgress&)>;
  using Work = std::function<void(const Worksheet&, Messenger&, const WalkProgress&)>;
  void RunWalk(const QString& caption, const Walk& walk);
  // `caption` is the progress dialog's, for work that reports progress. A walk hides the dialog
  // first and keeps the main window above Writer while it runs.
  void RunHeld(const QString& caption, bool walk, const Work& work);

  Workbench& wb_;
  QWidget& window_;
  TForm3& dialog_;
  std::unique_ptr<WordProcessor> processor_;
  // The walks' connection to Writer, kept from one walk to the next while it answers (its lent
  // routine and the sweep of the attach with it); only the work uses it, one at a time.
  std::unique_ptr<WordSession> session_;
  std::chrono::milliseconds progressDelay_{500};
  QPointer<QAbstractButton> closeButton_;
  bool busy_ = false;
};

// Wires the summary page's "Открыть шаблон" and "Экспорт в открытый шаблон" and the dialog's two
// buttons. The actions live as long as the window.
ExportActions* InstallExportActions(Workbench& wb, QWidget& window, SummaryPage& summary,
                                    TForm3& dialog, std::unique_ptr<WordProcessor> processor);

}  // namespace karbex::ui
