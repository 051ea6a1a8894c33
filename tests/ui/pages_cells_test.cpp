// The cells of the pages: each field has one widget that shows the Worksheet's text, hands the
// user's typing back to it, and follows its read-only, enabled and colour flags.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include "ui_test_fixture.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

using field::CountByFuel;
using field::VehicleCount;

QString Name(FieldId id) { return QString::fromStdString(FieldName(id)); }

// Key clicks carrying Cyrillic letters, which QTest::keyClicks takes only in ASCII.
void TypeLetters(QWidget* widget, const QString& letters) {
  for (QChar letter : letters) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
  }
}

class PagesCellsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowMainWindow();
    Form1().pageSet();  // the cells of the pages not shown too, which come when first shown
    Bench().Forward();  // the counts page
    ProcessEvents();
  }

  QLineEdit* Edit(FieldId id) { return AnyWindow<QLineEdit>(id); }
  QString Shown(FieldId id) {
    if (auto* combo = AnyWindow<QComboBox>(id)) return combo->currentText();
    QLineEdit* edit = Edit(id);
    return edit ? edit->text() : QStringLiteral("<no widget>");
  }
  template <typename T>
  T* AnyWindow(FieldId id) {
    if (T* w = Form1().findChild<T*>(Name(id))) return w;
    return Form3().findChild<T*>(Name(id));
  }
  void Type(FieldId id, const char* keys) { QTest::keyClicks(Edit(id), QString::fromUtf8(keys)); }

  // Every field's widget shows exactly the Worksheet's text.
  void ExpectWidgetsShowSheet() {
    for (FieldId id = 0; id < field::kCount; ++id) {
      if (id == field::TransportKindChoice || id == field::TemplateChoice) continue;
      EXPECT_EQ(Shown(id).toStdString(), Sheet().Text(id)) << FieldName(id);
    }
  }

  void ConfirmAll() {
    Sheet().SetText(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "4");
    Sheet().SetText(VehicleCount(VehicleGroup::Bus, CountFuel::Diesel), "2");
    for (Stage s : kAllStages) Bench().Confirm(s);
    ProcessEvents();
  }
};

TEST_F(PagesCellsTest, EveryFieldHasOneWidgetNamedAfterIt) {
  for (FieldId id = 0; id < field::kCount; ++id) {
    const QString name = Name(id);
    if (id == field::TransportKindChoice || id == field::TemplateChoice) {
      const auto radios = Form1().findChildren<QRadioButton*>(
          QRegularExpression(QRegularExpression::escape(name) + "\\[.+\\]"));
      EXPECT_EQ(radios.size(), id == field::TemplateChoice ? 5 : 2) << name.toStdString();
      continue;
    }
    qsizetype count = 0;
    for (QWidget* window : {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(&Form3())})
      count += window->findChildren<QLineEdit*>(name).size() +
               window->findChildren<QComboBox*>(name).size();
    EXPECT_EQ(count, 1) << name.toStdString();
  }
}

TEST_F(PagesCellsTest, WidgetsShowTheSheetAtStartAndAfterAWholeRun) {
  ExpectWidgetsShowSheet();
  ConfirmAll();
  ExpectWidgetsShowSheet();
}

TEST_F(PagesCellsTest, TypedCountsReachTheSheetAndTheTotalsFollowEachKeystroke) {
  Type(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "3");
  EXPECT_EQ(Shown(field::CountTotal), "3");
  Type(VehicleCount(VehicleGroup::Bus, CountFuel::Diesel), "2");
  Type(VehicleCount(VehicleGroup::Car, CountFuel::CompressedGas), "1");
  EXPECT_EQ(Sheet().Text(VehicleCount(VehicleGroup::Bus, CountFuel::Diesel)), "2");
  const char* byFuel[] = {"3", "2", "0", "1"};
  for (auto cf : kAllCountFuels) EXPECT_EQ(Shown(CountByFuel(cf)), byFuel[Index(cf)]);
  EXPECT_EQ(Shown(field::CountPetrolDiesel), "5");
  EXPECT_EQ(Shown(field::CountTotal), "6");
  EXPECT_TRUE(messenger_.shown.empty());
}

TEST_F(PagesCellsTest, RejectedCountShowsTheErrorAndKeepsWhatWasTyped) {
  const FieldId cell = VehicleCount(VehicleGroup::Truck, CountFuel::Diesel);
  Type(cell, "-");
  ASSERT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(messenger_.shown[0].kind, MessageKind::Error);
  EXPECT_EQ(messenger_.shown[0].text, "'-' is not a valid integer value.");
  EXPECT_EQ(Shown(cell), "-");
  Type(cell, "4");
  EXPECT_EQ(messenger_.shown.size(), 1u);
  EXPECT_EQ(Shown(CountByFuel(CountFuel::Diesel)), "-4");
}

TEST_F(PagesCellsTest, TypingInTheMiddleKeepsTheCursor) {
  QLineEdit* edit = Edit(VehicleCount(VehicleGroup::Car, CountFuel::Petrol));
  QTest::keyClicks(edit, "12");
  edit->setCursorPosition(1);
  QTest::keyClick(edit, Qt::Key_5);
  EXPECT_EQ(edit->text(), "152");
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_EQ(Shown(field::CountTotal), "152");
}

TEST_F(PagesCellsTest, TextsSetByTheEngineAppearWithoutFeedingBack) {
  const FieldId unit = field::FuelUnit(FuelKind::Diesel);
  Sheet().SetText(unit, "л");
  Sheet().SetText(field::DailyDrivingMinutes, "30");
  EXPECT_EQ(Shown(unit), "л");
  EXPECT_EQ(Shown(field::DailyDrivingMinutes), "30");
  EXPECT_TRUE(messenger_.shown.empty());
  EXPECT_EQ(AnyWindow<QComboBox>(unit)->count(), 4);
}

TEST_F(PagesCellsTest, UnitBoxTakesAPickedUnitAndTypedTextLetterForLetter) {
  auto* combo = AnyWindow<QComboBox>(field::FuelUnit(FuelKind::PetrolUnleaded));
  ASSERT_NE(combo, nullptr);
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_EQ(items, (QStringList{"кг", "т", "л", "м.куб"}));

  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(Sheet().Text(field::FuelUnit(FuelKind::PetrolUnleaded)), "т");

  combo->lineEdit()->selectAll();
  TypeLetters(combo->lineEdit(), QStringLiteral("к"));
  EXPECT_EQ(Sheet().Text(field::FuelUnit(FuelKind::PetrolUnleaded)), "к");  // no completion
  TypeLetters(combo->lineEdit(), QStringLiteral("Г"));
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Sheet().Text(field::FuelUnit(FuelKind::PetrolUnleaded)), "кГ");
  EXPECT_EQ(combo->count(), 4);  // nothing added to the list
}

TEST_F(PagesCellsTest, RadioButtonsSetTheirChoiceCells) {
  auto* rural = Find<QRadioButton>("TransportKind[Rural]");
  auto* city = Find<QRadioButton>("TransportKind[City]");
  ASSERT_TRUE(rural && city);
  EXPECT_TRUE(city->isChecked());
  QTest::mouseClick(rural, Qt::LeftButton);
  EXPECT_EQ(Sheet().Transport(), TransportKind::Rural);
  Sheet().SetTransport(TransportKind::City);
  EXPECT_TRUE(city->isChecked());
  EXPECT_FALSE(rural->isChecked());

  auto* five = Find<QRadioButton>("TemplateChoice[5]");
  ASSERT_NE(five, nullptr);
  EXPECT_TRUE(Find<QRadioButton>("TemplateChoice[1]")->isChecked());
  five->click();
  EXPECT_EQ(Sheet().TemplateChoiceValue(), 5);
  EXPECT_FALSE(Find<QRadioButton>("TemplateChoice[1]")->isChecked());
  EXPECT_TRUE(city->isChecked()) << "the template choice is a group of its own";
}

TEST_F(PagesCellsTest, InputsAreWhiteResultsYellowAndTheOverLimitFontRed) {
  auto base = [&](FieldId id) { return Edit(id)->palette().color(QPalette::Base); };
  auto font = [&](FieldId id) {
    return Edit(id)->palette().color(QPalette::Active, QPalette::Text);
  };
  struct Row {
    FieldId id;
    QColor base;
  };
  const Row rows[] = {
      {VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), Qt::white},
      {field::DailyDrivingMinutes, Qt::white},
      {field::FuelQuantity(FuelKind::Diesel), Qt::white},
      {field::ApplicationNumber, Qt::white},
      {field::CountTotal, Qt::yellow},
      {field::GroupFuel(VehicleGroup::Bus, FuelKind::Diesel), Qt::yellow},
      {field::Emission(Pollutant::NOx, VehicleGroup::Car, FuelKind::Diesel), Qt::yellow},
      {field::HmFactor(HeavyMetal::Zn), Qt::yellow},
      {field::SummaryTonnesPerYear(0), Qt::yellow},
  };
  for (const Row& row : rows) EXPECT_EQ(base(row.id), row.base) << FieldName(row.id);

  Type(VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "30");
  Bench().Confirm(Stage::Counts);
  // Both driving times are over the limit: one message each.
  ASSERT_EQ(messenger_.shown.size(), 2u);
  EXPECT_EQ(messenger_.shown[0].text,
            "Время внутригаражных разъездов превышает годовое рабочее время.");
  EXPECT_EQ(Shown(field::AnnualDrivingHours), "2000,0");
  EXPECT_EQ(font(field::AnnualDrivingHours), QColor(Qt::red));
  QTest::keyClick(Edit(field::DailyDrivingMinutes), Qt::Key_Backspace);  // 20 -> 2 minutes
  EXPECT_EQ(font(field::AnnualDrivingHours), QColor(Qt::black));
  EXPECT_EQ(Shown(field::AnnualDrivingHours), "250,0");
}

TEST_F(PagesCellsTest, LocksOfTheStagesReachTheWidgets) {
  const FieldId count = VehicleCount(VehicleGroup::Truck, CountFuel::Diesel);
  Type(count, "2");
  Bench().Confirm(Stage::Counts);
  EXPECT_TRUE(Edit(count)->isReadOnly());
  Type(count, "5");
  EXPECT_EQ(Sheet().Text(count), "2");

  Bench().Confirm(Stage::DrivingTime);
  EXPECT_TRUE(Edit(field::WorkDayHours)->isReadOnly());
  EXPECT_FALSE(Find<QRadioButton>("TransportKind[City]")->isEnabled());
  // Only the diesel row has vehicles, so only its quantity may be typed.
  for (auto fk : kAllFuelKinds) {
    EXPECT_EQ(Edit(field::FuelQuantity(fk))->isEnabled(), fk == FuelKind::Diesel) << Identifier(fk);
  }
  Bench().Confirm(Stage::Fuel);
  EXPECT_FALSE(AnyWindow<QComboBox>(field::FuelUnit(FuelKind::Diesel))->isEnabled());
  Bench().Reopen(Stage::Counts);
  EXPECT_FALSE(Edit(count)->isReadOnly());
}

TEST_F(PagesCellsTest, ExportDialogFieldsAreTheSheetsNumbers) {
  EXPECT_EQ(Form3().applicationNumberEdit()->text(), "1");
  EXPECT_EQ(Form3().sourceNumberEdit()->text(), "0001");
  Form3().applicationNumberEdit()->selectAll();
  QTest::keyClicks(Form3().applicationNumberEdit(), "12");
  QTest::keyClick(Form3().sourceNumberEdit(), Qt::Key_Backspace);
  EXPECT_EQ(Sheet().Text(field::ApplicationNumber), "12");
  EXPECT_EQ(Sheet().Text(field::SourceNumber), "000");
}

}  // namespace
}  // namespace karbex::test
