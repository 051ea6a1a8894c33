// The window tests run on the offscreen platform with the program's own application set-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "tests/ui/ui_test_fixture.h"
#include "ui/application.h"

namespace karbex::test {

QPalette& DesktopPalette() {
  static QPalette palette;
  return palette;
}

}  // namespace karbex::test

int main(int argc, char** argv) {
  // A platform given (a scaled offscreen screen, or a real X server for the desktop-theme
  // test) is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KARBEX_TEST_FONTCONFIG_FILE
  qputenv("FONTCONFIG_FILE", KARBEX_TEST_FONTCONFIG_FILE);
#endif
  // The program's settings (last folder, recent files) go to a folder of this run only.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::test::DesktopPalette() = QApplication::palette();
  karbex::ui::ConfigureApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
