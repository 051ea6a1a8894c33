// The window's hold on itself while work runs off its thread, on a bare window of its own.
#include "ui/held_work.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/support/recording_messenger.h"

namespace karbex::test {
namespace {

class CountingProcessor : public WordProcessor {
 public:
  std::unique_ptr<WordSession> AttachRunning() override { return nullptr; }
  std::unique_ptr<WordSession> StartNew() override { return nullptr; }
  void Abort() noexcept override { ++aborts; }
  std::atomic<int> aborts{0};
};

void PostPressAndRelease(QObject* receiver, QPointF at, QPointF global) {
  for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(
        receiver, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
  }
}

// A window with a field and a close button of its own, as the main window has.
class HeldWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    field_ = new QLineEdit(&window_);
    close_ = new QToolButton(&window_);
    layout->addWidget(field_);
    layout->addWidget(close_);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    QObject::connect(close_, &QToolButton::clicked, [this] { ++closeClicks_; });
  }

  // A click on `target` as the window system hands it over: to the native window.
  void PostNativeClick(QWidget* target, QPoint at) {
    PostPressAndRelease(window_.windowHandle(), target->mapTo(&window_, at),
                        target->mapToGlobal(at));
  }

  QWidget window_;
  QLineEdit* field_ = nullptr;
  QToolButton* close_ = nullptr;
  int closeClicks_ = 0;
  CountingProcessor processor_;
};

// Typing and clicks queued while the gate stands are dropped, also those still queued when it
// opens; afterwards input reaches the window again.
TEST_F(HeldWorkTest, GateDropsInputUntilItOpens) {
  {
    ui::WalkGate gate(window_, close_, processor_);
    QTest::keyClicks(field_, "12");
    QCoreApplication::postEvent(field_,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3"));
    PostNativeClick(field_, field_->rect().center());
    gate.Open();
    EXPECT_FALSE(gate.CloseRequested());
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(field_->text(), "");
  EXPECT_EQ(closeClicks_, 0);
  EXPECT_EQ(processor_.aborts, 0);
  QTest::keyClicks(field_, "4");
  EXPECT_EQ(field_->text(), "4");
}

// A close of the window, however it comes, aborts the work once and is only noted; a click of
// the close button is told apart, wherever the click is delivered.
TEST_F(HeldWorkTest, GateTurnsACloseIntoAnAbort) {
  struct Case {
    const char* name;
    std::function<void()> close;
    bool buttonClicked;
  };
  const Case cases[] = {
      {"close event of the window", [&] { QCoreApplication::postEvent(&window_, new QCloseEvent); },
       false},
      {"close event of the native window",
       [&] { QCoreApplication::postEvent(window_.windowHandle(), new QCloseEvent); }, false},
      {"click posted to the button",
       [&] { PostPressAndRelease(close_, close_->rect().center(), QPointF()); }, true},
      {"click through the native window", [&] { PostNativeClick(close_, close_->rect().center()); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    processor_.aborts = 0;
    ui::WalkGate gate(window_, close_, processor_);
    c.close();
    c.close();  // a second close aborts nothing more
    gate.Open();
    EXPECT_TRUE(gate.CloseRequested());
    EXPECT_EQ(gate.CloseButtonClicked(), c.buttonClicked);
    EXPECT_EQ(processor_.aborts, 1);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(closeClicks_, 0);
  }
}

// The window's activation changes wait for the end and come once each, in their order.
TEST_F(HeldWorkTest, GateHoldsActivationChangesAndReplaysThemInOrder) {
  struct Recorder : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        seen.push_back(event->type());
      return false;
    }
    std::vector<QEvent::Type> seen;
  } recorder;
  window_.installEventFilter(&recorder);
  ui::WalkGate gate(window_, close_, processor_);
  for (const auto type :
       {QEvent::WindowDeactivate, QEvent::WindowDeactivate, QEvent::WindowActivate}) {
    QEvent event(type);
    QCoreApplication::sendEvent(&window_, &event);
  }
  EXPECT_TRUE(recorder.seen.empty());
  gate.Open();
  gate.Replay();
  EXPECT_EQ(recorder.seen, (std::vector{QEvent::WindowDeactivate, QEvent::WindowActivate}));
  window_.removeEventFilter(&recorder);
}

// The work runs on another thread while this one's event loop goes on; what it throws comes
// back; its progress reaches the view on this thread.
TEST_F(HeldWorkTest, RunOffThreadKeepsTheLoopGoingAndReturnsTheFailure) {
  ui::WalkProgressView view(window_, QStringLiteral("Экспорт данных"), std::chrono::hours(1));
  std::mutex tickMutex;
  std::condition_variable ticked;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    {
      std::lock_guard lock(tickMutex);
      ++ticks;
    }
    ticked.notify_all();
  });
  timer.start(1);
  const auto workThread = std::this_thread::get_id();
  std::thread::id ranOn;
  const auto failure = ui::RunOffThread(
      [&](const WalkProgress& report) {
        ranOn = std::this_thread::get_id();
        report(1, 2);
        std::unique_lock lock(tickMutex);
        ticked.wait_for(lock, std::chrono::seconds(1), [&] { return ticks >= 3; });
        throw std::runtime_error("refused");
      },
      view);
  EXPECT_NE(ranOn, workThread);
  EXPECT_GE(ticks, 3);
  ASSERT_TRUE(failure);
  try {
    std::rethrow_exception(failure);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "refused");
  }
  EXPECT_EQ(ui::RunOffThread([](const WalkProgress&) {}, view), nullptr);
}

QProgressDialog* ShownProgress(QWidget& window) {
  for (auto* dialog : window.findChildren<QProgressDialog*>())
    if (dialog->isVisible()) return dialog;
  return nullptr;
}

// Shown at its time also before the work tells its steps (busy), above other windows; work
// without a caption shows none.
TEST_F(HeldWorkTest, ProgressViewShowsAtItsTimeBusyUntilTheStepsAreKnown) {
  {
    ui::WalkProgressView view(window_, QStringLiteral("Экспорт данных"),
                              std::chrono::milliseconds(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownProgress(window_) != nullptr; }));
    QProgressDialog* dialog = ShownProgress(window_);
    EXPECT_EQ(dialog->maximum(), 0);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    view.Report(3, 50);
    EXPECT_EQ(dialog->maximum(), 50);
    EXPECT_EQ(dialog->value(), 3);
  }
  EXPECT_EQ(ShownProgress(window_), nullptr);
  ui::WalkProgressView silent(window_, QString(), std::chrono::milliseconds(0));
  silent.Report(1, 2);
  QTest::qWait(20);
  EXPECT_EQ(ShownProgress(window_), nullptr);
}

// The window stays above others while the hold lives and gets its own flags back after; a
// hidden window is left alone.
TEST_F(HeldWorkTest, KeptAboveRestoresTheWindowsFlags) {
  const Qt::WindowFlags before = window_.windowHandle()->flags();
  {
    ui::KeptAbove above(window_);
    EXPECT_TRUE(window_.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  }
  EXPECT_EQ(window_.windowHandle()->flags(), before);
  QWidget hidden;
  { ui::KeptAbove above(hidden); }
  EXPECT_EQ(hidden.windowHandle(), nullptr);
}

// Boxes asked for by the work come later, in their order.
TEST(HeldMessages, ShowThroughInTheirOrder) {
  RecordingMessenger target;
  ui::HeldMessages held;
  held.Show(MessageKind::Warning, "first");
  held.Show(MessageKind::Error, "second");
  EXPECT_TRUE(target.shown.empty());
  held.ShowThrough(target);
  EXPECT_EQ(target.shown, (std::vector<ShownMessage>{{MessageKind::Warning, "first"},
                                                     {MessageKind::Error, "second"}}));
}

}  // namespace
}  // namespace karbex::test
