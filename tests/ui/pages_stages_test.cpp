// The stage boxes driven by the engine's stage flow, clicked as the user clicks them: confirming
// and reopening, the two messages of the flow, the detail jumps from the summary and the returns.
#include <QAbstractButton>
#include <QLineEdit>

#include "ui/pages/box.h"
#include "ui_test_fixture.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

class PagesStagesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowMainWindow();
    Form1().pageSet();  // the cells of the pages not shown too, which come when first shown
    Bench().Forward();
    ProcessEvents();
  }

  ui::Box* BoxNamed(const char* name) { return Find<ui::Box>(name); }
  QAbstractButton* Button(const char* name) { return Find<QAbstractButton>(name); }
  QString CurrentPage() { return Form1().pages()->currentWidget()->objectName(); }

  // Clicks a button as the user does: it has to be on the page shown.
  void Click(const char* name) {
    QAbstractButton* button = Button(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name << " is not on the screen";
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessEvents();
  }
  void TypeCount(const char* text) {
    const FieldId id = field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol);
    QTest::keyClicks(Find<QLineEdit>(FieldName(id).c_str()), text);
  }
  void Retype(const char* cell, const char* text) {
    QLineEdit* edit = Find<QLineEdit>(cell);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void ConfirmToSummary() {
    TypeCount("10");
    Click("ConfirmCounts");
    Click("ConfirmDrivingTime");
    Click("ConfirmFuel");
  }
  // Open: shown, black, Дальше visible; done: shown, silver, Возврат visible.
  void ExpectOpen(const char* box, Stage stage) {
    SCOPED_TRACE(box);
    ui::Box* b = BoxNamed(box);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isHidden());
    EXPECT_FALSE(b->silver());
    EXPECT_FALSE(static_cast<ui::StageBox*>(b)->confirmButton()->isHidden());
    EXPECT_TRUE(static_cast<ui::StageBox*>(b)->reopenButton()->isHidden());
    EXPECT_FALSE(Bench().Box(stage).silver);
  }
  void ExpectDone(const char* box) {
    SCOPED_TRACE(box);
    auto* b = static_cast<ui::StageBox*>(BoxNamed(box));
    EXPECT_FALSE(b->isHidden());
    EXPECT_TRUE(b->silver());
    EXPECT_TRUE(b->confirmButton()->isHidden());
    EXPECT_FALSE(b->reopenButton()->isHidden());
  }
  void ExpectHidden(std::initializer_list<const char*> boxes) {
    for (const char* box : boxes) EXPECT_TRUE(BoxNamed(box)->isHidden()) << box;
  }
};

TEST_F(PagesStagesTest, AtStartOnlyTheCountsBoxIsOpen) {
  ExpectOpen("CountsBox", Stage::Counts);
  ExpectHidden({"DrivingTimeBox", "FuelBox", "SummaryBox", "ExportBox"});
  for (auto p : kAllPollutants) {
    const std::string box = "SheetBox[" + std::string(Identifier(p)) + "]";
    EXPECT_TRUE(BoxNamed(box.c_str())->isHidden()) << box;
  }
  EXPECT_FALSE(BoxNamed("HeavyMetalsBox")->isHidden());
}

TEST_F(PagesStagesTest, ConfirmingWithoutVehiclesOnlyShowsTheMessage) {
  Click("ConfirmCounts");
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Info);
  EXPECT_EQ(messenger_.shown[0].text, "Вы забыли ввести количество автомобилей!");
  ExpectOpen("CountsBox", Stage::Counts);
  ExpectHidden({"DrivingTimeBox"});
}

TEST_F(PagesStagesTest, EachConfirmLocksItsBoxAndOpensTheNext) {
  TypeCount("10");
  Click("ConfirmCounts");
  ExpectDone("CountsBox");
  ExpectOpen("DrivingTimeBox", Stage::DrivingTime);
  EXPECT_EQ(Find<QLineEdit>("AnnualDrivingHours")->text(), "833,3");

  Click("ConfirmDrivingTime");
  EXPECT_EQ(CurrentPage(), "FuelPage");
  ExpectOpen("FuelBox", Stage::Fuel);

  Click("ConfirmFuel");
  EXPECT_EQ(CurrentPage(), "SummaryPage");
  ExpectDone("FuelBox");
  ExpectOpen("SummaryBox", Stage::Summary);
  ExpectHidden({"ExportBox"});
  for (auto p : kAllPollutants) {
    const std::string box = "SheetBox[" + std::string(Identifier(p)) + "]";
    EXPECT_FALSE(BoxNamed(box.c_str())->isHidden()) << box;
  }

  Click("ConfirmSummary");
  ExpectDone("SummaryBox");
  EXPECT_FALSE(BoxNamed("ExportBox")->isHidden());
  EXPECT_TRUE(messenger_.shown.empty());
}

TEST_F(PagesStagesTest, ReopeningHidesEveryLaterBox) {
  ConfirmToSummary();
  Click("ConfirmSummary");
  Click("ReopenSummary");
  ExpectOpen("SummaryBox", Stage::Summary);
  ExpectHidden({"ExportBox"});

  Click("ConfirmSummary");
  Bench().Back();  // the title bar's back button
  ProcessEvents();
  Click("ReopenFuel");
  ExpectOpen("FuelBox", Stage::Fuel);
  ExpectHidden({"SummaryBox", "ExportBox", "SheetBox[CO]", "SheetBox[Pb]"});

  Bench().Back();
  ProcessEvents();
  Click("ReopenCounts");
  ExpectOpen("CountsBox", Stage::Counts);
  ExpectHidden({"DrivingTimeBox", "FuelBox"});
  // The reopened box's first count has the focus, its "10" selected: typing replaces it.
  TypeCount("5");
  EXPECT_EQ(Find<QLineEdit>("CountTotal")->text(), "5");
}

TEST_F(PagesStagesTest, DetailButtonsOpenTheirPagesAndReturnLeadsBack) {
  ConfirmToSummary();
  struct Row {
    const char* code;
    const char* page;
  };
  const Row rows[] = {
      {"133", "HeavyMetalsPage"}, {"146", "HeavyMetalsPage"}, {"163", "HeavyMetalsPage"},
      {"184", "SheetPage[Pb]"},   {"203", "HeavyMetalsPage"}, {"207", "HeavyMetalsPage"},
      {"301", "SheetPage[NOx]"},  {"328", "SheetPage[Soot]"}, {"329", "HeavyMetalsPage"},
      {"330", "SheetPage[SO2]"},  {"337", "SheetPage[CO]"},   {"2754", "SheetPage[CmHm]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const std::string detail = std::string("DetailButton[") + row.code + "]";
    Click(detail.c_str());
    ASSERT_EQ(CurrentPage(), row.page);
    auto* back = Form1().pages()->currentWidget()->findChild<QAbstractButton*>("ReturnToSummary");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(CurrentPage(), "SummaryPage");
    EXPECT_EQ(Bench().Nav().pageLabel, "4");
  }
  EXPECT_TRUE(messenger_.shown.empty());
}

TEST_F(PagesStagesTest, AnErrorInAConfirmIsShownAndLeavesTheBoxOpen) {
  TypeCount("10");
  Click("ConfirmCounts");
  Retype("WorkDayHours", " ");
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].text, "' ' is not a valid floating point value.");
  // Zero hours: the first sheet divides by zero, and the fuel stage stays open.
  Retype("WorkDayHours", "8");
  Retype("DailyDrivingMinutes", "0");
  Click("ConfirmDrivingTime");
  messenger_.shown.clear();
  Click("ConfirmFuel");
  ASSERT_FALSE(messenger_.shown.empty());
  EXPECT_EQ(messenger_.shown.back().kind, MessageKind::Error);
  auto* fuel = static_cast<ui::StageBox*>(BoxNamed("FuelBox"));
  EXPECT_TRUE(fuel->silver());
  EXPECT_FALSE(fuel->confirmButton()->isHidden()) << "the button swap comes after the sheets";
}

}  // namespace
}  // namespace karbex::test
