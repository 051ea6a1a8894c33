// The window tests run on the offscreen platform with the program's own application set-up.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/application.h"

int main(int argc, char** argv) {
  // An offscreen platform given with options (a screen configuration) is kept.
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KARBEX_TEST_FONTCONFIG_FILE
  qputenv("FONTCONFIG_FILE", KARBEX_TEST_FONTCONFIG_FILE);
#endif
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::ui::ConfigureApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
