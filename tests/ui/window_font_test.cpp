// The window on a machine without the Liberation fonts (CMake points fontconfig at a
// configuration with DejaVu only): the font shipped in the resources keeps the layout's metrics.
#include <QFontDatabase>
#include <QFontInfo>

#include "tests/ui/ui_test_fixture.h"
#include "ui/application.h"
#include "ui/title_page.h"

namespace karbex::test {
namespace {

using WindowFontTest = WindowTest;

TEST_F(WindowFontTest, ShippedFontKeepsTheLayoutWithoutInstalledLiberation) {
  // The restriction itself, or the test proves nothing.
  const QStringList families = QFontDatabase::families();
  ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans")))
      << families.join(", ").toStdString();
  ASSERT_FALSE(families.contains(QStringLiteral("Liberation Serif")));
  ASSERT_FALSE(families.contains(QStringLiteral("Liberation Mono")));

  EXPECT_TRUE(ui::LoadWindowFont());
  EXPECT_EQ(QFontInfo(ui::WindowFont()).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(Form1().font()).family(), QStringLiteral("Liberation Sans"));

  ShowMainWindow();
  EXPECT_TRUE(messenger_.shown.empty()) << messenger_.shown.front().text;
  EXPECT_TRUE(Form1().isVisible());
  EXPECT_EQ(Form1().titlePage()->fontProbe()->width(), ui::kFontProbeWidth);
}

}  // namespace
}  // namespace karbex::test
