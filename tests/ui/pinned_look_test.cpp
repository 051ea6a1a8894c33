// One look whatever the desktop's theme. Run by CMake offscreen and again on Xvfb under a dark
// GTK theme (the platform theme gtk3 with Adwaita:dark, KARBEX_TEST_DARK_DESKTOP=1): the style
// is Fusion with the program's light palette in every window, message box and file dialog.
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "tests/ui/ui_test_fixture.h"
#include "ui/application.h"

namespace karbex::test {
namespace {

// Mean lightness of a widget as drawn.
int Lightness(QWidget& w) {
  const QImage image = w.grab().toImage();
  long long sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += image.pixelColor(x, y).lightness();
  return static_cast<int>(sum / (static_cast<long long>(image.width()) * image.height()));
}

class PinnedLookTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (qEnvironmentVariableIntValue("KARBEX_TEST_DARK_DESKTOP") == 1) {
      // The theme itself, or the test proves nothing.
      ASSERT_LT(DesktopPalette().color(QPalette::Window).lightness(), 100)
          << "the desktop's theme is not dark";
    }
  }

  static void ExpectPinned(const QPalette& palette, const char* what) {
    const QPalette pinned = ui::WindowPalette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                     QPalette::ButtonText, QPalette::Base, QPalette::Text})
      EXPECT_EQ(palette.color(QPalette::Active, role), pinned.color(QPalette::Active, role))
          << what << ", role " << role;
  }
};

TEST_F(PinnedLookTest, FusionWithTheProgramsLightPalette) {
  EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
  ExpectPinned(QApplication::palette(), "application");
  EXPECT_GT(ui::WindowPalette().color(QPalette::Window).lightness(), 200);
  EXPECT_LT(ui::WindowPalette().color(QPalette::WindowText).lightness(), 60);
  EXPECT_GT(ui::WindowPalette().color(QPalette::Base).lightness(), 240);
}

// The controls the desktop's theme used to turn dark: buttons, drop-downs and radio buttons of
// the pages and of every dialog.
TEST_F(PinnedLookTest, ControlsOfEveryWindowKeepTheLightButtonsAndFields) {
  // Shown and polished, with its pages built now; neither its activation nor its first paint
  // matters to the look, and waiting for them would make a slow run fail.
  Form1().show();
  Form1().pageSet();
  ProcessEvents();
  int seen = 0;
  for (QWidget* window : {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(&Form2()),
                          static_cast<QWidget*>(&Form3()), static_cast<QWidget*>(&Form4())}) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      auto* button = qobject_cast<QPushButton*>(w);
      if (!(button && !button->isFlat()) && !qobject_cast<QComboBox*>(w)) continue;
      ++seen;
      const std::string name = w->objectName().toStdString();
      EXPECT_GT(w->palette().color(QPalette::Button).lightness(), 150) << name;
      EXPECT_LT(w->palette().color(QPalette::ButtonText).lightness(), 100) << name;
      EXPECT_GT(Lightness(*w), 150) << name;
    }
  }
  EXPECT_GT(seen, 10);
}

TEST_F(PinnedLookTest, MessageBoxAndFileDialogAreLight) {
  watchdog_.SetEnabled(false);  // the box is modal, and meant
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Karbex 2004"),
                  QStringLiteral("Не удалось открыть файл."), QMessageBox::Ok, &Form1());
  box.show();
  ProcessEvents();
  ExpectPinned(box.palette(), "message box");
  EXPECT_GT(Lightness(box), 180);
  box.hide();

  // The program's own file dialog, not the desktop's.
  QFileDialog dialog(&Form1(), QStringLiteral("Открыть исходные данные"));
  dialog.show();
  ProcessEvents();
  EXPECT_NE(dialog.findChild<QListView*>(), nullptr) << "a native dialog";
  ExpectPinned(dialog.palette(), "file dialog");
  EXPECT_GT(Lightness(dialog), 180);
  dialog.hide();
}

}  // namespace
}  // namespace karbex::test
