#include "ui/export_actions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <exception>
#include <utility>

#include "export/application_number.h"
#include "export/export_results.h"
#include "export/open_template.h"
#include "flow/workbench.h"
#include "ui/error_boundary.h"
#include "ui/pages/pages.h"
#include "ui/tform3.h"

namespace karbex::ui {

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// Swallows all user input while it lives, including what queued up before its end, so nothing
// typed or clicked during a walk acts once the walk is over.
class InputSwallower : public QObject {
 public:
  InputSwallower() { qApp->installEventFilter(this); }
  ~InputSwallower() override {
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
  }
  InputSwallower(const InputSwallower&) = delete;
  InputSwallower& operator=(const InputSwallower&) = delete;

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return IsUserInput(event->type()); }
};

// The progress dialog of a walk, shown only once the walk has run for `delay`.
class WalkProgressView {
 public:
  WalkProgressView(QWidget& window, QString caption, std::chrono::milliseconds delay)
      : window_(window), caption_(std::move(caption)), delay_(delay) {
    clock_.start();
  }

  void Report(std::size_t done, std::size_t total) {
    if (!dialog_ && clock_.elapsed() < delay_.count()) return;
    if (!dialog_) Open(static_cast<int>(total));
    dialog_->setValue(static_cast<int>(done));
    // Repaint now and then; input is swallowed meanwhile.
    if (sinceRepaint_.elapsed() >= kRepaintMs) {
      QCoreApplication::processEvents();
      sinceRepaint_.start();
    }
  }

 private:
  static constexpr qint64 kRepaintMs = 30;

  void Open(int total) {
    dialog_ = std::make_unique<QProgressDialog>(caption_, QString(), 0, total, &window_);
    auto* bar = new QProgressBar(dialog_.get());
    bar->setFormat(QStringLiteral("%v из %m"));
    dialog_->setBar(bar);
    dialog_->setRange(0, total);
    dialog_->setWindowTitle(QStringLiteral("Karbex 2004"));
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->show();
    QCoreApplication::processEvents();
    sinceRepaint_.start();
  }

  QWidget& window_;
  QString caption_;
  std::chrono::milliseconds delay_;
  QElapsedTimer clock_;
  QElapsedTimer sinceRepaint_;
  std::unique_ptr<QProgressDialog> dialog_;
};

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { Release(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void Release() {
    if (set_) QApplication::restoreOverrideCursor();
    set_ = false;
  }

 private:
  bool set_ = true;
};

// A box waits for the user, so the busy cursor goes first.
class CursorFreeMessenger : public Messenger {
 public:
  CursorFreeMessenger(Messenger& inner, BusyCursor& busy) : inner_(inner), busy_(busy) {}
  void Show(MessageKind kind, const std::string& text) override {
    busy_.Release();
    inner_.Show(kind, text);
  }

 private:
  Messenger& inner_;
  BusyCursor& busy_;
};

}  // namespace

ExportActions::ExportActions(Workbench& wb, QWidget& window, TForm3& dialog,
                             std::unique_ptr<WordProcessor> processor, QObject* parent)
    : QObject(parent),
      wb_(wb),
      window_(window),
      dialog_(dialog),
      processor_(std::move(processor)) {}

void ExportActions::OpenTemplate() {
  // Starting the word processor can take seconds. The warning box must stay usable, so no input
  // is swallowed here.
  BusyCursor busy;
  CursorFreeMessenger messenger(wb_.Messages(), busy);
  Guarded(messenger, [&] { karbex::OpenTemplate(*processor_, wb_.Sheet(), messenger); });
}

void ExportActions::ShowExportDialog() {
  dialog_.show();
  dialog_.raise();
  dialog_.activateWindow();
}

void ExportActions::ExportApplicationNumber() {
  dialog_.hide();
  RunWalk(QStringLiteral("Экспорт номера приложения"), &karbex::ExportApplicationNumber);
}

void ExportActions::ExportResults() {
  dialog_.hide();
  RunWalk(QStringLiteral("Экспорт данных"), &karbex::ExportResults);
}

void ExportActions::RunWalk(const QString& caption, const Walk& walk) {
  // The error box comes once the progress dialog is gone and input is back.
  Guarded(wb_.Messages(), [&] {
    BusyCursor busy;
    InputSwallower swallower;
    WalkProgressView progress(window_, caption, progressDelay_);
    walk(*processor_, wb_.Sheet(),
         [&](std::size_t done, std::size_t total) { progress.Report(done, total); });
  });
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
