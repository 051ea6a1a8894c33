// The methods dialog: its eight lines where the layout puts them, whole, on a fixed frame.
#include <QLabel>
#include <QWindow>

#include "tests/ui/ui_test_fixture.h"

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

// A transient dialog is kept above the main window by the window manager; both dialogs are
// windows of their own instead, and still close with the main window.
TEST_F(MethodsDialogTest, BothDialogsAreWindowsOfTheirOwnThatCloseWithTheMainWindow) {
  ShowMainWindow();
  Form2().ShowMethods();
  Form3().show();
  for (QDialog* dialog : {static_cast<QDialog*>(&Form2()), static_cast<QDialog*>(&Form3())}) {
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
