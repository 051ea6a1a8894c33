// The enterprise dialog's "Отчёт…" and "Инвентаризация…" through the real karbex-cli and a real
// LibreOffice: the report of the example enterprise holds each depot in its part and the
// enterprise's name; the workbook is written. With KARBEX_SCREENSHOTS set to a folder, a PDF of
// the report and the workbook are left there to look at.
#include <QFile>
#include <fstream>

#include "tests/support/private_folder.h"
#include "tests/ui/ui_test_fixture.h"

namespace karbex::test {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class EnterpriseReportTest : public WindowTest {
 protected:
  TForm5& Form5() { return program_->form5(); }
  // Runs `make` with `out` chosen and waits for its child; true when it wrote everything.
  bool Make(void (TForm5::*make)(), const std::string& out) {
    Form5().SetChooser([out](EnterpriseDialog, const QString&) {
      return QStringList{QString::fromStdString(out)};
    });
    bool ok = false;
    const auto connection =
        QObject::connect(&Form5(), &TForm5::childFinished, [&](bool result) { ok = result; });
    (Form5().*make)();
    const bool ended = QTest::qWaitFor([&] { return !Form5().childRunning(); }, 180000);
    QObject::disconnect(connection);
    return ended && ok;
  }
  PrivateFolder folder_;
};

TEST_F(EnterpriseReportTest, TheReportAndTheWorkbookOfTheExampleEnterprise) {
  Form5().SetCliProgram(QStringLiteral(KARBEX_CLI_PATH));
  Form5().SetAsker([](const QString&, bool) { return ui::Answer::No; });  // not opened in Writer
  ASSERT_TRUE(Form5().OpenFrom(
      QStringLiteral(KARBEX_EXAMPLES_DIR "/enterprise/enterprise.karbex-enterprise")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form5().replaying(); }));
  // A name the dialog's own fields give, to be found in the report.
  Form5().nameEdit()->setText(QStringLiteral("ООО «Северное-2»"));

  const std::string report = folder_.Str("report.fodt");
  ASSERT_TRUE(Make(&TForm5::MakeReport, report)) << messenger_.LastText();
  const std::string text = ReadText(report);
  EXPECT_NE(text.find("ООО «Северное-2»"), std::string::npos);
  for (const char* source : {"0001", "0002", "0003"})
    EXPECT_NE(text.find(std::string("Источник выброса № ") + source), std::string::npos) << source;

  const std::string book = folder_.Str("inventory.xlsx");
  ASSERT_TRUE(Make(&TForm5::MakeInventory, book)) << messenger_.LastText();
  EXPECT_EQ(ReadText(book).rfind("PK", 0), 0u) << "a zip package";

  if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty()) {
    ASSERT_TRUE(Make(&TForm5::MakeReport,
                     (QString::fromLocal8Bit(dir) + "/TForm5-report.pdf").toStdString()));
    ASSERT_TRUE(Make(&TForm5::MakeInventory,
                     (QString::fromLocal8Bit(dir) + "/TForm5-inventory.ods").toStdString()));
  }
}

}  // namespace
}  // namespace karbex::test
