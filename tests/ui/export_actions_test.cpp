// The export box and the export dialog with a recording word processor in place of the real one.
#include "ui/export_actions.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <utility>

#include "export/open_template.h"
#include "export/results_placeholders.h"
#include "tests/support/scripted_word_processor.h"
#include "tests/ui/ui_test_fixture.h"
#include "ui/pages/pages.h"

namespace karbex::test {
namespace {

// "Экспорт данных": the results walk (1213 commands), then the cover walk (35).
constexpr std::size_t kResultsAndCover = 1213 + 35;

QProgressDialog* VisibleProgress() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) return p;
  return nullptr;
}

std::vector<std::string> AllTexts(const Worksheet& sheet) {
  std::vector<std::string> texts;
  for (FieldId id = 0; id < field::kCount; ++id) texts.push_back(sheet.Text(id));
  return texts;
}

// A press and a release of the left button at `at` (in the receiver's coordinates), posted.
void PostPressAndRelease(QObject* receiver, QPointF at, QPointF global) {
  for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(
        receiver, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
  }
}

// A click that waits in the event queue, as one made while the program is busy.
void PostClick(QWidget* target) {
  const QPointF at = QRectF(target->rect()).center();
  PostPressAndRelease(target, at, target->mapToGlobal(at));
}

// The same click as the window system delivers it: to the native window, which hands it on.
void PostWindowClick(QWidget* target) {
  const QPoint at = target->rect().center();
  PostPressAndRelease(target->window()->windowHandle(), target->mapTo(target->window(), at),
                      target->mapToGlobal(at));
}

// Runs `f` on the window's thread and waits for it; for the hooks, which run on the walk's.
template <typename F>
void OnWindowThread(F&& f) {
  QMetaObject::invokeMethod(qApp, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

// From the walk's thread: waits, with a bound, until `done` holds on the window's thread. The
// window's thread checks it each time it has handled all its pending events.
bool WaitFromWalk(const std::function<bool()>& done) {
  std::promise<void> met;
  std::future<void> metFuture = met.get_future();
  bool told = false;  // on the window's thread only
  const auto check = [&] {
    if (!told && done()) {
      told = true;
      met.set_value();
    }
  };
  QMetaObject::Connection idle;
  OnWindowThread([&] {
    idle = QObject::connect(QAbstractEventDispatcher::instance(),
                            &QAbstractEventDispatcher::aboutToBlock, check);
    check();
  });
  const bool ok = metFuture.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  OnWindowThread([&] { QObject::disconnect(idle); });
  return ok;
}

// Holds the work inside the word processor until the window's thread lets it go (or 5 s pass).
class Latch {
 public:
  // On the work's thread.
  void Block() {
    std::unique_lock lock(mutex_);
    entered_ = true;
    released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
  }
  bool Entered() const {
    std::lock_guard lock(mutex_);
    return entered_;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool entered_ = false;
  bool release_ = false;
};

// Once the work is held in `latch`, runs `during` from a timer of the window's thread until it
// answers true, then lets the work go. Its ticks are the window's event loop running meanwhile.
class WhileHeld {
 public:
  WhileHeld(Latch& latch, std::function<bool()> during) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, &latch, during = std::move(during)] {
      if (!latch.Entered()) return;
      ++ticks_;
      if (during() || ticks_ > 400) {
        done_ = ticks_ <= 400;
        latch.Release();
        timer_.stop();
      }
    });
    timer_.start();
  }
  // Whether `during` answered true while the work was held.
  bool Done() const { return done_; }

 private:
  QTimer timer_;
  int ticks_ = 0;
  bool done_ = false;
};

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class ExportActionsTest : public WindowTest {
 protected:
  std::unique_ptr<WordProcessor> MakeProcessor() override {
    auto processor = std::make_unique<ScriptedWordProcessor>();
    word_ = processor.get();
    return processor;
  }
  void SetUp() override {
    WindowTest::SetUp();
    ShowMainWindow();
    Summary().show();  // the export box's buttons take clicks wherever the flow stands
  }

  SummaryPage& Summary() { return *Form1().pageSet().summary; }
  ui::ExportActions& Actions() { return *Form1().findChild<ui::ExportActions*>(); }
  void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    button->click();
    ProcessEvents();
  }

  // Holds the work of "Открыть шаблон" at `where`: "AttachRunning" (the probe), "StartNew", or
  // a command's name.
  void HoldAt(const std::string& where, Latch& latch) {
    word_->OnConnect([&latch, where](const std::string& call) {
      if (call == where) latch.Block();
    });
    word_->OnCommand([&latch, where](const WordCommand& command) {
      if (command.name == where) latch.Block();
    });
  }
  void ReleaseHooks() {
    word_->OnConnect({});
    word_->OnCommand({});
  }

  // After a close that aborted the word processor: no wait cursor is left and the window is
  // gone; the close button's way takes its closing sequence (lights out, then the close) first.
  void ExpectClosed(bool closingSequence) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (closingSequence) {
      EXPECT_TRUE(Form1().isVisible());
      EXPECT_TRUE(Timer("LightsOutTimer")->isActive());
      Fire(Timer("LightsOutTimer"));
      Fire(Timer("CloseTimer"));
    }
    EXPECT_FALSE(Form1().isVisible());
  }

  ScriptedWordProcessor* word_ = nullptr;
};

TEST_F(ExportActionsTest, ExportDialogOpensWithoutBlockingTheWindow) {
  Click(Summary().exportDialogButton());
  EXPECT_TRUE(Form3().isVisible());
  EXPECT_FALSE(Form3().isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(word_->Commands().empty());
}

TEST_F(ExportActionsTest, ExportButtonsHideTheDialogAndWalk) {
  struct Case {
    const char* name;
    QPushButton* button;
    std::size_t commands;
  };
  const Case cases[] = {{"application number", Form3().exportApplicationNumberButton(), 67},
                        {"results", Form3().exportResultsButton(), kResultsAndCover}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    word_->ClearCommands();
    Click(Summary().exportDialogButton());
    Click(c.button);
    EXPECT_FALSE(Form3().isVisible());
    EXPECT_EQ(word_->Commands().size(), c.commands);
    EXPECT_EQ(word_->WalksBegun(), word_->WalksEnded());
    EXPECT_TRUE(messenger_.shown.empty());
  }
}

// The dialog's fields are what the walk sends.
TEST_F(ExportActionsTest, WalksSendTheDialogTexts) {
  QLineEdit* application = Form3().applicationNumberEdit();
  application->selectAll();
  QTest::keyClicks(application, QStringLiteral("12"));
  QLineEdit* source = Form3().sourceNumberEdit();
  source->selectAll();
  QTest::keyClick(source, Qt::Key_Delete);
  DepotDetails details;
  details.Set(Detail::DepotName, "Гараж № 2");
  Sheet().SetDetails(details);
  Click(Form3().exportApplicationNumberButton());
  Click(Form3().exportResultsButton());
  const auto& commands = word_->Commands();
  ASSERT_EQ(commands.size(), 67u + kResultsAndCover);
  EXPECT_EQ(commands[3], (WordCommand{"Insert", "12"}));
  EXPECT_EQ(commands[67 + 2], (WordCommand{"EditFind", "ist"}));
  EXPECT_EQ(commands[67 + 3], (WordCommand{"Insert", " "}));
  // The depot's row of the cover goes with its results.
  EXPECT_EQ(commands[67 + 1213 + 6], (WordCommand{"EditFind", "kvgaraz"}));
  EXPECT_EQ(commands[67 + 1213 + 7], (WordCommand{"Insert", "Гараж № 2"}));
  // And the part's title names it.
  EXPECT_EQ(commands[67 + 1213 + 14], (WordCommand{"EditFind", "kvnazvanie"}));
  EXPECT_EQ(commands[67 + 1213 + 15], (WordCommand{"Insert", "«Гараж № 2»"}));
}

TEST_F(ExportActionsTest, FailuresReachTheErrorBoxAndLeaveTheWorksheet) {
  const auto before = AllTexts(Sheet());
  struct Case {
    const char* name;
    bool running;
    std::size_t failAt;
    const char* message;
  };
  const Case cases[] = {{"no word processor", false, 0, "not running"},
                        {"lost during the walk", true, 300, "connection lost"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messenger_.shown.clear();
    word_->ClearCommands();
    word_->SetRunning(c.running);
    word_->FailCommandAt(c.failAt, "connection lost");
    Click(Form3().exportResultsButton());
    ASSERT_EQ(messenger_.shown.size(), 1u);
    EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Error);
    EXPECT_NE(messenger_.shown[0].text.find(c.message), std::string::npos)
        << messenger_.shown[0].text;
    EXPECT_EQ(word_->Commands().size(), c.running ? c.failAt : 0u);
    EXPECT_EQ(VisibleProgress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(AllTexts(Sheet()), before);
}

// A lock an earlier run left on a document's views is lifted as the window starts, in the
// background: asked once, before any click, with nothing attached or sent meanwhile.
TEST_F(ExportActionsTest, TheWindowsStartLiftsTheLocksAnEarlierRunLeft) {
  EXPECT_EQ(word_->LeftLockLifts(), 1);
  EXPECT_EQ(word_->Attaches(), 0);
  EXPECT_TRUE(word_->Commands().empty());
}

TEST_F(ExportActionsTest, OpenTemplateOpensTheChosenTemplateRunningOrNot) {
  Sheet().SetText(field::TemplateChoice, "5");
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "running" : "not running");
    word_->ClearCommands();
    word_->SetRunning(running);
    Click(Summary().openTemplateButton());
    EXPECT_TRUE(messenger_.shown.empty());
    ASSERT_EQ(word_->Commands().size(), 4u);
    EXPECT_EQ(word_->Commands()[0], (WordCommand{"FileNew", "C:\\Karbex\\avto5.dot"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(word_->Starts(), 1);
}

// A walk past the delay shows its step count; a click made meanwhile does nothing, then or after.
TEST_F(ExportActionsTest, LongWalkShowsProgressAndTakesNoInput) {
  QWidget* open = Summary().openTemplateButton();
  PostClick(open);  // outside a walk the same click reaches the button
  ProcessEvents();
  ASSERT_EQ(word_->Commands().size(), 4u);
  word_->ClearCommands();

  Actions().SetProgressDelay(std::chrono::milliseconds(0));
  QString seenText;
  int seenMaximum = -1;
  word_->OnCommand([&](const WordCommand& command) {
    if (command == WordCommand{"EditFind", "a1"}) OnWindowThread([&] { PostClick(open); });
    if (command == WordCommand{"EditFind", "h0007"}) {
      OnWindowThread([&] {
        if (QProgressDialog* p = VisibleProgress()) {
          seenMaximum = p->maximum();
          if (auto* bar = p->findChild<QProgressBar*>()) seenText = bar->text();
        }
      });
    }
  });
  Click(Form3().exportResultsButton());

  // The cover's steps and the totals count too: the bar is full only once they are done.
  EXPECT_EQ(seenMaximum, 622);
  EXPECT_EQ(seenText.toStdString(), "604 из 622");
  EXPECT_EQ(VisibleProgress(), nullptr);
  EXPECT_EQ(word_->Commands().size(), kResultsAndCover);
  EXPECT_EQ(word_->Attaches(), 3);  // the probe and the opening of the first click, the walk
  EXPECT_TRUE(messenger_.shown.empty());
}

// Writer comes to the front at the start of a walk and may stop answering right there: the
// progress shows all the same, busy until the first step, and it and the main window (with its
// close button) stay above every other window until the walk ends.
TEST_F(ExportActionsTest, AWalkHeldBeforeItsFirstStepShowsItsProgressAboveWriter) {
  Actions().SetProgressDelay(std::chrono::milliseconds(0));
  const auto above = [](const QWindow* window) {
    return window != nullptr && window->flags().testFlag(Qt::WindowStaysOnTopHint);
  };
  Latch latch;
  HoldAt("AppShow", latch);
  bool busyAbove = false;
  bool mainAbove = false;
  WhileHeld held(latch, [&] {
    QProgressDialog* progress = VisibleProgress();
    if (progress == nullptr) return false;
    busyAbove = progress->maximum() == 0 && above(progress->windowHandle());
    mainAbove = above(Form1().windowHandle());
    return true;
  });
  Click(Form3().exportResultsButton());
  ReleaseHooks();

  EXPECT_TRUE(held.Done());
  EXPECT_TRUE(busyAbove);
  EXPECT_TRUE(mainAbove);
  EXPECT_FALSE(above(Form1().windowHandle()));
  EXPECT_EQ(word_->Commands().size(), kResultsAndCover);
}

// A walk shorter than the delay shows no dialog; a click queued meanwhile is dropped.
TEST_F(ExportActionsTest, ShortWalkShowsNoProgressAndDropsQueuedInput) {
  Actions().SetProgressDelay(std::chrono::minutes(1));
  bool progressSeen = false;
  word_->OnCommand([&](const WordCommand& command) {
    if (command.name != "EditFind") return;
    OnWindowThread([&] {
      progressSeen = progressSeen || VisibleProgress();
      if (command == WordCommand{"EditFind", "a1"}) PostClick(Summary().openTemplateButton());
    });
  });
  Click(Form3().exportResultsButton());
  EXPECT_FALSE(progressSeen);
  EXPECT_EQ(word_->Commands().size(), kResultsAndCover);
  EXPECT_EQ(word_->Attaches(), 1);
  EXPECT_TRUE(messenger_.shown.empty());
}

// The main window becomes active in the middle of a walk, and a click waits meanwhile: the walk
// sends the Worksheet as it stood at its start, the activation reaction (the compressed-gas
// density back to 0,8, the fuel computed again, an error box for an unreadable input) runs once
// after the walk, and the click is dropped.
TEST_F(ExportActionsTest, ActivationDuringAWalkWaitsForItsEnd) {
  using namespace field;
  const FieldId truckGas = GroupFuel(VehicleGroup::Truck, FuelKind::CompressedGas);
  struct Case {
    const char* name;
    const char* dieselQuantity;
    std::size_t boxesAfter;
  };
  const Case cases[] = {{"readable inputs", "0", 0}, {"unreadable fuel input", "abc", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::pair<FieldId, const char*> inputs[] = {
        {VehicleCount(VehicleGroup::Truck, CountFuel::CompressedGas), "100"},
        {FuelUnit(FuelKind::CompressedGas), "м.куб"},
        {FuelQuantity(FuelKind::CompressedGas), "1000"},
        {FuelDensity(FuelKind::CompressedGas), "1,2"},
        {FuelQuantity(FuelKind::Diesel), c.dieselQuantity}};
    for (const auto& [id, text] : inputs) {
      try {
        Sheet().SetText(id, text);
      } catch (const CalcError&) {
        // the unreadable one: its text stays
      }
    }
    const std::string sent = Sheet().Text(truckGas);
    ASSERT_FALSE(sent.empty());
    Click(Summary().exportDialogButton());
    ASSERT_TRUE(MakeActive(Form3()));
    const std::string countBefore = Bench().ActivationCount();
    messenger_.shown.clear();
    word_->ClearCommands();
    const int attachesBefore = word_->Attaches();

    bool activated = false;
    std::string densityDuring;
    std::string countDuring;
    std::size_t boxesDuring = 0;
    word_->OnCommand([&](const WordCommand& command) {
      if (command == WordCommand{"EditFind", "a1"}) {
        OnWindowThread([&] {
          PostClick(Summary().openTemplateButton());
          Form1().activateWindow();
        });
        activated = WaitFromWalk([&] { return QApplication::activeWindow() == &Form1(); });
      }
      if (command == WordCommand{"EditFind", "h0007"}) {
        OnWindowThread([&] {
          densityDuring = Sheet().Text(FuelDensity(FuelKind::CompressedGas));
          countDuring = Bench().ActivationCount();
          boxesDuring = messenger_.shown.size();
        });
      }
    });
    Click(Form3().exportResultsButton());
    word_->OnCommand({});

    EXPECT_TRUE(activated);
    EXPECT_EQ(densityDuring, "1,2");
    EXPECT_EQ(countDuring, countBefore);
    EXPECT_EQ(boxesDuring, 0u);

    const auto& commands = word_->Commands();
    ASSERT_EQ(commands.size(), kResultsAndCover);
    const auto entries = ResultsPlaceholders();
    int places = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].kind != SourceKind::Field || entries[i].field != truckGas) continue;
      ++places;
      EXPECT_EQ(commands[2 + 2 * i + 1], (WordCommand{"Insert", sent})) << entries[i].placeholder;
    }
    EXPECT_EQ(places, 7);

    EXPECT_EQ(Bench().ActivationCount(), std::to_string(std::stoi(countBefore) + 1));
    EXPECT_EQ(Sheet().Text(FuelDensity(FuelKind::CompressedGas)), "0,8");
    EXPECT_EQ(messenger_.shown.size(), c.boxesAfter);
    if (c.boxesAfter == 0) {
      EXPECT_NE(Sheet().Text(truckGas), sent);
    }
    EXPECT_EQ(word_->Attaches(), attachesBefore + 1);  // the click was dropped
  }
}

// Closing the main window during a walk aborts it; the window closes once the walk has ended,
// with no error box for the walk the user ended. The close button keeps its closing sequence.
TEST_F(ExportActionsTest, CloseDuringAWalkAbortsItAndClosesAfterIt) {
  QWidget* closeButton = Find("CloseButton");
  ASSERT_NE(closeButton, nullptr);
  struct Case {
    const char* name;
    std::function<void()> close;  // from the walk's thread
    bool closingSequence;
  };
  const Case cases[] = {
      {"the window", [&] { QCoreApplication::postEvent(&Form1(), new QCloseEvent); }, false},
      {"its native window",
       [&, window = Form1().windowHandle()] {
         QCoreApplication::postEvent(window, new QCloseEvent);
       },
       false},
      {"its close button", [&] { OnWindowThread([&] { PostClick(closeButton); }); }, true},
      {"its close button, clicked through the native window",
       [&] { OnWindowThread([&] { PostWindowClick(closeButton); }); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowMainWindow();
    word_->ClearCommands();
    const int abortsBefore = word_->Aborts();
    bool aborted = false;
    std::size_t closedAt = 0;
    word_->OnCommand([&](const WordCommand& command) {
      if (command != WordCommand{"EditFind", "a1"}) return;
      closedAt = word_->Commands().size();
      c.close();
      aborted = word_->WaitForAborts(abortsBefore + 1, std::chrono::seconds(5));
    });
    Click(Form3().exportResultsButton());
    word_->OnCommand({});

    EXPECT_TRUE(aborted);
    EXPECT_EQ(word_->Aborts(), abortsBefore + 1);
    EXPECT_EQ(word_->Commands().size(), closedAt);  // the command after the close failed
    EXPECT_EQ(word_->WalksBegun(), word_->WalksEnded());
    EXPECT_TRUE(messenger_.shown.empty());
    EXPECT_EQ(VisibleProgress(), nullptr);
    ExpectClosed(c.closingSequence);
  }
}

// The progress dialog takes the focus while it is up, but it is none of the program's forms:
// the main window coming back after it is no activation.
TEST_F(ExportActionsTest, ProgressDialogIsNoFormForTheActivation) {
  const std::string countBefore = Bench().ActivationCount();
  Actions().SetProgressDelay(std::chrono::milliseconds(0));
  bool progressActive = false;
  word_->OnCommand([&](const WordCommand& command) {
    if (command != WordCommand{"EditFind", "a1"}) return;
    OnWindowThread([&] {
      if (QProgressDialog* p = VisibleProgress()) p->activateWindow();
    });
    progressActive = WaitFromWalk(
        [&] { return VisibleProgress() && QApplication::activeWindow() == VisibleProgress(); });
  });
  Click(Form3().exportResultsButton());
  word_->OnCommand({});
  ASSERT_TRUE(progressActive);
  ASSERT_TRUE(MakeActive(Form1()));
  EXPECT_EQ(Bench().ActivationCount(), countBefore);
  EXPECT_EQ(word_->Commands().size(), kResultsAndCover);
}

// While the word processor keeps "Открыть шаблон" waiting, the window repaints and shows no box;
// the warning or the failure comes after, on the window's thread, the wait cursor gone.
TEST_F(ExportActionsTest, OpenTemplateWaitsWithTheWindowLive) {
  struct Case {
    const char* name;
    const char* holdAt;
    bool running;
    const char* startFailure;
    std::optional<ShownMessage> box;
    std::size_t commands;
  };
  const Case cases[] = {
      {"held in the probe, one running", "AttachRunning", true, nullptr, std::nullopt, 4},
      {"held in the start", "StartNew", false, nullptr, std::nullopt, 4},
      {"held in the template load", "FileNew", false, nullptr, std::nullopt, 4},
      {"held in the start, which fails", "StartNew", false, "cannot start",
       ShownMessage{MessageKind::Error, "cannot start."}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messenger_.shown.clear();
    word_->ClearCommands();
    word_->SetRunning(c.running);
    if (c.startFailure) word_->FailStart(c.startFailure);
    const QThread* boxThread = nullptr;
    if (c.box) messenger_.Answer([&] { boxThread = QThread::currentThread(); });

    Latch latch;
    HoldAt(c.holdAt, latch);
    PaintCounter painted(Form1());
    int paintsAsked = -1;
    std::size_t boxesDuring = 99;
    bool waitCursor = false;
    WhileHeld held(latch, [&] {
      if (paintsAsked < 0) {
        paintsAsked = painted.paints;
        Form1().update();
        return false;
      }
      boxesDuring = messenger_.shown.size();
      waitCursor = QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      return painted.paints > paintsAsked;
    });
    Click(Summary().openTemplateButton());
    ReleaseHooks();

    EXPECT_TRUE(held.Done());
    EXPECT_EQ(boxesDuring, 0u);
    EXPECT_TRUE(waitCursor);
    ASSERT_EQ(messenger_.shown.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(messenger_.shown[0].kind, c.box->kind);
      EXPECT_EQ(messenger_.shown[0].text, c.box->text);
      EXPECT_EQ(boxThread, qApp->thread());
    }
    EXPECT_EQ(word_->Commands().size(), c.commands);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    word_->FailStart(std::nullopt);
  }
}

// Closing the main window while "Открыть шаблон" waits aborts the wait and closes once it has
// ended, with no box; the close button keeps its closing sequence.
TEST_F(ExportActionsTest, CloseWhileOpeningATemplateAbortsAndCloses) {
  QWidget* closeButton = Find("CloseButton");
  ASSERT_NE(closeButton, nullptr);
  struct Case {
    const char* name;
    const char* holdAt;
    bool running;
    std::function<void()> close;
    bool closingSequence;
  };
  const Case cases[] = {{"the window, in the start", "StartNew", false,
                         [&] { QCoreApplication::postEvent(&Form1(), new QCloseEvent); }, false},
                        {"its close button, in the probe", "AttachRunning", true,
                         [&] { PostClick(closeButton); }, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowMainWindow();
    messenger_.shown.clear();
    word_->ClearCommands();
    word_->SetRunning(c.running);
    const int abortsBefore = word_->Aborts();

    Latch latch;
    HoldAt(c.holdAt, latch);
    bool closed = false;
    WhileHeld held(latch, [&] {
      if (!std::exchange(closed, true)) c.close();
      return word_->Aborts() > abortsBefore;
    });
    Click(Summary().openTemplateButton());
    ReleaseHooks();

    EXPECT_TRUE(held.Done());
    EXPECT_EQ(word_->Aborts(), abortsBefore + 1);
    EXPECT_TRUE(word_->Commands().empty());
    EXPECT_TRUE(messenger_.shown.empty());
    ExpectClosed(c.closingSequence);
  }
}

// The main window becomes active while "Открыть шаблон" waits: the reaction runs once, after.
TEST_F(ExportActionsTest, ActivationWhileOpeningATemplateRunsOnceAfter) {
  word_->SetRunning(false);
  Click(Summary().exportDialogButton());
  ASSERT_TRUE(MakeActive(Form3()));
  const std::string countBefore = Bench().ActivationCount();

  Latch latch;
  HoldAt("StartNew", latch);
  bool asked = false;
  std::string countDuring;
  WhileHeld held(latch, [&] {
    if (!std::exchange(asked, true)) Form1().activateWindow();
    countDuring = Bench().ActivationCount();
    return QApplication::activeWindow() == &Form1();
  });
  Click(Summary().openTemplateButton());
  ReleaseHooks();

  EXPECT_TRUE(held.Done());
  EXPECT_EQ(countDuring, countBefore);
  EXPECT_EQ(Bench().ActivationCount(), std::to_string(std::stoi(countBefore) + 1));
  EXPECT_EQ(word_->Commands().size(), 4u);
  EXPECT_TRUE(messenger_.shown.empty());
}

// As the user meets it: the summary page gets its boxes, and the export actions their buttons,
// only when the flow first shows it.
class ExportOnAPageShownLateTest : public WindowTest {
 protected:
  std::unique_ptr<WordProcessor> MakeProcessor() override {
    auto processor = std::make_unique<ScriptedWordProcessor>();
    word_ = processor.get();
    return processor;
  }
  ScriptedWordProcessor* word_ = nullptr;
};

TEST_F(ExportOnAPageShownLateTest, ExportButtonsWorkOnceTheSummaryIsFirstShown) {
  ShowMainWindow();
  EXPECT_EQ(Form1().findChild<ui::ExportActions*>(), nullptr);
  for (int i = 0; i < 3; ++i) Bench().Forward();
  ProcessEvents();
  ASSERT_EQ(Form1().pages()->currentIndex(), static_cast<int>(Page::Summary));
  auto* summary = static_cast<SummaryPage*>(Form1().pages()->currentWidget());
  ASSERT_NE(summary->exportDialogButton(), nullptr);
  ASSERT_NE(Form1().findChild<ui::ExportActions*>(), nullptr);
  summary->exportDialogButton()->click();
  ProcessEvents();
  EXPECT_TRUE(Form3().isVisible());
  Form3().exportApplicationNumberButton()->click();
  ProcessEvents();
  EXPECT_EQ(word_->Commands().size(), 67u);
  EXPECT_TRUE(messenger_.shown.empty());
}

}  // namespace
}  // namespace karbex::test
