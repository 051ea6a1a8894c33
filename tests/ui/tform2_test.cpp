// The methods dialog: its eight lines where the layout puts them, whole, on a fixed frame.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QWindow>

#include "tests/ui/ui_test_fixture.h"
#include "ui/title_bar.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

using MethodsDialogTest = WindowTest;

TEST_F(MethodsDialogTest, FixedNonModalFrame) {
  EXPECT_EQ(Form2().windowTitle(), "Методики расчёта");
  EXPECT_EQ(Form2().size(), QSize(614, 213));
  EXPECT_EQ(Form2().minimumSize(), Form2().maximumSize());
  EXPECT_FALSE(Form2().isModal());
  const Qt::WindowFlags flags = Form2().windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

// A transient dialog is kept above the main window by the window manager; every dialog is a
// window of its own instead, and still closes with the main window.
TEST_F(MethodsDialogTest, EveryDialogIsAWindowOfItsOwnThatClosesWithTheMainWindow) {
  ShowMainWindow();
  Form2().ShowMethods();
  Form3().show();
  Form4().ShowDetails();
  for (QDialog* dialog : {static_cast<QDialog*>(&Form2()), static_cast<QDialog*>(&Form3()),
                          static_cast<QDialog*>(&Form4())}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(dialog->windowType(), Qt::Window);
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), nullptr);
  }
  Form1().close();
  EXPECT_FALSE(Form2().isVisible());
  EXPECT_FALSE(Form3().isVisible());
  EXPECT_FALSE(Form4().isVisible());
}

// The methods and details dialogs close with a button of their own (no window manager, no close
// box) and with Escape; either way the main window has the focus again, so its keys work.
TEST_F(MethodsDialogTest, MethodsAndDetailsCloseWithTheirOwnButtonAndGiveTheFocusBack) {
  ShowMainWindow();
  struct Row {
    QDialog* dialog;
    QPushButton* close;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Row& row : {Row{&Form2(), Form2().closeButton(), Qt::Key_F1, Qt::NoModifier},
                         Row{&Form4(), Form4().closeButton(), Qt::Key_I, Qt::ControlModifier}}) {
    SCOPED_TRACE(row.dialog->objectName().toStdString());
    ASSERT_NE(row.close, nullptr);
    EXPECT_EQ(row.close->text(), QStringLiteral("Закрыть"));
    EXPECT_FALSE(row.close->autoDefault()) << "Enter in a field would close the dialog";
    for (bool byButton : {true, false}) {
      QTest::keyClick(&Form1(), row.key, row.modifiers);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(row.dialog));
      ASSERT_TRUE(MakeActive(*row.dialog));
      const QRect button(row.close->mapTo(row.dialog, QPoint()), row.close->size());
      EXPECT_TRUE(row.dialog->rect().contains(button));
      EXPECT_GE(row.close->width(), row.close->sizeHint().width());
      if (byButton)
        QTest::mouseClick(row.close, Qt::LeftButton);
      else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      EXPECT_FALSE(row.dialog->isVisible());
      EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Form1(); }))
          << (byButton ? "after its button" : "after Escape");
    }
  }
}

// Opened from the main window, the methods dialog leaves the stage boxes' buttons free on every
// page: none of Дальше and Возврат lies under it.
TEST_F(MethodsDialogTest, OpenedFromTheWindowItCoversNoStageButton) {
  ShowMainWindow();
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "12");
  Bench().Confirm(Stage::Counts);
  Bench().Confirm(Stage::DrivingTime);
  Sheet().SetText(field::FuelUnit(FuelKind::PetrolUnleaded), "т");
  Sheet().SetText(field::FuelQuantity(FuelKind::PetrolUnleaded), "96");
  Bench().Confirm(Stage::Fuel);
  ProcessEvents();
  int seen = 0;
  for (int page = 1; page < Form1().pages()->count(); ++page) {
    Form1().pages()->setCurrentIndex(page);
    ProcessEvents();
    Form2().hide();
    Form1().titleBar()->methodsButton()->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form2()));
    for (auto* button : Form1().pages()->currentWidget()->findChildren<QAbstractButton*>()) {
      const QString name = button->objectName();
      if (!button->isVisible() ||
          !(name.startsWith("Confirm") || name.startsWith("Reopen") || name == "ReturnToSummary"))
        continue;
      ++seen;
      const QRect onDesktop(button->mapToGlobal(QPoint()), button->size());
      EXPECT_FALSE(Form2().frameGeometry().intersects(onDesktop))
          << name.toStdString() << " on page " << page;
    }
  }
  EXPECT_GE(seen, 4);
}

TEST_F(MethodsDialogTest, EightLinesAtTheirTopsFitTheDialog) {
  const int tops[] = {24, 41, 59, 76, 94, 131, 149, 166};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    auto* line = Form2().findChild<QLabel*>(QStringLiteral("MethodsLine%1").arg(i + 1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pos(), QPoint(8, tops[i]));
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()));
    EXPECT_LE(line->geometry().right(), Form2().width() - 1) << "line runs out of the dialog";
    if (i > 0) {
      auto* above = Form2().findChild<QLabel*>(QStringLiteral("MethodsLine%1").arg(i));
      EXPECT_LE(above->geometry().bottom(), line->y()) << "lines overlap";
    }
  }
  auto* first = Form2().findChild<QLabel*>(QStringLiteral("MethodsLine1"));
  // The dialog keeps the Cyrillic letters of "СО", "СmHm" and the final "С".
  EXPECT_TRUE(first->text().contains(QStringLiteral("\u0421\u041e, ")));
  EXPECT_TRUE(first->text().contains(QStringLiteral("\u0421mHm")));
  EXPECT_TRUE(first->text().endsWith(QStringLiteral("\u0421, ")));
}

TEST_F(MethodsDialogTest, OpensCentredOnTheScreen) {
  Form2().move(0, 0);
  Form2().ShowMethods();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form2()));
  const QPoint centre = Form2().screen()->availableGeometry().center();
  EXPECT_LE((Form2().geometry().center() - centre).manhattanLength(), 1);
}

}  // namespace
}  // namespace karbex::test
