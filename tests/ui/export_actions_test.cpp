// The export box and the export dialog with a recording word processor in place of the real one.
#include "ui/export_actions.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

#include "export/recording_session.h"
#include "tests/ui/ui_test_fixture.h"
#include "ui/pages/pages.h"

namespace karbex::test {
namespace {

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

// A click that waits in the event queue, as one made while the program is busy.
void PostClick(QWidget* target) {
  const QPointF at = QRectF(target->rect()).center();
  const QPointF global = target->mapToGlobal(at);
  QCoreApplication::postEvent(
      target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier));
  QCoreApplication::postEvent(
      target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                              Qt::NoModifier));
}

class ExportActionsTest : public WindowTest {
 protected:
  std::unique_ptr<WordProcessor> MakeProcessor() override {
    auto processor = std::make_unique<RecordingProcessor>();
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

  RecordingProcessor* word_ = nullptr;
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
                        {"results", Form3().exportResultsButton(), 1213}};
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
  Click(Form3().exportApplicationNumberButton());
  Click(Form3().exportResultsButton());
  const auto& commands = word_->Commands();
  ASSERT_EQ(commands.size(), 67u + 1213u);
  EXPECT_EQ(commands[3], (WordCommand{"Insert", "12"}));
  EXPECT_EQ(commands[67 + 2], (WordCommand{"EditFind", "ist"}));
  EXPECT_EQ(commands[67 + 3], (WordCommand{"Insert", " "}));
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

TEST_F(ExportActionsTest, OpenTemplateWarnsOrOpensTheChosenTemplate) {
  Click(Summary().openTemplateButton());
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Warning);
  EXPECT_TRUE(word_->Commands().empty());

  messenger_.shown.clear();
  word_->SetRunning(false);
  Sheet().SetText(field::TemplateChoice, "5");
  Click(Summary().openTemplateButton());
  EXPECT_TRUE(messenger_.shown.empty());
  ASSERT_EQ(word_->Commands().size(), 4u);
  EXPECT_EQ(word_->Commands()[0], (WordCommand{"FileNew", "C:\\Karbex\\avto5.dot"}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A walk past the delay shows its step count; a click made meanwhile does nothing, then or after.
TEST_F(ExportActionsTest, LongWalkShowsProgressAndTakesNoInput) {
  QWidget* open = Summary().openTemplateButton();
  PostClick(open);  // outside a walk the same click reaches the button
  ProcessEvents();
  ASSERT_EQ(messenger_.shown.size(), 1u);
  messenger_.shown.clear();

  Actions().SetProgressDelay(std::chrono::milliseconds(0));
  QString seenText;
  int seenMaximum = -1;
  word_->OnCommand([&](const WordCommand& command) {
    if (command == WordCommand{"EditFind", "a1"}) PostClick(open);
    if (command == WordCommand{"EditFind", "h0007"}) {
      if (QProgressDialog* p = VisibleProgress()) {
        seenMaximum = p->maximum();
        if (auto* bar = p->findChild<QProgressBar*>()) seenText = bar->text();
      }
    }
  });
  Click(Form3().exportResultsButton());

  EXPECT_EQ(seenMaximum, 605);
  EXPECT_EQ(seenText.toStdString(), "604 из 605");
  EXPECT_EQ(VisibleProgress(), nullptr);
  EXPECT_EQ(word_->Commands().size(), 1213u);
  EXPECT_EQ(word_->Attaches(), 2);  // the probe of the first click, then the walk
  EXPECT_TRUE(messenger_.shown.empty());
}

// A short walk shows no dialog and handles no events; a click queued meanwhile is dropped.
TEST_F(ExportActionsTest, ShortWalkShowsNoProgressAndDropsQueuedInput) {
  bool progressSeen = false;
  word_->OnCommand([&](const WordCommand& command) {
    progressSeen = progressSeen || VisibleProgress();
    if (command == WordCommand{"EditFind", "a1"}) PostClick(Summary().openTemplateButton());
  });
  Click(Form3().exportResultsButton());
  EXPECT_FALSE(progressSeen);
  EXPECT_EQ(word_->Commands().size(), 1213u);
  EXPECT_EQ(word_->Attaches(), 1);
  EXPECT_TRUE(messenger_.shown.empty());
}

}  // namespace
}  // namespace karbex::test
