// The window's hold on itself while work with the word processor runs on a thread of its own:
// input dropped, a close carried out after the work, the progress shown, boxes kept for after.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/messenger.h"
#include "export/walk.h"
#include "export/word_session.h"

namespace karbex::ui {

// The events a user makes: keys, the mouse, touch, context menus and close requests.
bool IsUserInput(QEvent::Type type);

// Holds the program apart from the work with the word processor (a walk, the opening of a
// template) while it lives. User input is dropped, including what queued up before the end, so
// nothing typed or clicked meanwhile acts once it is over. A close of the main window (from the
// desktop, or a click of its close button) aborts the work and is carried out after it. The main
// window's activation changes wait for the end: their reaction writes into the Worksheet and may
// open a box that no input could close.
class WalkGate : public QObject {
 public:
  WalkGate(QWidget& window, QAbstractButton* closeButton, WordProcessor& processor)
      : window_(window), closeButton_(closeButton), processor_(processor) {
    qApp->installEventFilter(this);
  }
  ~WalkGate() override { Open(); }
  WalkGate(const WalkGate&) = delete;
  WalkGate& operator=(const WalkGate&) = delete;

  // Drops what queued up meanwhile, then lets events through again.
  void Open() {
    if (open_) return;
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    open_ = true;
  }

  bool CloseRequested() const { return closeRequested_; }
  bool CloseButtonClicked() const { return closeButtonClicked_; }

  // Delivers the held activation changes of the main window, in their order.
  void Replay() {
    for (const QEvent::Type type : std::exchange(held_, {})) {
      QEvent event(type);
      QCoreApplication::sendEvent(&window_, &event);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Close && IsMainWindow(watched)) {
      RequestClose();
      return true;
    }
    // A press and a release on the close button, as the button itself would take them.
    if (type == QEvent::MouseButtonPress)
      closePressed_ = IsOnCloseButton(watched, *static_cast<QMouseEvent*>(event));
    if (type == QEvent::MouseButtonRelease && std::exchange(closePressed_, false) &&
        IsOnCloseButton(watched, *static_cast<QMouseEvent*>(event))) {
      closeButtonClicked_ = true;
      RequestClose();
      return true;
    }
    if (IsUserInput(type)) return true;
    if ((type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) &&
        watched == &window_) {
      if (held_.empty() || held_.back() != type) held_.push_back(type);
      return true;
    }
    return false;
  }

 private:
  void RequestClose() {
    if (!closeRequested_) processor_.Abort();
    closeRequested_ = true;
  }

  // The window system hands a click to the native window first, which is where the gate drops
  // it; a click posted to the widget comes to the button itself.
  bool IsOnCloseButton(const QObject* watched, const QMouseEvent& event) const {
    if (!closeButton_ || !closeButton_->isVisible() || event.button() != Qt::LeftButton)
      return false;
    if (watched == closeButton_) return closeButton_->rect().contains(event.position().toPoint());
    if (watched != static_cast<const QObject*>(window_.windowHandle())) return false;
    return closeButton_->rect().contains(
        closeButton_->mapFromGlobal(event.globalPosition().toPoint()));
  }

  // The widget or, for a close request of the desktop, its native window.
  bool IsMainWindow(const QObject* watched) const {
    return watched == &window_ || watched == static_cast<const QObject*>(window_.windowHandle());
  }

  QWidget& window_;
  QAbstractButton* closeButton_;
  WordProcessor& processor_;
  bool open_ = false;
  bool closeRequested_ = false;
  bool closeButtonClicked_ = false;
  bool closePressed_ = false;
  std::vector<QEvent::Type> held_;
};

// The progress dialog of a walk, shown once the walk has run for `delay`, also when the word
// processor keeps it waiting in one call, before the first step too (then as busy). Above
// every other window while it is up: the walk brings Writer to the front. Lives on the
// window's thread.
class WalkProgressView {
 public:
  WalkProgressView(QWidget& window, QString caption, std::chrono::milliseconds delay)
      : window_(window), caption_(std::move(caption)) {
    if (caption_.isEmpty()) return;  // work that reports no progress
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      due_ = true;
      Refresh();
    });
    timer_.start(std::max(delay, std::chrono::milliseconds(0)));
  }

  void Report(std::size_t done, std::size_t total) {
    done_ = static_cast<int>(done);
    total_ = static_cast<int>(total);
    known_ = true;
    Refresh();
  }

 private:
  void Refresh() {
    if (!due_) return;
    if (!dialog_) Open();
    // Until the walk has told its steps the bar only shows that it is busy.
    dialog_->setRange(0, known_ ? total_ : 0);
    if (known_) dialog_->setValue(done_);
  }

  void Open() {
    dialog_ = std::make_unique<QProgressDialog>(caption_, QString(), 0, 0, &window_);
    auto* bar = new QProgressBar(dialog_.get());
    bar->setFormat(QStringLiteral("%v из %m"));
    dialog_->setBar(bar);
    dialog_->setWindowTitle(QStringLiteral("Karbex 2004"));
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    // The walk brings Writer to the front; the progress must stay in sight above it.
    dialog_->setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog_->show();
  }

  QWidget& window_;
  QString caption_;
  QTimer timer_;
  bool due_ = false;
  bool known_ = false;
  int done_ = 0;
  int total_ = 0;
  std::unique_ptr<QProgressDialog> dialog_;
};

// Keeps the main window above every other window while it lives: the walk brings Writer to the
// front, and a Writer that stops answering would cover the window's close button with a frozen
// picture. The window's own flags stay as they are.
class KeptAbove {
 public:
  explicit KeptAbove(QWidget& window)
      : handle_(window.isVisible() ? window.windowHandle() : nullptr) {
    if (handle_ == nullptr) return;
    flags_ = handle_->flags();
    handle_->setFlags(flags_ | Qt::WindowStaysOnTopHint);
    handle_->raise();
  }
  ~KeptAbove() {
    if (handle_ != nullptr) handle_->setFlags(flags_);
  }
  KeptAbove(const KeptAbove&) = delete;
  KeptAbove& operator=(const KeptAbove&) = delete;

 private:
  QPointer<QWindow> handle_;
  Qt::WindowFlags flags_;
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

// Keeps the boxes the work asks for, to be shown on the window's thread once it has stopped:
// a box opened from the work's thread would be one no input reaches.
class HeldMessages : public Messenger {
 public:
  void Show(MessageKind kind, const std::string& text) override { held_.emplace_back(kind, text); }
  void ShowThrough(Messenger& messenger) const {
    for (const auto& [kind, text] : held_) messenger.Show(kind, text);
  }

 private:
  std::vector<std::pair<MessageKind, std::string>> held_;
};

// Runs `work` on a thread of its own while this thread's event loop goes on, so the window
// repaints; the progress the work reports reaches `view` on this thread. Returns what the work
// threw.
std::exception_ptr RunOffThread(const std::function<void(const WalkProgress&)>& work,
                                WalkProgressView& view);

}  // namespace karbex::ui
