// The window's hold on itself while work with the word processor runs on a thread of its own:
// input dropped, a close carried out after the work, the progress shown, boxes kept for after.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/messenger.h"
#include "export/walk.h"
#include "export/word_session.h"

class QAbstractButton;
class QMouseEvent;
class QProgressDialog;
class QWidget;
class QWindow;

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
  WalkGate(QWidget& window, QAbstractButton* closeButton, WordProcessor& processor);
  ~WalkGate() override;
  WalkGate(const WalkGate&) = delete;
  WalkGate& operator=(const WalkGate&) = delete;

  // Drops what queued up meanwhile, then lets events through again.
  void Open();

  bool CloseRequested() const { return closeRequested_; }
  bool CloseButtonClicked() const { return closeButtonClicked_; }

  // Delivers the held activation changes of the main window, in their order.
  void Replay();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RequestClose();
  bool IsOnCloseButton(const QObject* watched, const QMouseEvent& event) const;
  bool IsMainWindow(const QObject* watched) const;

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
  WalkProgressView(QWidget& window, QString caption, std::chrono::milliseconds delay);
  ~WalkProgressView();
  WalkProgressView(const WalkProgressView&) = delete;
  WalkProgressView& operator=(const WalkProgressView&) = delete;

  void Report(std::size_t done, std::size_t total);

 private:
  void Refresh();
  void Open();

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
  explicit KeptAbove(QWidget& window);
  ~KeptAbove();
  KeptAbove(const KeptAbove&) = delete;
  KeptAbove& operator=(const KeptAbove&) = delete;

 private:
  QPointer<QWindow> handle_;
  Qt::WindowFlags flags_;
};

class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor() { Release(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void Release();

 private:
  bool set_ = true;
};

// Keeps the boxes the work asks for, to be shown on the window's thread once it has stopped:
// a box opened from the work's thread would be one no input reaches.
class HeldMessages : public Messenger {
 public:
  void Show(MessageKind kind, const std::string& text) override { held_.emplace_back(kind, text); }
  void ShowThrough(Messenger& messenger) const;

 private:
  std::vector<std::pair<MessageKind, std::string>> held_;
};

// Runs `work` on a thread of its own while this thread's event loop goes on, so the window
// repaints; the progress the work reports reaches `view` on this thread. Returns what the work
// threw.
std::exception_ptr RunOffThread(const std::function<void(const WalkProgress&)>& work,
                                WalkProgressView& view);

}  // namespace karbex::ui
