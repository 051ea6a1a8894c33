// The main window driven as the user drives it: start-up, timers, navigation, detail jumps,
// the activation reaction, the Enter rule, the title bar and the closing sequence.
#include <QAbstractButton>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QToolButton>

#include "tests/support/summary_row_of_code.h"
#include "tests/ui/ui_test_fixture.h"
#include "ui/application.h"
#include "ui/title_bar.h"
#include "ui/title_page.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

class TForm1Test : public WindowTest {
 protected:
  ui::TitleBar& Bar() { return *Form1().titleBar(); }
  ui::TitlePage& Title() { return *Form1().titlePage(); }
  int PageIndex() { return Form1().pages()->currentIndex(); }
  QString PageLabel() { return Bar().pageNumberLabel()->text(); }

  void ExpectNavigation(int page, const char* label, bool back, bool forward) {
    EXPECT_EQ(PageIndex(), page);
    EXPECT_EQ(PageLabel().toStdString(), label);
    EXPECT_EQ(Bar().backButton()->isEnabled(), back);
    EXPECT_EQ(Bar().forwardButton()->isEnabled(), forward);
  }
  void ExpectNavigationVisible(bool visible) {
    for (QWidget* w :
         {static_cast<QWidget*>(Bar().backButton()), static_cast<QWidget*>(Bar().forwardButton()),
          static_cast<QWidget*>(Bar().pageNumberLabel()),
          static_cast<QWidget*>(Bar().pageWord())}) {
      SCOPED_TRACE(w->objectName().toStdString());
      EXPECT_EQ(w->isVisible(), visible);
    }
  }
  void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessEvents();
  }
};

TEST_F(TForm1Test, StartsHiddenOnTheDarkTitlePage) {
  EXPECT_EQ(Form1().windowTitle(), "Karbex 2004");
  EXPECT_TRUE(Form1().windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Form1().size(), QSize(702, 505));
  EXPECT_FALSE(Form2().isVisible());
  EXPECT_FALSE(Form3().isVisible());
  ShowMainWindow();
  ExpectNavigation(0, "1", false, true);
  EXPECT_FALSE(Title().titlePicture()->isVisible());
  EXPECT_FALSE(Title().lightOffButton()->isVisible());
  EXPECT_FALSE(Title().lightOnButton()->isVisible());
  EXPECT_FALSE(Title().contactLine()->isVisible());
  EXPECT_TRUE(Title().versionLabel()->isVisible());
  EXPECT_TRUE(Title().emailButton()->isVisible());
  EXPECT_TRUE(Title().webButton()->isVisible());
  EXPECT_FALSE(Title().titlePicture()->pixmap().isNull()) << "title picture did not decode";
  EXPECT_TRUE(messenger_.shown.empty());
}

TEST_F(TForm1Test, PagesComeAfterTheFirstPaintAndTheirCellsWhenFirstShown) {
  EXPECT_FALSE(Form1().pagesBuilt());
  EXPECT_EQ(Form1().pages()->count(), 1);
  ShowMainWindow();
  ASSERT_TRUE(Form1().pagesBuilt());
  EXPECT_EQ(Form1().pages()->count(), 11);
  EXPECT_EQ(PageIndex(), 0);
  EXPECT_EQ(Find<QLineEdit>("FuelDensity[CompressedGas]"), nullptr);
  Bench().Forward();
  Bench().Forward();
  ProcessEvents();
  EXPECT_EQ(PageIndex(), 2);
  // The first activation set the density before the fuel page had its cells.
  auto* density = Find<QLineEdit>("FuelDensity[CompressedGas]");
  ASSERT_NE(density, nullptr);
  EXPECT_EQ(density->text(), "0,8");
}

TEST_F(TForm1Test, NavigatingBeforeThePagesExistBuildsThem) {
  Bench().Forward();
  EXPECT_TRUE(Form1().pagesBuilt());
  EXPECT_EQ(PageIndex(), 1);
  EXPECT_EQ(Form1().pages()->currentWidget(), Form1().pageSet().counts);
}

TEST_F(TForm1Test, TimersHaveTheirIntervalsAndOnlyTheRevealRunsAtStart) {
  const struct {
    const char* name;
    int interval;
    bool active;
  } rows[] = {{"TitleRevealTimer", 500, true},
              {"AutoAdvanceTimer", 10000, false},
              {"LightsOutTimer", 1000, false},
              {"CloseTimer", 1000, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QTimer* timer = Timer(row.name);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), row.interval);
    EXPECT_EQ(timer->isActive(), row.active);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer) << "a coarse timer may fire 5 % early";
  }
}

// The closing steps never come early: a timer of the default kind fired after 0.96 s.
TEST_F(TForm1Test, ClosingStepsComeNoEarlierThanTheirSecond) {
  ShowMainWindow();
  QElapsedTimer clock;
  clock.start();  // before the click that starts the timer
  Click(Bar().closeButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Timer("CloseTimer")->isActive(); }, 3000));
  EXPECT_GE(clock.elapsed(), 1000);
}

TEST_F(TForm1Test, RevealTimerShowsPictureSwitchAndContactOnce) {
  ShowMainWindow();
  Fire(Timer("TitleRevealTimer"));
  EXPECT_FALSE(Timer("TitleRevealTimer")->isActive());
  EXPECT_TRUE(Title().titlePicture()->isVisible());
  EXPECT_TRUE(Title().lightOffButton()->isVisible());
  EXPECT_FALSE(Title().lightOnButton()->isVisible());
  EXPECT_TRUE(Title().contactLine()->isVisible());
}

TEST_F(TForm1Test, LightSwitchTogglesThePicture) {
  ShowMainWindow();
  Fire(Timer("TitleRevealTimer"));
  Click(Title().lightOffButton());
  EXPECT_FALSE(Title().titlePicture()->isVisible());
  EXPECT_FALSE(Title().lightOffButton()->isVisible());
  EXPECT_TRUE(Title().lightOnButton()->isVisible());
  Click(Title().lightOnButton());
  EXPECT_TRUE(Title().titlePicture()->isVisible());
  EXPECT_TRUE(Title().lightOffButton()->isVisible());
  EXPECT_FALSE(Title().lightOnButton()->isVisible());
}

class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }
};

TEST_F(TForm1Test, MailAndWebButtonsAskTheShellToOpenTheirAddresses) {
  UrlRecorder shell;
  for (const char* scheme : {"mailto", "http", "https"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &shell, "Open");
  ShowMainWindow();
  Click(Title().emailButton());
  Click(Title().webButton());
  for (const char* scheme : {"mailto", "http", "https"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  ASSERT_EQ(shell.opened.size(), 2);
  EXPECT_EQ(shell.opened[0], QUrl(QStringLiteral("mailto:") + ui::kMakerEmail));
  EXPECT_TRUE(Title().emailButton()->text().endsWith(QString::fromUtf8(ui::kMakerEmail)));
  EXPECT_EQ(shell.opened[1], QUrl(QString::fromUtf8(ui::kMakerWebUrl)));
  EXPECT_EQ(shell.opened[1].host(), QStringLiteral("www.eco.test"));
}

TEST_F(TForm1Test, FirstActivationCountsArmsAutoAdvanceAndFillsTheFuel) {
  ShowMainWindow();
  EXPECT_EQ(Title().activationCount()->text(), "1");
  EXPECT_TRUE(Timer("AutoAdvanceTimer")->isActive());
  EXPECT_EQ(Sheet().Text(field::FuelDensity(FuelKind::CompressedGas)), "0,8");
  EXPECT_EQ(Sheet().Text(field::DepotFuelTonnes(FuelKind::CompressedGas)), "0");
  EXPECT_TRUE(messenger_.shown.empty());

  Fire(Timer("AutoAdvanceTimer"));
  EXPECT_FALSE(Timer("AutoAdvanceTimer")->isActive());
  ExpectNavigation(1, "2", true, true);
}

TEST_F(TForm1Test, ForwardBeforeTheAutoAdvanceStopsItAndBackStaysPut) {
  ShowMainWindow();
  Click(Bar().forwardButton());
  ExpectNavigation(1, "2", true, true);
  EXPECT_FALSE(Timer("AutoAdvanceTimer")->isActive());
  Click(Bar().backButton());
  ExpectNavigation(0, "1", false, true);
  EXPECT_FALSE(Timer("AutoAdvanceTimer")->isActive());
}

TEST_F(TForm1Test, ForwardAndBackWalkPagesOneToFour) {
  ShowMainWindow();
  const struct {
    const char* step;
    int page;
    const char* label;
    bool back, forward;
  } rows[] = {{"forward", 1, "2", true, true},  {"forward", 2, "3", true, true},
              {"forward", 3, "4", true, false}, {"back", 2, "3", true, true},
              {"back", 1, "2", true, true},     {"back", 0, "1", false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.step) + " to page " + row.label);
    Click(std::string(row.step) == "forward" ? Bar().forwardButton() : Bar().backButton());
    ExpectNavigation(row.page, row.label, row.back, row.forward);
  }
}

TEST_F(TForm1Test, DetailJumpHidesNavigationAndReturnRestoresTheSummary) {
  ShowMainWindow();
  const struct {
    const char* code;
    Page page;
  } rows[] = {{"133", Page::HeavyMetals}, {"184", Page::SheetPb},  {"301", Page::SheetNOx},
              {"328", Page::SheetSoot},   {"330", Page::SheetSO2}, {"337", Page::SheetCO},
              {"2754", Page::SheetCmHm}};
  for (int i = 0; i < 3; ++i) Bench().Forward();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    Bench().DetailJump(*SummaryRowOfCode(row.code));
    ProcessEvents();
    EXPECT_EQ(PageIndex(), static_cast<int>(row.page));
    ExpectNavigationVisible(false);

    auto* back = Form1().pages()->currentWidget()->findChild<QAbstractButton*>(
        QStringLiteral("ReturnToSummary"));
    Click(back);
    ExpectNavigation(3, "4", true, false);
    ExpectNavigationVisible(true);
  }
}

TEST_F(TForm1Test, ReturningFromTheMethodsDialogPutsBackTheDensity) {
  ShowMainWindow();
  const FieldId density = field::FuelDensity(FuelKind::CompressedGas);
  const FieldId quantity = field::FuelQuantity(FuelKind::CompressedGas);
  Sheet().SetText(field::FuelUnit(FuelKind::CompressedGas), kFuelUnits[2]);  // litres
  Sheet().SetText(quantity, "1000000");
  Sheet().SetText(density, "1,2");
  const std::string atDensity12 = Sheet().Text(field::DepotFuelTonnes(FuelKind::CompressedGas));

  Click(Bar().methodsButton());
  ASSERT_TRUE(MakeActive(Form2()));
  ASSERT_TRUE(MakeActive(Form1()));

  EXPECT_EQ(Title().activationCount()->text(), "2");
  EXPECT_EQ(Sheet().Text(density), "0,8");
  EXPECT_NE(Sheet().Text(field::DepotFuelTonnes(FuelKind::CompressedGas)), atDensity12)
      << "fuel not recomputed";
  EXPECT_TRUE(messenger_.shown.empty());
}

// Only a change of the program's active form is an activation: a dialog of the program, not a
// message box or another application.
TEST_F(TForm1Test, ActivationRunsOnlyWhenComingBackFromADialog) {
  ShowMainWindow();
  const FieldId density = field::FuelDensity(FuelKind::CompressedGas);
  QMessageBox box(&Form1());
  box.setModal(true);
  const struct {
    const char* from;
    QWidget* window;  // nullptr: another application
    bool runs;
  } rows[] = {{"methods dialog", &Form2(), true},
              {"export dialog", &Form3(), true},
              {"message box", &box, false},
              {"another application", nullptr, false}};
  int count = 1;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.from);
    Sheet().SetText(density, "1,2");
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    QApplication::sendEvent(&Form1(), &deactivate);
    if (row.window) QApplication::sendEvent(row.window, &activate);
    QApplication::sendEvent(&Form1(), &activate);
    if (row.runs) ++count;
    EXPECT_EQ(Title().activationCount()->text().toInt(), count);
    EXPECT_EQ(Sheet().Text(density), row.runs ? "0,8" : "1,2");
  }
}

TEST_F(TForm1Test, ErrorOfTheActivationReachesTheErrorBoxAndTheWindowGoesOn) {
  ShowMainWindow();
  Sheet().SetText(field::FuelDensity(FuelKind::CompressedGas), "1,2");
  EXPECT_ANY_THROW(Sheet().SetText(field::FuelQuantity(FuelKind::CompressedGas), "x"));

  Click(Bar().methodsButton());
  ASSERT_TRUE(MakeActive(Form2()));
  ASSERT_TRUE(MakeActive(Form1()));

  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Error);
  EXPECT_EQ(messenger_.shown[0].text.back(), '.');
  EXPECT_EQ(Title().activationCount()->text(), "2");
  EXPECT_TRUE(Form1().isVisible());
}

TEST_F(TForm1Test, EnterMovesTheFocusAsTabDoes) {
  ShowMainWindow();
  Bench().Forward();
  ProcessEvents();
  auto* first = Find<QLineEdit>("VehicleCount[Truck][Petrol]");
  ASSERT_NE(first, nullptr);

  first->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QWidget* byTab = QApplication::focusWidget();
  ASSERT_NE(byTab, first);

  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
    first->setFocus();
    QTest::keyClick(first, key);
    EXPECT_EQ(QApplication::focusWidget(), byTab);
  }
}

TEST_F(TForm1Test, EnterInAnotherWindowIsLeftAlone) {
  ShowMainWindow();
  Form3().show();
  ASSERT_TRUE(MakeActive(Form3()));
  QLineEdit* edit = Form3().applicationNumberEdit();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(TForm1Test, MethodsButtonShowsTheDialogWithoutModality) {
  ShowMainWindow();
  Click(Bar().methodsButton());
  ASSERT_TRUE(Form2().isVisible());
  EXPECT_FALSE(Form2().isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  ASSERT_TRUE(MakeActive(Form1()));
  Click(Bar().methodsButton());
  EXPECT_EQ(QApplication::activeWindow(), &Form2()) << "second click must bring it forward";

  Form2().close();
  EXPECT_FALSE(Form2().isVisible());
  Click(Bar().methodsButton());
  EXPECT_TRUE(Form2().isVisible());
}

TEST_F(TForm1Test, PressOnTheBandOrTheOrganisationDragsTheWindow) {
  ShowMainWindow();
  for (QWidget* handle :
       {static_cast<QWidget*>(Bar().band()), static_cast<QWidget*>(Bar().organisationLabel())}) {
    SCOPED_TRACE(handle->objectName().toStdString());
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      const QPoint start = Form1().pos();
      const QPoint grip(10, 5);
      QTest::mousePress(handle, button, {}, grip);
      QTest::mouseMove(handle, grip + QPoint(40, 25));
      QTest::mouseRelease(handle, button, {}, grip + QPoint(40, 25));
      ProcessEvents();
      EXPECT_EQ(Form1().pos(), start + QPoint(40, 25));
    }
  }
}

// After a release nothing follows the mouse, whichever button dragged; a second button pressed
// during a drag neither ends it nor starts another.
TEST_F(TForm1Test, DragEndsAtTheReleaseOfItsButton) {
  ShowMainWindow();
  QWidget* band = Bar().band();
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(static_cast<int>(button));
    const QPoint start = Form1().pos();
    const QPoint grip = band->mapToGlobal(QPoint(10, 5));
    // The pointer's place on the screen, where the band is now (the window moves under it).
    const auto at = [&](QPoint offset) { return band->mapFromGlobal(grip + offset); };
    const Qt::MouseButton other = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
    QTest::mousePress(band, button, {}, at({0, 0}));
    QTest::mouseMove(band, at({30, 10}));
    QTest::mousePress(band, other, {}, at({30, 10}));
    QTest::mouseRelease(band, other, {}, at({30, 10}));
    QTest::mouseMove(band, at({40, 20}));
    EXPECT_EQ(Form1().pos(), start + QPoint(40, 20)) << "the other button ended the drag";
    QTest::mouseRelease(band, button, {}, at({40, 20}));
    QTest::mouseMove(band, at({90, 60}));
    ProcessEvents();
    EXPECT_EQ(Form1().pos(), start + QPoint(40, 20)) << "the window still follows the mouse";
  }
}

// The keys do what the title bar's buttons do, only where a click could, and the hints name them.
TEST_F(TForm1Test, ShortcutsActAsTheTitleBarButtons) {
  ShowMainWindow();
  const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Form1(), key, modifiers);
    ProcessEvents();
  };
  press(Qt::Key_Left, Qt::AltModifier);  // back is disabled on the title page
  ExpectNavigation(0, "1", false, true);
  press(Qt::Key_Right, Qt::AltModifier);
  ExpectNavigation(1, "2", true, true);
  EXPECT_FALSE(Timer("AutoAdvanceTimer")->isActive());
  for (int i = 0; i < 3; ++i) press(Qt::Key_Right, Qt::AltModifier);
  ExpectNavigation(3, "4", true, false);
  press(Qt::Key_Left, Qt::AltModifier);
  ExpectNavigation(2, "3", true, true);

  Bench().ReturnToSummary();
  Bench().DetailJump(0);  // navigation hidden
  ProcessEvents();
  const int detail = PageIndex();
  press(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(PageIndex(), detail);

  press(Qt::Key_F1);
  EXPECT_TRUE(Form2().isVisible());

  const struct {
    QToolButton* button;
    const char* key;
  } hints[] = {{Bar().backButton(), "Alt+←"},
               {Bar().forwardButton(), "Alt+→"},
               {Bar().methodsButton(), "F1"},
               {Bar().saveButton(), "Ctrl+S"},
               {Bar().openButton(), "Ctrl+O"}};
  for (const auto& hint : hints)
    EXPECT_TRUE(hint.button->toolTip().contains(QString::fromUtf8(hint.key)))
        << hint.button->toolTip().toStdString();
}

TEST_F(TForm1Test, MinimiseButtonMinimisesTheWindow) {
  ShowMainWindow();
  Click(Bar().minimiseButton());
  EXPECT_TRUE(Form1().isMinimized());
}

struct CloseTrigger {
  const char* name;
  QAbstractButton* (*button)(TForm1&);
  friend void PrintTo(const CloseTrigger& trigger, std::ostream* os) { *os << trigger.name; }
};

class ClosingSequenceTest : public TForm1Test,
                            public ::testing::WithParamInterface<CloseTrigger> {};

TEST_P(ClosingSequenceTest, LightsUpDarkensThenCloses) {
  ShowMainWindow();
  for (int i = 0; i < 3; ++i) Bench().Forward();
  Click(Bar().methodsButton());
  ASSERT_TRUE(MakeActive(Form1()));

  // Выход sits in the export box, hidden until the summary is confirmed; its click is the point.
  GetParam().button(Form1())->click();
  ProcessEvents();
  EXPECT_EQ(PageIndex(), 0);
  EXPECT_TRUE(Title().titlePicture()->isVisible());
  EXPECT_TRUE(Title().lightOffButton()->isVisible());
  EXPECT_FALSE(Title().lightOnButton()->isVisible());
  EXPECT_TRUE(Timer("LightsOutTimer")->isActive());

  Fire(Timer("LightsOutTimer"));
  EXPECT_FALSE(Timer("LightsOutTimer")->isActive());
  EXPECT_FALSE(Title().titlePicture()->isVisible());
  EXPECT_TRUE(Title().lightOnButton()->isVisible());
  EXPECT_FALSE(Title().lightOffButton()->isVisible());
  EXPECT_TRUE(Timer("CloseTimer")->isActive());
  EXPECT_TRUE(Form1().isVisible());

  Fire(Timer("CloseTimer"));
  ProcessEvents();
  EXPECT_FALSE(Timer("CloseTimer")->isActive());
  EXPECT_FALSE(Form1().isVisible());
  EXPECT_FALSE(Form2().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Triggers, ClosingSequenceTest,
                         ::testing::Values(CloseTrigger{"CloseButton",
                                                        [](TForm1& f) -> QAbstractButton* {
                                                          return f.titleBar()->closeButton();
                                                        }},
                                           CloseTrigger{"ExitButton",
                                                        [](TForm1& f) -> QAbstractButton* {
                                                          return f.pageSet().summary->exitButton();
                                                        }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TForm1Test, ClosingSequenceKeepsTheTitlePageWhileItRuns) {
  ShowMainWindow();
  Bench().Forward();
  Click(Bar().closeButton());
  Click(Bar().forwardButton());
  EXPECT_EQ(PageIndex(), 0);
}

// Text that runs past its place in the fixed layout is cut off or covers its neighbour.
TEST_F(TForm1Test, TextsFitTheirPlaces) {
  ShowMainWindow();
  Fire(Timer("TitleRevealTimer"));
  const int organisationRight = Bar().organisationLabel()->geometry().right();
  EXPECT_LT(organisationRight, Bar().backButton()->x());
  EXPECT_LT(Bar().pageNumberLabel()->geometry().right(), Bar().pageWord()->x());
  EXPECT_LT(Bar().pageWord()->geometry().right(), Bar().forwardButton()->x());
  EXPECT_LT(Title().contactLine()->geometry().right(), Title().emailButton()->x());
  EXPECT_LE(Title().versionLabel()->geometry().right(), Title().width());
  for (QPushButton* link : {Title().emailButton(), Title().webButton()}) {
    SCOPED_TRACE(link->objectName().toStdString());
    EXPECT_LE(link->fontMetrics().horizontalAdvance(link->text()), link->width() - 4);
  }
  EXPECT_EQ(Title().fontProbe()->width(), ui::kFontProbeWidth);
}

// Each running program takes the next free slot, and its window stands that many steps from
// the centre; the slot of a program that died is free again.
TEST_F(TForm1Test, ASecondProgramsWindowOpensBesideTheFirst) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    // Left by a program that was killed: its process is gone.
    QFile stale(folder.filePath("karbex-window-1.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("2147483000\nkarbex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  EXPECT_EQ(ui::TakeWindowSlot(folder.path()), 0);
  EXPECT_EQ(ui::TakeWindowSlot(folder.path()), 1);
  EXPECT_EQ(ui::TakeWindowSlot(folder.path()), 2);

  const QPoint centred = Form1().pos();
  ui::MoveToSlot(Form1(), 0);
  EXPECT_EQ(Form1().pos(), centred);
  ui::MoveToSlot(Form1(), 2);
  EXPECT_EQ(Form1().pos(), centred + QPoint(64, 64));
}

}  // namespace
}  // namespace karbex::test

#include "tform1_test.moc"
