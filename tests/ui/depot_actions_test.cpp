// "Сохранить" and "Открыть" as the user meets them: the title bar's buttons and keys, the file
// dialog (replaced here by a chooser that names the file), a depot saved by one window and
// opened by another, files that cannot be used, and a file given on the command line.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include "tests/support/summary_row_of_code.h"
#include "tests/ui/ui_test_fixture.h"
#include "ui/depot_actions.h"
#include "ui/qt_messenger.h"
#include "ui/tform4.h"
#include "ui/title_bar.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

struct Asked {
  ui::DepotDialog dialog;
  QString folder;
  QStringList recent;
};

class DepotActionsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    UseChooser(*program_, asked_, [this] { return answer_; });
    program_->depotActions().SetAsker([this](const QString& question, bool cancel) {
      questions_.push_back({question.toStdString(), cancel});
      return replies_.empty() ? ui::Answer::Yes : replies_[questions_.size() - 1];
    });
  }

  static void UseChooser(ui::Program& program, std::vector<Asked>& asked,
                         std::function<QString()> answer) {
    program.depotActions().SetChooser(
        [&asked, answer](ui::DepotDialog dialog, const QString& folder, const QStringList& recent) {
          asked.push_back({dialog, folder, recent});
          return answer();
        });
  }
  std::string Title() { return Form1().windowTitle().toStdString(); }
  QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  void Write(const char* name, const QByteArray& text) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&Form1(), key, modifiers);
    ProcessEvents();
  }
  // The depot the user has typed: counts, driving time and fuel through to the summary.
  void TypeDepot() {
    Bench().Forward();
    Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "12");
    Sheet().SetText(field::VehicleCount(VehicleGroup::Bus, CountFuel::Diesel), "9");
    Bench().Confirm(Stage::Counts);
    Sheet().SetText(field::TransportKindChoice, "Rural");
    Bench().Confirm(Stage::DrivingTime);
    Sheet().SetText(field::FuelUnit(FuelKind::PetrolUnleaded), "т");
    Sheet().SetText(field::FuelQuantity(FuelKind::PetrolUnleaded), "96");
    Sheet().SetText(field::FuelUnit(FuelKind::Diesel), "т");
    Sheet().SetText(field::FuelQuantity(FuelKind::Diesel), "310");
    Sheet().SetText(field::GroupFuel(VehicleGroup::Truck, FuelKind::PetrolUnleaded), "1,5");
    Bench().Confirm(Stage::Fuel);
    Sheet().SetText(field::TemplateChoice, "3");
    ProcessEvents();
  }

  QTemporaryDir dir_;
  std::vector<Asked> asked_;
  QString answer_;
  struct Question {
    std::string text;
    bool cancel;
  };
  std::vector<Question> questions_;
  std::vector<ui::Answer> replies_;  // by question; Да to all when empty
};

TEST_F(DepotActionsTest, TitleBarButtonsSitBetweenTheOrganisationAndBack) {
  ui::TitleBar& bar = *Form1().titleBar();
  const struct {
    QToolButton* button;
    const char* hint;
  } rows[] = {
      {bar.saveButton(), "Сохранить исходные данные (Ctrl+S; под другим именем: Ctrl+Shift+S)"},
      {bar.openButton(), "Открыть исходные данные (Ctrl+O)"}};
  int left = bar.organisationLabel()->geometry().right();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hint);
    EXPECT_EQ(row.button->size(), QSize(22, 20));
    EXPECT_EQ(row.button->toolTip().toStdString(), row.hint);
    EXPECT_FALSE(row.button->icon().isNull());
    EXPECT_GT(row.button->x(), left);
    left = row.button->geometry().right();
  }
  EXPECT_LT(left, bar.backButton()->x());
}

// Every cell, every box and the export box of `want` in `got`, and `got`'s widgets showing
// them.
void ExpectSameWindow(ui::Program& got, ui::Program& want) {
  for (FieldId id = 0; id < field::kCount; ++id)
    EXPECT_EQ(got.workbench().Sheet().Text(id), want.workbench().Sheet().Text(id)) << FieldName(id);
  for (Stage stage : kAllStages) EXPECT_EQ(got.workbench().Box(stage), want.workbench().Box(stage));
  EXPECT_EQ(got.workbench().ExportBoxVisible(), want.workbench().ExportBoxVisible());
  for (QWidget* window : {static_cast<QWidget*>(&got.form1()), static_cast<QWidget*>(&got.form3())})
    for (auto* edit : window->findChildren<QLineEdit*>()) {
      const std::string name = edit->objectName().toStdString();
      if (const auto id = FindField(name)) {
        EXPECT_EQ(edit->text().toStdString(), got.workbench().Sheet().Text(*id)) << name;
      }
    }
}

// The pages get their cells when first shown, the dialogs are built when first opened: a
// file opened before that is on them when they open, and typing on them still goes to the
// Worksheet.
TEST_F(DepotActionsTest, PagesAndDialogsFirstShownAfterAnOpenShowTheFileAndTakeTyping) {
  ShowMainWindow();
  ASSERT_EQ(Form1().findChild<QWidget*>(QStringLiteral("SheetBox[CO]")), nullptr)
      << "the sheets were built before they were shown";
  for (const char* box : {"CountsBox", "SummaryBox", "HeavyMetalsBox"})
    ASSERT_EQ(Form1().findChild<QWidget*>(QString::fromLatin1(box)), nullptr) << box;
  ASSERT_TRUE(program_->depotActions().OpenFrom(
      QStringLiteral(KARBEX_EXAMPLES_DIR "/enterprise/garage-1.karbex")));
  ProcessEvents();
  const auto expectPageShowsSheet = [&](QWidget* page) {
    int cells = 0;
    for (const auto* edit : page->findChildren<QLineEdit*>()) {
      const auto id = FindField(edit->objectName().toStdString());
      ASSERT_TRUE(id) << edit->objectName().toStdString();
      EXPECT_EQ(edit->text().toStdString(), Sheet().Text(*id)) << FieldName(*id);
      EXPECT_EQ(edit->isReadOnly(), Sheet().At(*id).readOnly) << FieldName(*id);
      ++cells;
    }
    EXPECT_GT(cells, 10);
  };
  // The file was saved on its summary, which opens with it.
  ASSERT_EQ(Form1().pages()->currentIndex(), static_cast<int>(Page::Summary));
  expectPageShowsSheet(Form1().pages()->currentWidget());
  for (const char* code : {"337", "133", "184"}) {  // CO, the heavy metals, Pb
    SCOPED_TRACE(code);
    Bench().DetailJump(*SummaryRowOfCode(code));
    ProcessEvents();
    QWidget* page = Form1().pages()->currentWidget();
    ASSERT_TRUE(page->isVisible());
    expectPageShowsSheet(page);

    QLineEdit* input = nullptr;
    for (auto* edit : page->findChildren<QLineEdit*>())
      if (!input && edit->isEnabled() && !edit->isReadOnly()) input = edit;
    ASSERT_NE(input, nullptr);
    const FieldId id = *FindField(input->objectName().toStdString());
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, "2,5");
    EXPECT_EQ(Sheet().Text(id), "2,5") << FieldName(id);
    expectPageShowsSheet(page);
    Bench().ReturnToSummary();
    ProcessEvents();
  }

  // The details dialog, built when first opened, likewise.
  Form1().titleBar()->detailsButton()->click();
  ProcessEvents();
  ASSERT_TRUE(Form4().isVisible());
  ASSERT_FALSE(Sheet().Details().Text(Detail::DepotName).empty());
  for (Detail d : kAllDetails)
    EXPECT_EQ(Form4().edit(d)->text().toStdString(), Sheet().Details().Text(d));
  Form4().edit(Detail::DepotName)->selectAll();
  QTest::keyClicks(Form4().edit(Detail::DepotName), "7");
  EXPECT_EQ(Sheet().Details().Text(Detail::DepotName), "7");
}

// What one window saves, another opens equal: a depot typed in the window, then each example.
TEST_F(DepotActionsTest, SavedByOneWindowOpensEqualInAFreshOne) {
  ShowMainWindow();
  TypeDepot();
  std::vector<std::pair<std::string, std::unique_ptr<ui::Program>>> sources;
  std::vector<std::unique_ptr<RecordingMessenger>> messengers;
  const QDir examples(QStringLiteral(KARBEX_EXAMPLES_DIR));
  for (const QString& example :
       {QStringLiteral("depot.json"), QStringLiteral("diesel-only.json"),
        QStringLiteral("enterprise/garage-1.karbex"), QStringLiteral("enterprise/garage-2.karbex"),
        QStringLiteral("enterprise/garage-3.karbex")}) {
    messengers.push_back(std::make_unique<RecordingMessenger>());
    auto program = std::make_unique<ui::Program>(*messengers.back(), ',');
    program->form1().show();
    ASSERT_TRUE(MakeActive(program->form1()));
    ASSERT_TRUE(program->depotActions().OpenFrom(examples.filePath(example)))
        << example.toStdString();
    sources.emplace_back(example.toStdString(), std::move(program));
  }

  int n = 0;
  const auto roundTrip = [&](ui::Program& source, const std::string& name) {
    SCOPED_TRACE(name);
    const QString file = Path("depot") + QString::number(n++);  // the dialog adds .karbex
    std::vector<Asked> asked;
    UseChooser(source, asked, [&] { return file; });
    ASSERT_TRUE(MakeActive(source.form1()));
    // Under another name: Ctrl+S would write over the example it opened.
    QTest::keyClick(&source.form1(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ProcessEvents();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].dialog, ui::DepotDialog::Save);
    ASSERT_TRUE(QFile::exists(file + ".karbex"));

    RecordingMessenger freshMessages;
    ui::Program fresh(freshMessages, ',');
    std::vector<Asked> freshAsked;
    UseChooser(fresh, freshAsked, [&] { return file + ".karbex"; });
    fresh.form1().show();
    ASSERT_TRUE(MakeActive(fresh.form1()));
    QTest::keyClick(&fresh.form1(), Qt::Key_O, Qt::ControlModifier);
    ProcessEvents();
    ASSERT_EQ(freshAsked.size(), 1u);
    EXPECT_EQ(freshAsked[0].dialog, ui::DepotDialog::Open);
    ExpectSameWindow(fresh, source);
    // The page of the first open stage, and no move of the title page any more.
    const int page = fresh.form1().pages()->currentIndex();
    EXPECT_EQ(page, static_cast<int>(source.workbench().Nav().page == Page::Title
                                         ? Page::Summary
                                         : source.workbench().Nav().page));
    EXPECT_FALSE(fresh.form1().findChild<QTimer*>("AutoAdvanceTimer")->isActive());
  };
  roundTrip(*program_, "typed in the window");
  EXPECT_TRUE(messenger_.shown.empty());
  for (auto& [name, program] : sources) roundTrip(*program, name);
}

// A file that cannot be used shows one box naming it and changes nothing of the window's.
TEST_F(DepotActionsTest, UnusableFileShowsOneErrorAndKeepsTheInputs) {
  ShowMainWindow();
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Car, CountFuel::Petrol), "7");
  Write("broken.karbex", R"({"VehicleCount[Truck][Petrol]": "1",)");
  Write("unknown.json", R"({"VehicleCount[Truck][Kerosene]": "1"})");
  Write("disabled.karbex",
        R"({"VehicleCount[Truck][Diesel]": "2", "FuelQuantity[PetrolUnleaded]": "5"})");
  Write("empty.karbex", "");
  // A file opened before: the failed ones must not take its place.
  Write("good.karbex", R"({"VehicleCount[Car][Petrol]": "7"})");
  ASSERT_TRUE(program_->depotActions().OpenFrom(Path("good.karbex")));
  Sheet().SetText(field::VehicleCount(VehicleGroup::Car, CountFuel::Diesel), "4");
  ProcessEvents();
  std::vector<std::string> before;
  for (FieldId id = 0; id < field::kCount; ++id) before.push_back(Sheet().Text(id));
  const auto boxes = Bench().Box(Stage::Counts);
  const std::string title = Title();
  ASSERT_EQ(title, "good.karbex* — Karbex 2004");
  const int page = Form1().pages()->currentIndex();
  QWidget* focus = QApplication::focusWidget();

  for (const char* name :
       {"broken.karbex", "unknown.json", "disabled.karbex", "missing.karbex", "empty.karbex"}) {
    SCOPED_TRACE(name);
    messenger_.shown.clear();
    questions_.clear();
    replies_ = {ui::Answer::No};  // the changes are not saved first
    answer_ = Path(name);
    Form1().titleBar()->openButton()->click();
    ProcessEvents();
    ASSERT_EQ(messenger_.shown.size(), 1u);
    EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Error);
    EXPECT_NE(messenger_.shown[0].text.find(QFile::encodeName(Path(name)).toStdString()),
              std::string::npos)
        << messenger_.shown[0].text;
    for (FieldId id = 0; id < field::kCount; ++id)
      ASSERT_EQ(Sheet().Text(id), before[id]) << FieldName(id);
    EXPECT_EQ(Bench().Box(Stage::Counts), boxes);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(program_->depotActions().currentFile(), Path("good.karbex"));
    EXPECT_EQ(Form1().pages()->currentIndex(), page);
    EXPECT_EQ(QApplication::focusWidget(), focus);
  }
  // Ctrl+S still saves to the file that was opened.
  PressKey(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Read(Path("good.karbex")).contains("\"VehicleCount[Car][Diesel]\": \"4\""))
      << Read(Path("good.karbex")).toStdString();
}

TEST_F(DepotActionsTest, MessagesOfTheReplayComeOnceEachAfterIt) {
  ShowMainWindow();
  // Over the year's working time at every step that checks it.
  Write("over.karbex", R"({"VehicleCount[Truck][Petrol]": "30", "WorkDayHours": "9"})");
  answer_ = Path("over.karbex");
  messenger_.Answer([this] {
    // While the box is up the file's state is already the window's.
    EXPECT_EQ(Sheet().Text(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol)), "30");
  });
  PressKey(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].text,
            "Время внутригаражных разъездов превышает годовое рабочее время.");
}

// A file opened while the export box is shown checks another template: the focus follows the
// checked choice rather than staying on the one the user had reached.
TEST_F(DepotActionsTest, FocusFollowsTheTemplateChoiceOfTheOpenedFile) {
  Write("one.karbex", R"({"VehicleCount[Bus][Diesel]": "2", "TemplateChoice": "1"})");
  Write("five.karbex", R"({"VehicleCount[Bus][Diesel]": "2", "TemplateChoice": "5"})");
  ShowMainWindow();
  answer_ = Path("one.karbex");
  PressKey(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(Bench().ExportBoxVisible());
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName().toStdString(), "TemplateChoice[1]");

  answer_ = Path("five.karbex");
  PressKey(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Sheet().Text(field::TemplateChoice), "5");
  focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName().toStdString(), "TemplateChoice[5]");
}

TEST_F(DepotActionsTest, DialogsStartInTheLastFolderAndCancelDoesNothing) {
  ShowMainWindow();
  answer_.clear();  // cancelled
  PressKey(Qt::Key_O, Qt::ControlModifier);
  PressKey(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0].folder, asked_[1].folder);
  EXPECT_NE(asked_[0].folder, QDir::currentPath());
  EXPECT_TRUE(messenger_.shown.empty());

  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  answer_ = Path("sub/a.karbex");
  PressKey(Qt::Key_S, Qt::ControlModifier);
  answer_.clear();
  PressKey(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(asked_.size(), 4u);
  EXPECT_EQ(asked_[3].dialog, ui::DepotDialog::Open);
  EXPECT_EQ(asked_[3].folder, Path("sub"));
}

// The first dialog of a user who has saved nothing: ~/Karbex where it exists, else the documents
// folder, else the home folder; not the folder the program was started from.
TEST_F(DepotActionsTest, TheFirstDialogStartsInTheUsersFolders) {
  // HOME is this test's folder until the test ends, however it ends.
  struct Home {
    QByteArray kept = qgetenv("HOME");
    ~Home() { qputenv("HOME", kept); }
  } home;
  ASSERT_TRUE(qputenv("HOME", QFile::encodeName(dir_.path())));
  const QDir homeDir(dir_.path());
  const struct {
    const char* make;  // a folder made before the run
    const char* start;
  } rows[] = {{nullptr, ""}, {"Documents", "Documents"}, {"Karbex", "Karbex"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start);
    if (row.make) {
      ASSERT_TRUE(homeDir.mkpath(QString::fromLatin1(row.make)));
    }
    RecordingMessenger messages;
    ui::Program run(messages, ',');
    std::vector<Asked> asked;
    UseChooser(run, asked, [] { return QString(); });
    run.depotActions().Open();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(QDir(asked[0].folder).absolutePath(),
              QDir::cleanPath(homeDir.filePath(QString::fromLatin1(row.start))));
  }
}

// A failed save says why and leaves what was there: here the name is taken by a folder.
TEST_F(DepotActionsTest, FailedSaveSaysWhyAndLeavesWhatWasThere) {
  ShowMainWindow();
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.karbex"));
  answer_ = Path("taken.karbex");
  PressKey(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Error);
  EXPECT_NE(messenger_.shown[0].text.find("taken.karbex"), std::string::npos)
      << messenger_.shown[0].text;
  EXPECT_TRUE(QFileInfo(Path("taken.karbex")).isDir());
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"taken.karbex"})
      << "a temporary file was left behind";
}

// A link named like a depot file but pointing at one of the user's report templates: saving
// through it would turn the template into JSON.
TEST_F(DepotActionsTest, SaveNeverReplacesAReportTemplate) {
  ShowMainWindow();
  const QByteArray oldHome = qgetenv("HOME");
  ASSERT_TRUE(QDir(dir_.path()).mkpath("home/Karbex"));
  const QString form = Path("home/Karbex/avto4.dot");
  {
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("form");
  }
  ASSERT_TRUE(QFile::link(form, Path("victim.karbex")));
  qputenv("HOME", QFile::encodeName(Path("home")));
  answer_ = Path("victim.karbex");
  PressKey(Qt::Key_S, Qt::ControlModifier);
  qputenv("HOME", oldHome);
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Error);
  EXPECT_NE(messenger_.shown[0].text.find("шаблон отчёта"), std::string::npos)
      << messenger_.shown[0].text;
  QFile file(form);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("form"));
}

// `karbex FILE`: the file opens after the first activation, which would otherwise put back the
// compressed-gas density the file holds.
TEST_F(DepotActionsTest, FileGivenAtStartOpensOnceTheWindowIsUp) {
  Write("start.karbex", R"({"VehicleCount[Bus][CompressedGas]": "3",
      "FuelDensity[CompressedGas]": "1,2", "FuelUnit[CompressedGas]": "л",
      "FuelQuantity[CompressedGas]": "1000", "Stage": "DrivingTime"})");
  program_->OpenAtStart(Path("start.karbex"));
  ShowMainWindow();
  ProcessEvents();
  EXPECT_TRUE(messenger_.shown.empty()) << messenger_.shown.front().text;
  EXPECT_EQ(Sheet().Text(field::VehicleCount(VehicleGroup::Bus, CountFuel::CompressedGas)), "3");
  EXPECT_EQ(Sheet().Text(field::FuelDensity(FuelKind::CompressedGas)), "1,2");
  EXPECT_TRUE(Bench().Box(Stage::DrivingTime).silver);
  EXPECT_EQ(Form1().pages()->currentIndex(), static_cast<int>(Page::Fuel));

  // Later activations are the usual reaction, not a second opening.
  Sheet().SetText(field::VehicleCount(VehicleGroup::Bus, CountFuel::CompressedGas), "3");
  Form2().ShowMethods();
  ASSERT_TRUE(MakeActive(Form2()));
  ASSERT_TRUE(MakeActive(Form1()));
  EXPECT_EQ(Sheet().Text(field::FuelDensity(FuelKind::CompressedGas)), "0,8");
}

// A name typed without ".karbex" gets it, and an existing file of that name is replaced only
// when the user says so.
TEST_F(DepotActionsTest, SaveAddsTheSuffixAndAsksBeforeReplacing) {
  ShowMainWindow();
  TypeDepot();
  Write("victim.karbex", "kept");
  answer_ = Path("victim");
  const struct {
    ui::Answer reply;
    bool replaced;
  } rows[] = {{ui::Answer::No, false}, {ui::Answer::Yes, true}};
  for (const auto& row : rows) {
    questions_.clear();
    replies_ = {row.reply};
    PressKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, "Файл «victim.karbex» уже существует. Заменить его?");
    EXPECT_FALSE(questions_[0].cancel);
    EXPECT_EQ(Read(Path("victim.karbex")) != "kept", row.replaced);
    EXPECT_FALSE(QFile::exists(Path("victim")));
  }
  EXPECT_TRUE(messenger_.shown.empty());
  EXPECT_EQ(Title(), "victim.karbex — Karbex 2004");
}

// A name with a dot of its own still gets the suffix; one of a depot file's suffixes is kept.
TEST_F(DepotActionsTest, SaveAddsTheSuffixToANameWithADot) {
  ShowMainWindow();
  TypeDepot();
  const struct {
    const char* typed;
    const char* written;
  } rows[] = {{"ул. Ленина", "ул. Ленина.karbex"},
              {"гараж 1.5", "гараж 1.5.karbex"},
              {"COPY.KARBEX", "COPY.KARBEX"},
              {"depot.json", "depot.json"}};
  for (const auto& row : rows) {
    answer_ = dir_.filePath(QString::fromUtf8(row.typed));
    PressKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(dir_.filePath(QString::fromUtf8(row.written)))) << row.typed;
    if (std::string(row.typed) != row.written) {
      EXPECT_FALSE(QFile::exists(dir_.filePath(QString::fromUtf8(row.typed)))) << row.typed;
    }
  }
  EXPECT_TRUE(questions_.empty());
}

// The title names the file and marks changes; Ctrl+S writes to the file without asking,
// Ctrl+Shift+S asks for a name.
TEST_F(DepotActionsTest, TitleNamesTheFileAndCtrlSSavesToIt) {
  ShowMainWindow();
  EXPECT_EQ(Title(), "Karbex 2004");
  Write("depot.karbex", R"({"VehicleCount[Truck][Petrol]": "5", "Stage": "None"})");
  answer_ = Path("depot.karbex");
  PressKey(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Title(), "depot.karbex — Karbex 2004");
  EXPECT_FALSE(program_->depotActions().modified());

  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "6");
  ProcessEvents();
  EXPECT_EQ(Title(), "depot.karbex* — Karbex 2004");
  // Typed back as it was: nothing to save.
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "5");
  ProcessEvents();
  EXPECT_EQ(Title(), "depot.karbex — Karbex 2004");

  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "8");
  asked_.clear();
  PressKey(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(asked_.empty()) << "Ctrl+S asked for a name";
  EXPECT_TRUE(Read(Path("depot.karbex")).contains("\"8\""));
  EXPECT_EQ(Title(), "depot.karbex — Karbex 2004");

  answer_ = Path("copy");
  PressKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].dialog, ui::DepotDialog::Save);
  EXPECT_TRUE(QFile::exists(Path("copy.karbex")));
  EXPECT_EQ(Title(), "copy.karbex — Karbex 2004");
  EXPECT_TRUE(questions_.empty());
}

// The frameless window shows its file and change mark itself, after the organisation, and the
// title bar's controls stay where they were; a long name is shortened in its middle.
TEST_F(DepotActionsTest, TheWindowShowsItsFileAndChangeMarkInItsOwnTitleBar) {
  ShowMainWindow();
  ui::TitleBar& bar = *Form1().titleBar();
  std::vector<QRect> controls;
  for (auto* button : bar.findChildren<QToolButton*>()) controls.push_back(button->geometry());
  const QString longName = QStringLiteral("гараж-на-улице-очень-длинного-названия-номер-12.karbex");
  Write("depot.karbex", R"({"VehicleCount[Truck][Petrol]": "5"})");
  const FieldId trucks = field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol);
  const struct {
    std::function<void()> step;
    const char* shown;  // empty: shortened, checked below
  } rows[] = {
      {[] {}, ""},
      {[&] { Sheet().SetText(trucks, "3"); }, " — Без имени*"},
      {[&] { program_->depotActions().OpenFrom(Path("depot.karbex")); }, " — depot.karbex"},
      {[&] { Sheet().SetText(trucks, "4"); }, " — depot.karbex*"},
      {[&] { program_->depotActions().SaveTo(dir_.filePath(longName)); }, nullptr},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(n++);
    row.step();
    ProcessEvents();
    const QString text = bar.fileLabel()->text();
    if (row.shown) {
      EXPECT_EQ(text.toStdString(), row.shown);
    } else {
      EXPECT_TRUE(text.startsWith(QStringLiteral(" — гараж-"))) << text.toStdString();
      EXPECT_TRUE(text.endsWith(QStringLiteral("12.karbex"))) << text.toStdString();
      EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
      EXPECT_EQ(bar.fileLabel()->toolTip(), longName);
    }
    EXPECT_GT(bar.fileLabel()->x(), bar.organisationLabel()->geometry().right());
    std::vector<QRect> now;
    for (auto* button : bar.findChildren<QToolButton*>()) {
      now.push_back(button->geometry());
      if (button->isVisible()) {
        EXPECT_LT(bar.fileLabel()->geometry().right(), button->x())
            << button->objectName().toStdString();
      }
    }
    EXPECT_EQ(now, controls);
  }
}

// A detail typed in "Сведения о гараже" marks the title at once, though the main window keeps
// the background.
TEST_F(DepotActionsTest, ADetailTypedInItsDialogMarksTheTitle) {
  ShowMainWindow();
  Write("depot.karbex", R"({"VehicleCount[Truck][Petrol]": "5", "Stage": "None"})");
  answer_ = Path("depot.karbex");
  PressKey(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Title(), "depot.karbex — Karbex 2004");
  program_->form4().ShowDetails();
  QTest::keyClicks(program_->form4().edit(Detail::EnterpriseInn), "7701");
  ProcessEvents();
  EXPECT_EQ(Title(), "depot.karbex* — Karbex 2004");
  // Typed away again: nothing to save.
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(program_->form4().edit(Detail::EnterpriseInn), Qt::Key_Backspace);
  ProcessEvents();
  EXPECT_EQ(Title(), "depot.karbex — Karbex 2004");
}

// Closing with changed inputs asks first: Отмена keeps the window, Нет closes, Да saves and
// closes (and a cancelled save keeps the window).
TEST_F(DepotActionsTest, ClosingWithChangesAsksToSaveThem) {
  const struct {
    std::vector<ui::Answer> replies;
    const char* chosen;  // the save dialog's answer
    bool closes;
    bool saved;
  } rows[] = {
      {{ui::Answer::Cancel}, "", false, false},
      {{ui::Answer::No}, "", true, false},
      {{ui::Answer::Yes}, "typed.karbex", true, true},
      {{ui::Answer::Yes}, "", false, false},
  };
  // A fresh program, as a new run.
  const auto restart = [this] {
    TearDown();
    SetUp();
    questions_.clear();
    replies_.clear();
    ShowMainWindow();
  };
  restart();
  Form1().titleBar()->closeButton()->click();  // no change: no question
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(Timer("LightsOutTimer")->isActive());
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(n++);
    restart();
    Bench().Forward();
    Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "3");
    ProcessEvents();
    EXPECT_EQ(Title(), "Karbex 2004*");
    replies_ = row.replies;
    answer_ = *row.chosen ? Path(row.chosen) : QString();
    Form1().titleBar()->closeButton()->click();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, "Сохранить изменения в исходных данных?");
    EXPECT_TRUE(questions_[0].cancel);
    EXPECT_EQ(Timer("LightsOutTimer")->isActive(), row.closes);
    EXPECT_EQ(QFile::exists(Path("typed.karbex")), row.saved);
    QFile::remove(Path("typed.karbex"));
  }
  // With a file, the question names it.
  Write("named.karbex", R"({"VehicleCount[Truck][Petrol]": "5"})");
  restart();
  ASSERT_TRUE(program_->depotActions().OpenFrom(Path("named.karbex")));
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "6");
  replies_ = {ui::Answer::Cancel};
  Form1().close();  // by the desktop
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].text, "Сохранить изменения в «named.karbex»?");
  EXPECT_TRUE(Form1().isVisible());
}

// Opening another file over typed changes asks first, by key and by the title bar's button:
// Отмена keeps the inputs without a dialog, Нет opens, Да saves and then opens.
TEST_F(DepotActionsTest, OpeningOverChangesAsksToSaveThem) {
  ShowMainWindow();
  Write("other.karbex", R"({"VehicleCount[Truck][Petrol]": "5"})");
  const FieldId trucks = field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol);
  const struct {
    ui::Answer reply;
    bool byKey;
    const char* opened;  // the truck count afterwards
    bool saved;
  } rows[] = {
      {ui::Answer::Cancel, true, "7", false},
      {ui::Answer::Cancel, false, "7", false},
      {ui::Answer::No, true, "5", false},
      {ui::Answer::Yes, false, "5", true},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(n++);
    Sheet().SetText(trucks, "3");
    ASSERT_TRUE(program_->depotActions().SaveTo(Path("typed.karbex")));
    Sheet().SetText(trucks, "7");
    ProcessEvents();
    ASSERT_TRUE(program_->depotActions().modified());
    questions_.clear();
    asked_.clear();
    replies_ = {row.reply};
    answer_ = Path("other.karbex");
    if (row.byKey)
      PressKey(Qt::Key_O, Qt::ControlModifier);
    else
      Form1().titleBar()->openButton()->click();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, "Сохранить изменения в «typed.karbex»?");
    EXPECT_TRUE(questions_[0].cancel);
    EXPECT_EQ(asked_.size(), row.reply == ui::Answer::Cancel ? 0u : 1u);
    EXPECT_EQ(Sheet().Text(trucks), row.opened);
    EXPECT_EQ(Read(Path("typed.karbex")).contains(R"("VehicleCount[Truck][Petrol]": "7")"),
              row.saved);
    QFile::remove(Path("typed.karbex"));
  }
}

// The last folder and the recent files outlive the run: a new window starts there and offers them.
TEST_F(DepotActionsTest, LastFolderAndRecentFilesAreRememberedBetweenRuns) {
  ShowMainWindow();
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  Write("sub/one.karbex", R"({"VehicleCount[Truck][Petrol]": "5"})");
  ASSERT_TRUE(program_->depotActions().OpenFrom(Path("sub/one.karbex")));
  answer_ = Path("two");
  PressKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(QFile::exists(Path("two.karbex")));
  program_.reset();  // the program ends

  RecordingMessenger messages;
  ui::Program next(messages, ',');
  EXPECT_EQ(next.depotActions().lastFolder(), dir_.path());
  std::vector<Asked> asked;
  UseChooser(next, asked, [] { return QString(); });
  next.depotActions().Open();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].folder, dir_.path());
  EXPECT_EQ(asked[0].recent, (QStringList{Path("two.karbex"), Path("sub/one.karbex")}));
}

// The real dialogs: the file dialog shows every column in full, and the question about an
// existing file is wide enough for its title.
TEST_F(DepotActionsTest, FileDialogColumnsAndTheReplaceQuestionAreNotCut) {
  watchdog_.SetEnabled(false);
  Write("victim.karbex", "kept");
  Write("a-rather-long-name-of-a-depot-file.karbex", "{}");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  RecordingMessenger messages;
  ui::Program real(messages, ',');
  real.form1().show();
  ASSERT_TRUE(MakeActive(real.form1()));
  real.depotActions().SaveTo(Path("first.karbex"));  // the dialog starts in this folder

  bool sawDialog = false, sawQuestion = false;
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !sawDialog) {
      sawDialog = true;
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      EXPECT_NE(view, nullptr);
      if (view) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 4; }));
        ProcessEvents();
        QHeaderView* header = view->header();
        const QFontMetrics metrics = view->fontMetrics();
        for (int column = 0; column < header->count(); ++column) {
          if (header->isSectionHidden(column)) continue;
          // The name column also holds the file's icon.
          const int extra = column == 0 ? view->iconSize().width() + 8 : 4;
          for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QString text =
                view->model()->index(row, column, view->rootIndex()).data().toString();
            EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(text) + extra)
                << "column " << column << " cuts \"" << text.toStdString() << "\"";
          }
        }
      }
      // Qt's own texts in Russian: the captions, the buttons, the headers and a folder's kind.
      for (auto* label : dialog->findChildren<QLabel*>())
        if (label->isVisible()) {
          EXPECT_FALSE(label->text().contains(QRegularExpression("[A-Za-z]")))
              << label->text().toStdString();
        }
      for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->isVisible()) {
          EXPECT_FALSE(button->text().contains(QRegularExpression("[A-Za-z]")))
              << button->text().toStdString();
        }
      if (view) {
        bool sawFolder = false;
        for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column)
          EXPECT_FALSE(view->model()
                           ->headerData(column, Qt::Horizontal)
                           .toString()
                           .contains(QRegularExpression("[A-Za-z]")));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
          const QString kind = view->model()->index(row, 2, view->rootIndex()).data().toString();
          EXPECT_FALSE(QString(kind).remove("Karbex").contains(QRegularExpression("[A-Za-z]")))
              << kind.toStdString();
          if (view->model()->index(row, 0, view->rootIndex()).data().toString() != "sub") continue;
          sawFolder = true;
          EXPECT_EQ(view->model()->index(row, 2, view->rootIndex()).data().toString(),
                    QStringLiteral("Папка"));
        }
        EXPECT_TRUE(sawFolder);
      }
      if (const QByteArray shots = qgetenv("KARBEX_SCREENSHOTS"); !shots.isEmpty())
        dialog->grab().save(QString::fromLocal8Bit(shots) + "/depot_file_dialog.png");
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      EXPECT_NE(name, nullptr);
      if (name) name->setText(QStringLiteral("victim"));
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && !sawQuestion) {
      sawQuestion = true;
      EXPECT_EQ(box->text().toStdString(), "Файл «victim.karbex» уже существует. Заменить его?");
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Karbex 2004"));
      EXPECT_GE(box->width(), ui::QtMessenger::MinimumWidthFor(box->windowTitle()));
      QAbstractButton* no = box->button(QMessageBox::No);
      EXPECT_NE(no, nullptr);
      if (no) {
        EXPECT_EQ(no->text(), QStringLiteral("Нет"));
        no->click();
      }
    }
  });
  driver.start();
  real.depotActions().SaveAs();
  driver.stop();
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(sawQuestion);
  EXPECT_EQ(Read(Path("victim.karbex")), "kept");
  EXPECT_TRUE(messages.shown.empty());
}

// The real Open dialog of a later run: in the last folder, the newest file chosen (Enter opens
// it), the recent files' folders among the places.
TEST_F(DepotActionsTest, OpenDialogOffersTheRecentFiles) {
  watchdog_.SetEnabled(false);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("other"));
  Write("other/older.karbex", R"({"VehicleCount[Truck][Petrol]": "2"})");
  Write("newest.karbex", R"({"VehicleCount[Truck][Petrol]": "3"})");
  ASSERT_TRUE(program_->depotActions().OpenFrom(Path("other/older.karbex")));
  ASSERT_TRUE(program_->depotActions().OpenFrom(Path("newest.karbex")));
  program_.reset();

  RecordingMessenger messages;
  ui::Program next(messages, ',');
  next.form1().show();
  ASSERT_TRUE(MakeActive(next.form1()));
  bool sawDialog = false;
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || sawDialog) return;
    sawDialog = true;
    EXPECT_EQ(dialog->directory().absolutePath(), dir_.path());
    EXPECT_EQ(dialog->selectedFiles(), QStringList{Path("newest.karbex")});
    EXPECT_TRUE(dialog->sidebarUrls().contains(QUrl::fromLocalFile(Path("other"))));
    EXPECT_TRUE(dialog->history().contains(Path("other")));
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  driver.start();
  next.depotActions().Open();
  driver.stop();
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(next.depotActions().currentFile(), Path("newest.karbex"));
  EXPECT_EQ(
      next.workbench().Sheet().Text(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol)),
      "3");
}

}  // namespace
}  // namespace karbex::test
