#include "ui/held_work.h"

#include "base/off_thread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <thread>

namespace karbex::ui {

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

WalkGate::WalkGate(QWidget& window, QAbstractButton* closeButton, WordProcessor& processor)
    : window_(window), closeButton_(closeButton), processor_(processor) {
  qApp->installEventFilter(this);
}

WalkGate::~WalkGate() { Open(); }

void WalkGate::Open() {
  if (open_) return;
  QCoreApplication::processEvents();
  qApp->removeEventFilter(this);
  open_ = true;
}

void WalkGate::Replay() {
  for (const QEvent::Type type : std::exchange(held_, {})) {
    QEvent event(type);
    QCoreApplication::sendEvent(&window_, &event);
  }
}

bool WalkGate::eventFilter(QObject* watched, QEvent* event) {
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
  if ((type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) && watched == &window_) {
    if (held_.empty() || held_.back() != type) held_.push_back(type);
    return true;
  }
  return false;
}

void WalkGate::RequestClose() {
  if (!closeRequested_) processor_.Abort();
  closeRequested_ = true;
}

// The window system hands a click to the native window first, which is where the gate drops
// it; a click posted to the widget comes to the button itself.
bool WalkGate::IsOnCloseButton(const QObject* watched, const QMouseEvent& event) const {
  if (!closeButton_ || !closeButton_->isVisible() || event.button() != Qt::LeftButton) return false;
  if (watched == closeButton_) return closeButton_->rect().contains(event.position().toPoint());
  if (watched != static_cast<const QObject*>(window_.windowHandle())) return false;
  return closeButton_->rect().contains(
      closeButton_->mapFromGlobal(event.globalPosition().toPoint()));
}

// The widget or, for a close request of the desktop, its native window.
bool WalkGate::IsMainWindow(const QObject* watched) const {
  return watched == &window_ || watched == static_cast<const QObject*>(window_.windowHandle());
}

WalkProgressView::WalkProgressView(QWidget& window, QString caption,
                                   std::chrono::milliseconds delay)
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

WalkProgressView::~WalkProgressView() = default;

void WalkProgressView::Report(std::size_t done, std::size_t total) {
  done_ = static_cast<int>(done);
  total_ = static_cast<int>(total);
  known_ = true;
  Refresh();
}

void WalkProgressView::Refresh() {
  if (!due_) return;
  if (!dialog_) Open();
  // Until the walk has told its steps the bar only shows that it is busy.
  dialog_->setRange(0, known_ ? total_ : 0);
  if (known_) dialog_->setValue(done_);
}

void WalkProgressView::Open() {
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

KeptAbove::KeptAbove(QWidget& window)
    : handle_(window.isVisible() ? window.windowHandle() : nullptr) {
  if (handle_ == nullptr) return;
  flags_ = handle_->flags();
  handle_->setFlags(flags_ | Qt::WindowStaysOnTopHint);
  handle_->raise();
}

KeptAbove::~KeptAbove() {
  if (handle_ != nullptr) handle_->setFlags(flags_);
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void BusyCursor::Release() {
  if (set_) QApplication::restoreOverrideCursor();
  set_ = false;
}

void HeldMessages::ShowThrough(Messenger& messenger) const {
  for (const auto& [kind, text] : held_) messenger.Show(kind, text);
}

std::exception_ptr RunOffThread(const std::function<void(const WalkProgress&)>& work,
                                WalkProgressView& view) {
  QObject context;  // pending calls into this frame go with it
  QEventLoop loop;
  return karbex::RunOffThread(
      work, [&view](std::size_t done, std::size_t total) { view.Report(done, total); },
      {[&context](std::function<void()> call) {
         QMetaObject::invokeMethod(&context, std::move(call), Qt::QueuedConnection);
       },
       [&loop] { loop.exec(); }, [&loop] { loop.quit(); }});
}

}  // namespace karbex::ui
