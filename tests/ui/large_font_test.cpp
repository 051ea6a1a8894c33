// Text 1.5 times larger than the layout was made for, in a window that is not scaled with it
// (a desktop that enlarges only the fonts): the large-font message, then the end.
#include "tests/ui/ui_test_fixture.h"
#include "ui/title_page.h"

namespace {

// Before main() builds the QApplication, which reads them. With scaling on, 144 dots per inch
// would scale the whole window by 1.5 and the text would fit.
const bool kLargeFontDpi =
    qputenv("QT_FONT_DPI", "144") && qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

}  // namespace

namespace karbex::test {
namespace {

constexpr char kLargeFontsMessage[] =
    "Karbex 2004 не может работать при использовании крупных шрифтов. В окне настройки "
    "параметров экрана выберите \"Мелкий шрифт\".";

using LargeFontTest = WindowTest;

TEST_F(LargeFontTest, ShowsTheMessageAndClosesTheWindow) {
  ASSERT_TRUE(kLargeFontDpi);
  Form1().show();
  ProcessEvents();
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Info);
  EXPECT_EQ(messenger_.shown[0].text, kLargeFontsMessage);
  EXPECT_FALSE(Form1().isVisible());
  EXPECT_FALSE(Timer("AutoAdvanceTimer")->isActive());
}

TEST_F(LargeFontTest, ActivationDuringItsOwnMessageDoesNotStartAgain) {
  // The user goes to the methods dialog and back while the message is up.
  messenger_.Answer([this] {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&Form2(), &activate);
    QApplication::sendEvent(&Form1(), &activate);
  });
  Form1().show();
  ProcessEvents();
  EXPECT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(Form1().titlePage()->activationCount()->text(), "1");
}

TEST_F(LargeFontTest, GoesOnWhenTheTextFitsAgainAfterTheMessage) {
  // The user switches to small fonts while the message is up.
  messenger_.Answer([this] {
    QFont font = Form1().titlePage()->fontProbe()->font();
    font.setPointSizeF(font.pointSizeF() * 96.0 / 144.0);
    Form1().titlePage()->fontProbe()->setFont(font);
  });
  Form1().show();
  ProcessEvents();
  EXPECT_EQ(messenger_.shown.size(), 1u);
  EXPECT_TRUE(Form1().isVisible());
  EXPECT_TRUE(Timer("AutoAdvanceTimer")->isActive());
}

}  // namespace
}  // namespace karbex::test
