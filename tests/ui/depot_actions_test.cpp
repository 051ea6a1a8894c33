// "Сохранить" and "Открыть" as the user meets them: the title bar's buttons and keys, the file
// dialog (replaced here by a chooser that names the file), a depot saved by one window and
// opened by another, files that cannot be used, and a file given on the command line.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include "tests/ui/ui_test_fixture.h"
#include "ui/depot_actions.h"
#include "ui/title_bar.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

struct Asked {
  ui::DepotDialog dialog;
  QString folder;
};

class DepotActionsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    UseChooser(*program_, asked_, [this] { return answer_; });
  }

  static void UseChooser(ui::Program& program, std::vector<Asked>& asked,
                         std::function<QString()> answer) {
    program.depotActions().SetChooser(
        [&asked, answer](ui::DepotDialog dialog, const QString& folder) {
          asked.push_back({dialog, folder});
          return answer();
        });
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
};

TEST_F(DepotActionsTest, TitleBarButtonsSitBetweenTheOrganisationAndBack) {
  ui::TitleBar& bar = *Form1().titleBar();
  const struct {
    QToolButton* button;
    const char* hint;
  } rows[] = {{bar.saveButton(), "Сохранить исходные данные (Ctrl+S)"},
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
    QTest::keyClick(&source.form1(), Qt::Key_S, Qt::ControlModifier);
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
  std::vector<std::string> before;
  for (FieldId id = 0; id < field::kCount; ++id) before.push_back(Sheet().Text(id));
  const auto boxes = Bench().Box(Stage::Counts);

  for (const char* name : {"broken.karbex", "unknown.json", "disabled.karbex", "missing.karbex"}) {
    SCOPED_TRACE(name);
    messenger_.shown.clear();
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
  }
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
  EXPECT_EQ(asked_[0].folder, QDir::currentPath());
  EXPECT_EQ(asked_[1].folder, QDir::currentPath());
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

}  // namespace
}  // namespace karbex::test
