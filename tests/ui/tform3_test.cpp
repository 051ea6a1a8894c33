// The export dialog from the keyboard: Enter on a focused button presses it, as Space does;
// Enter in a number field presses none.
#include <QPushButton>
#include <QSignalSpy>

#include "tests/ui/ui_test_fixture.h"

namespace karbex::test {
namespace {

using TForm3Test = WindowTest;

TEST_F(TForm3Test, EnterPressesTheFocusedButtonOnly) {
  Form3().show();
  ASSERT_TRUE(MakeActive(Form3()));
  QSignalSpy numberClicks(Form3().exportApplicationNumberButton(), &QPushButton::clicked);
  QSignalSpy resultsClicks(Form3().exportResultsButton(), &QPushButton::clicked);
  const struct {
    QWidget* focus;
    Qt::Key key;
    int numberClicked;
    int resultsClicked;
  } rows[] = {
      {Form3().exportResultsButton(), Qt::Key_Return, 0, 1},
      {Form3().exportApplicationNumberButton(), Qt::Key_Enter, 1, 1},
      {Form3().sourceNumberEdit(), Qt::Key_Return, 1, 1},
      {Form3().applicationNumberEdit(), Qt::Key_Enter, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.focus->objectName().toStdString());
    row.focus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), row.key);
    ProcessEvents();
    EXPECT_EQ(numberClicks.count(), row.numberClicked);
    EXPECT_EQ(resultsClicks.count(), row.resultsClicked);
  }
}

}  // namespace
}  // namespace karbex::test
