// The enterprise dialog: opened from the title bar, its table and totals the command line's,
// the list edited, saved and asked about, and its report and workbook made by a child process.
// With KARBEX_SCREENSHOTS set to a folder, the dialog is grabbed there with 3 and 30 depots.
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <fstream>

#include "tests/support/private_folder.h"
#include "tests/ui/ui_test_fixture.h"
#include "ui/enterprise_chart.h"
#include "ui/title_bar.h"

namespace karbex::test {
namespace {

const QString kExamples = QStringLiteral(KARBEX_EXAMPLES_DIR "/enterprise/");

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class EnterpriseDialogTest : public WindowTest {
 protected:
  TForm5& Form5() { return program_->form5(); }
  void SetUp() override {
    WindowTest::SetUp();
    Form5().SetAsker([this](const QString& question, bool cancel) {
      questions_.push_back(question.toStdString());
      (void)cancel;
      if (answers_.empty()) return ui::Answer::Cancel;
      const ui::Answer a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
    Form5().SetChooser([this](EnterpriseDialog, const QString&) { return chosen_; });
  }
  bool WaitForReplays() {
    return QTest::qWaitFor([&] { return !Form5().replaying(); }, 30000);
  }
  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = program_->form5().depotTable()->item(row, column);
    return item != nullptr ? item->text() : QString();
  }
  // Copies of the example depot as sources "0101"…: an enterprise of `n` depots.
  std::vector<std::string> Depots(int n) {
    const std::string text = ReadText((kExamples + "garage-2.karbex").toStdString());
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      std::string t = text;
      const std::string number =
          QStringLiteral("%1").arg(101 + i, 4, 10, QLatin1Char('0')).toStdString();
      t.replace(t.find("\"0002\""), 6, "\"" + number + "\"");
      const std::string name = "\"Гараж в Медном\"";
      t.replace(t.find(name), name.size(), "\"Гараж № " + std::to_string(i + 1) + "\"");
      const std::string path = folder_.Str("depot-" + number + ".karbex");
      std::ofstream(path) << t;
      out.push_back(path);
    }
    return out;
  }
  void Grab(const QString& name) {
    if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty())
      Form5().grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
  }

  PrivateFolder folder_;
  std::vector<std::string> questions_;
  std::vector<ui::Answer> answers_;
  QStringList chosen_;
};

TEST_F(EnterpriseDialogTest, TheTitleBarButtonAndItsKeyOpenIt) {
  ShowMainWindow();
  QToolButton* button = Form1().titleBar()->enterpriseButton();
  EXPECT_EQ(button->toolTip(), "Предприятие (Ctrl+E)");
  EXPECT_LT(Form1().titleBar()->organisationLabel()->geometry().right(), button->x());
  EXPECT_LT(button->geometry().right(), Form1().titleBar()->detailsButton()->x());
  QTest::keyClick(&Form1(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form5()));
  EXPECT_EQ(Form5().windowTitle(), "Предприятие — Новое предприятие");
  Form1().close();
  EXPECT_FALSE(Form5().isVisible()) << "closes with the main window";
}

// Without a window manager there is no close box: the dialog's own button closes it, and the
// main window gets the focus back either way, so its keys work again.
TEST_F(EnterpriseDialogTest, ClosesWithItsOwnButtonAndGivesTheFocusBack) {
  ShowMainWindow();
  ASSERT_NE(Form5().closeButton(), nullptr);
  EXPECT_EQ(Form5().closeButton()->text(), "Закрыть");
  for (bool byButton : {true, false}) {
    QTest::keyClick(&Form1(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form5()));
    ASSERT_TRUE(MakeActive(Form5()));
    if (byButton)
      QTest::mouseClick(Form5().closeButton(), Qt::LeftButton);
    else
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Form5().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Form1(); }))
        << (byButton ? "after its button" : "after Escape");
  }
  EXPECT_TRUE(questions_.empty()) << "nothing was changed";
}

// The totals the dialog shows are those karbex-cli inventory and fee give for the same file.
TEST_F(EnterpriseDialogTest, TableAndTotalsAreTheCommandLines) {
  const QString file = kExamples + "enterprise.karbex-enterprise";
  Form5().ShowEnterprise();
  ASSERT_TRUE(Form5().OpenFrom(file));
  ASSERT_TRUE(WaitForReplays());
  QTableWidget* table = Form5().depotTable();
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(Cell(0, 1), "0001");
  EXPECT_EQ(Cell(1, 2), "Гараж в Медном");
  EXPECT_EQ(Cell(2, 3), "garage-3.karbex");
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Cell(row, 4), "рассчитано");
  EXPECT_FALSE(Form5().noteLabel()->isVisibleTo(&Form5())) << "the same enterprise name";
  Grab(QStringLiteral("TForm5-3-depots"));

  QProcess inventory;
  inventory.start(QStringLiteral(KARBEX_CLI_PATH), {"inventory", "--decimal-separator", ",", file});
  ASSERT_TRUE(inventory.waitForFinished(30000));
  ASSERT_EQ(inventory.exitCode(), 0);
  int compared = 0;
  for (const QByteArray& line : inventory.readAllStandardOutput().split('\n')) {
    QList<QByteArray> fields = line.trimmed().split(';');
    for (QByteArray& f : fields) {
      f = f.mid(f.startsWith('=') ? 2 : 1);
      if (!f.isEmpty()) f.chop(1);
    }
    if (fields.size() != 5 || fields[0] != "Итого") continue;
    for (int row = 0; row < Form5().totalsTable()->rowCount(); ++row) {
      if (Form5().totalsTable()->item(row, 0)->text().toUtf8() != fields[1]) continue;
      EXPECT_EQ(Form5().totalsTable()->item(row, 2)->text().toUtf8(), fields[3])
          << fields[1].data();
      EXPECT_EQ(Form5().totalsTable()->item(row, 3)->text().toUtf8(), fields[4])
          << fields[1].data();
      ++compared;
    }
  }
  EXPECT_EQ(compared, 12);

  QProcess fee;
  fee.start(QStringLiteral(KARBEX_CLI_PATH), {"fee", "--decimal-separator", ",", file});
  ASSERT_TRUE(fee.waitForFinished(30000));
  const QString feeText = QString::fromUtf8(fee.readAllStandardOutput());
  const QString total = Form5().totalsTable()->item(12, 4)->text();
  EXPECT_TRUE(feeText.contains(QStringLiteral("Всего по предприятию: %1 руб.").arg(total)))
      << total.toStdString() << "\n"
      << feeText.toStdString();
  EXPECT_TRUE(Form5().paymentLabel()->text().startsWith(QStringLiteral("Плата за 2026 год")))
      << Form5().paymentLabel()->text().toStdString();
  EXPECT_TRUE(Form5().paymentLabel()->text().contains(QStringLiteral("Ставки: ")));

  // The chart stacks the same tonnes; its log axis is one tick away.
  const auto* chart = Form5().chart();
  EXPECT_NEAR(chart->Total(10),
              Form5().totalsTable()->item(10, 3)->text().replace(',', '.').toDouble(), 0.001);
  Form5().logarithmicBox()->setChecked(true);
  EXPECT_TRUE(chart->logarithmic());
  if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty()) {
    Form5().findChild<QTabWidget*>("EnterpriseTabs")->setCurrentIndex(2);
    Grab(QStringLiteral("TForm5-chart-log"));
    Form5().findChild<QTabWidget*>("EnterpriseTabs")->setCurrentIndex(1);
    Grab(QStringLiteral("TForm5-totals"));
  }
}

TEST_F(EnterpriseDialogTest, DepotsAreAddedRemovedMovedAndSavedRelative) {
  Form5().ShowEnterprise();
  const std::vector<std::string> depots = Depots(3);
  Form5().AddDepots({QString::fromStdString(depots[0]), QString::fromStdString(depots[1]),
                     QString::fromStdString(depots[2])});
  EXPECT_TRUE(Form5().progressBar()->isVisibleTo(&Form5()) || !Form5().replaying());
  ASSERT_TRUE(WaitForReplays());
  EXPECT_FALSE(Form5().progressBar()->isVisibleTo(&Form5()));
  EXPECT_TRUE(Form5().modified());
  EXPECT_TRUE(Form5().windowTitle().endsWith('*'));
  Form5().depotTable()->selectRow(2);
  Form5().MoveSelected(-1);
  EXPECT_EQ(Cell(1, 1), "0103");
  EXPECT_EQ(Cell(1, 0), "2");
  EXPECT_EQ(Cell(2, 1), "0102");
  Form5().depotTable()->clearSelection();
  Form5().depotTable()->selectRow(0);
  Form5().RemoveSelected();
  ASSERT_EQ(Form5().depotTable()->rowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(0, 1), "0103");
  EXPECT_EQ(Form5().totalsTable()->item(12, 1)->text(), "Всего по предприятию (2 из 2 депо)");

  const QString saved = QString::fromStdString(folder_.Str("ent.karbex-enterprise"));
  chosen_ = {QString::fromStdString(folder_.Str("ent"))};  // the suffix is added
  Form5().SaveAs();
  EXPECT_EQ(Form5().currentFile(), saved);
  EXPECT_FALSE(Form5().modified());
  EXPECT_EQ(Form5().windowTitle(), "Предприятие — ent.karbex-enterprise");
  const std::string text = ReadText(saved.toStdString());
  EXPECT_NE(text.find("\"depot-0103.karbex\",\n    \"depot-0102.karbex\""), std::string::npos)
      << text;

  // Never over one of its own depots.
  const std::string depotText = ReadText(depots[1]);
  EXPECT_FALSE(Form5().SaveTo(QString::fromStdString(depots[1])));
  EXPECT_EQ(messenger_.LastText().rfind("Не удалось сохранить файл «" + depots[1] + "»: ", 0), 0u)
      << messenger_.LastText();
  EXPECT_EQ(ReadText(depots[1]), depotText);

  // Saved again from another dialog: the same list.
  ASSERT_TRUE(Form5().OpenFrom(saved));
  ASSERT_TRUE(WaitForReplays());
  EXPECT_EQ(Cell(0, 1), "0103");
  EXPECT_FALSE(Form5().modified());
}

TEST_F(EnterpriseDialogTest, ClosingWithChangesAsksAsTheMainWindowDoes) {
  const QString saved = QString::fromStdString(folder_.Str("ask.karbex-enterprise"));
  ASSERT_TRUE(Form5().SaveTo(saved));
  Form5().ShowEnterprise();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form5()));
  QTest::keyClicks(Form5().nameEdit(), QStringLiteral("OOO Novoe"));
  ProcessEvents();
  EXPECT_TRUE(Form5().windowTitle().endsWith('*'));

  answers_ = {ui::Answer::Cancel};
  QTest::keyClick(&Form5(), Qt::Key_Escape);  // as the close box
  EXPECT_TRUE(Form5().isVisible());
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], "Сохранить изменения в «ask.karbex-enterprise»?");

  answers_ = {ui::Answer::Yes};
  Form5().close();
  EXPECT_FALSE(Form5().isVisible());
  EXPECT_NE(ReadText(saved.toStdString()).find("\"EnterpriseName\": \"OOO Novoe\""),
            std::string::npos);

  // Нет closes and forgets the change; the file keeps what it had.
  Form5().ShowEnterprise();
  Form5().yearBox()->setValue(2027);
  answers_ = {ui::Answer::No};
  Form5().close();
  EXPECT_FALSE(Form5().isVisible());
  EXPECT_EQ(ReadText(saved.toStdString()).find("2027"), std::string::npos);
  EXPECT_EQ(questions_.size(), 3u);
  Form5().ShowEnterprise();
  EXPECT_NE(Form5().yearBox()->value(), 2027) << "the file's state is back";
  EXPECT_FALSE(Form5().modified());

  // The main window's close asks once for the enterprise too.
  Form5().yearBox()->setValue(2028);
  ShowMainWindow();
  answers_ = {ui::Answer::No};
  Form1().StartClosing();
  EXPECT_EQ(questions_.size(), 4u);
  EXPECT_EQ(questions_.back(), "Сохранить изменения в «ask.karbex-enterprise»?");
}

TEST_F(EnterpriseDialogTest, ABrokenDepotIsNamedAndTheRestCounts) {
  const std::vector<std::string> depots = Depots(2);
  const std::string broken = folder_.Str("broken.karbex");
  std::ofstream(broken) << "{\"Colour\": \"1\"}";
  const std::string enterprise = folder_.Str("broken.karbex-enterprise");
  std::ofstream(enterprise)
      << R"({"Format": "karbex-enterprise", "Version": 1, "EnterpriseName": "ООО «Другое»", "Depots": [")"
      << depots[0] << R"(", "missing.karbex", "broken.karbex", ")" << depots[0] << R"(", ")"
      << depots[1] << "\"]}";
  ASSERT_TRUE(Form5().OpenFrom(QString::fromStdString(enterprise)));
  ASSERT_TRUE(WaitForReplays());
  EXPECT_EQ(Cell(0, 4), "рассчитано");
  EXPECT_FALSE(Cell(1, 4).isEmpty());
  EXPECT_NE(Cell(1, 4), "рассчитано");
  EXPECT_TRUE(Cell(2, 4).contains("неизвестный ключ")) << Cell(2, 4).toStdString();
  EXPECT_EQ(Cell(3, 4), "тот же файл депо, что в строке 1");
  EXPECT_EQ(Cell(4, 4), "рассчитано");
  EXPECT_EQ(Form5().totalsTable()->item(12, 1)->text(), "Всего по предприятию (2 из 5 депо)");
  // The depots' own name differs from the enterprise's: said once, above the table.
  EXPECT_TRUE(Form5().noteLabel()->isVisibleTo(&Form5()));

  // A file that is no enterprise leaves the dialog as it was.
  const std::string bad = folder_.Str("bad.karbex-enterprise");
  std::ofstream(bad) << "{\"Format\": \"karbex-depot\"}";
  EXPECT_FALSE(Form5().OpenFrom(QString::fromStdString(bad)));
  EXPECT_EQ(messenger_.LastText(),
            "Не удалось открыть файл «" + bad +
                "»: Format: \"karbex-enterprise\" — это не файл предприятия.");
  EXPECT_EQ(Form5().depotTable()->rowCount(), 5);
}

// "Отчёт…" and "Инвентаризация…" hand the enterprise to karbex-cli in a child process: a
// stand-in here records what it was given.
TEST_F(EnterpriseDialogTest, ReportAndWorkbookRunAsAChildOnePerFiveDepots) {
  const std::string log = folder_.Str("calls.txt");
  const std::string fake = folder_.Str("karbex-cli");
  // Writes what karbex-cli would: --out, or with --by-five its -1 and -2.
  std::ofstream(fake)
      << "#!/bin/sh\n"
         "echo \"$*\" >> '" +
             log +
             "'\n"
             "five=; while [ \"$1\" != --out ]; do [ \"$1\" = --by-five ] && five=1; shift; done\n"
             "if [ -n \"$five\" ]; then for k in 1 2; do echo done > \"${2%.*}-$k.${2##*.}\"; "
             "done\n"
             "else echo done > \"$2\"; fi\n";
  QFile::setPermissions(QString::fromStdString(fake),
                        QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
  Form5().SetCliProgram(QString::fromStdString(fake));
  QStringList opened;
  Form5().SetDocumentOpener([&](const QString& path) { opened << path; });
  QStringList depots;
  for (const std::string& d : Depots(7)) depots << QString::fromStdString(d);
  Form5().AddDepots(depots);
  ASSERT_TRUE(WaitForReplays());

  chosen_ = {QString::fromStdString(folder_.Str("report.odt"))};
  answers_ = {ui::Answer::Yes, ui::Answer::Yes};  // one per five; then open them
  bool ok = false;
  QObject::connect(&Form5(), &TForm5::childFinished, [&](bool result) { ok = result; });
  Form5().MakeReport();
  EXPECT_TRUE(Form5().childRunning());
  EXPECT_EQ(questions_.at(0),
            "В предприятии 7 депо, а самый большой шаблон рассчитан на 5 "
            "гаражей. Составить по отчёту на каждые пять депо?");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form5().childRunning(); }, 30000));
  EXPECT_TRUE(ok);
  EXPECT_EQ(opened, QStringList({QString::fromStdString(folder_.Str("report-1.odt")),
                                 QString::fromStdString(folder_.Str("report-2.odt"))}));
  // One child: the reports share one LibreOffice.
  const std::string calls = ReadText(log);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 1) << calls;
  EXPECT_EQ(calls.rfind("export --decimal-separator , --by-five ", 0), 0u) << calls;
  EXPECT_NE(calls.find(" --out " + folder_.Str("report.odt")), std::string::npos) << calls;

  chosen_ = {QString::fromStdString(folder_.Str("book"))};
  Form5().MakeInventory();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form5().childRunning(); }, 30000));
  EXPECT_EQ(messenger_.LastText(), "Инвентаризация сохранена: «" + folder_.Str("book.xlsx") + "».");

  // A child that fails: its own message is shown.
  std::ofstream(fake)
      << "#!/bin/sh\necho 'karbex-cli export: ошибка: LibreOffice не отвечает.' >&2\nexit 1\n";
  chosen_ = {QString::fromStdString(folder_.Str("again.odt"))};
  answers_ = {ui::Answer::Yes};
  Form5().MakeReport();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form5().childRunning(); }, 30000));
  EXPECT_FALSE(ok);
  EXPECT_EQ(messenger_.LastText(), "karbex-cli export: ошибка: LibreOffice не отвечает.");
}

TEST_F(EnterpriseDialogTest, AnEnterpriseFileAtStartOpensHereAndADepotOpensInTheWindow) {
  const std::vector<std::string> depots = Depots(2);
  const std::string enterprise = folder_.Str("start.karbex-enterprise");
  std::ofstream(enterprise) << R"({"Format": "karbex-enterprise", "Version": 1, "Depots": [")"
                            << depots[0] << R"(", ")" << depots[1] << "\"]}";
  program_->OpenAtStart(QString::fromStdString(enterprise));
  ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form5().isVisible(); }));
  ASSERT_TRUE(WaitForReplays());
  EXPECT_EQ(Form5().currentFile().toStdString(), enterprise);
  EXPECT_EQ(Cell(1, 2), "Гараж № 2");

  // Enter on a row ("Открыть в окне"), a detail changed there and saved: the row follows.
  Form5().depotTable()->selectRow(1);
  Form5().depotTable()->setFocus();
  QTest::keyClick(Form5().depotTable(), Qt::Key_Return);
  EXPECT_EQ(program_->depotActions().currentFile().toStdString(), depots[1]);
  DepotDetails details = Sheet().Details();
  details.Set(Detail::DepotName, "Гараж на Полевой");
  Sheet().SetDetails(details);
  ASSERT_TRUE(program_->depotActions().SaveTo(QString::fromStdString(depots[1])));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(1, 2) == "Гараж на Полевой"; }));
  EXPECT_EQ(Cell(0, 2), "Гараж № 1");
}

TEST_F(EnterpriseDialogTest, ThirtyDepotsFillTheTable) {
  QStringList depots;
  for (const std::string& d : Depots(30)) depots << QString::fromStdString(d);
  Form5().ShowEnterprise();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form5()));
  Form5().nameEdit()->setText(QStringLiteral("ООО «Автотранспортное предприятие „Северное“»"));
  Form5().AddDepots(depots);
  ASSERT_TRUE(WaitForReplays());
  EXPECT_EQ(Form5().depotTable()->rowCount(), 30);
  EXPECT_EQ(Cell(29, 1), "0130");
  EXPECT_EQ(Form5().totalsTable()->item(12, 1)->text(), "Всего по предприятию (30 из 30 депо)");
  Grab(QStringLiteral("TForm5-30-depots"));
  if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty()) {
    Form5().findChild<QTabWidget*>("EnterpriseTabs")->setCurrentIndex(2);
    Grab(QStringLiteral("TForm5-30-chart"));
  }
}

}  // namespace
}  // namespace karbex::test
