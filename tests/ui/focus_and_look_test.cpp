// The window as a keyboard user sees it: where the focus goes after each step of the flow, and
// that the focus and the hover can be seen on the black and silver boxes.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>

#include "tests/ui/ui_test_fixture.h"
#include "ui/pages/box.h"
#include "worksheet/fields.h"

namespace karbex::test {
namespace {

class FocusAndLookTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowMainWindow();
  }

  QWidget* Focus() { return QApplication::focusWidget(); }
  std::string FocusName() { return Focus() ? Focus()->objectName().toStdString() : "(none)"; }
  bool FocusInside(const char* box) {
    QWidget* area = Find(box);
    return area && Focus() && area->isAncestorOf(Focus());
  }
  static bool IsStageButton(QWidget* w) {
    const QString name = w ? w->objectName() : QString();
    return name.startsWith("Confirm") || name.startsWith("Reopen");
  }
  // The user presses a stage button from the keyboard: Tab to it, then Space.
  void PressWithSpace(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    ProcessEvents();
  }
  // With KARBEX_SCREENSHOTS set to a folder, each grab is left there too.
  static QImage Grab(QWidget* w, const QString& shot = QString()) {
    const QImage image = w->grab().toImage();
    if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty() && !shot.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      image.save(QString::fromLocal8Bit(dir) + "/look_" + shot + ".png");
    }
    return image;
  }
  // The colour at a point of the widget, on a grab of any device pixel ratio.
  static QColor At(const QImage& image, QPoint p) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>((p.x() + 0.5) * ratio),
                            static_cast<int>((p.y() + 0.5) * ratio));
  }
  static bool Yellowish(QColor c) { return c.red() > 180 && c.green() > 180 && c.blue() < 90; }
  static int YellowPixels(const QImage& image, QRect area) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += Yellowish(image.pixelColor(x, y));
    return n;
  }
};

// Each step leaves the focus where the next typing belongs, never on the stage button that was
// just pressed (a second Space would undo the step).
TEST_F(FocusAndLookTest, FocusGoesToTheFirstInputOfWhatWasJustShown) {
  Fire(Timer("AutoAdvanceTimer"));
  ProcessEvents();
  EXPECT_EQ(FocusName(), FieldName(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol)))
      << "after the title page moved on";
  QTest::keyClicks(Focus(), "10");
  EXPECT_EQ(Sheet().Text(field::CountTotal), "10");

  PressWithSpace("ConfirmCounts");
  EXPECT_EQ(FocusName(), FieldName(field::DailyDrivingMinutes)) << "after confirming the counts";
  QTest::keyClick(Focus(), Qt::Key_Space);
  ProcessEvents();
  EXPECT_TRUE(Bench().Box(Stage::Counts).silver) << "Space reopened the counts";

  PressWithSpace("ConfirmDrivingTime");
  EXPECT_TRUE(FocusInside("FuelBox")) << FocusName() << " after confirming the driving time";

  Bench().Back();
  ProcessEvents();
  EXPECT_FALSE(IsStageButton(Focus())) << FocusName() << " after Back";
  Bench().Forward();
  ProcessEvents();
  EXPECT_TRUE(FocusInside("FuelBox")) << FocusName() << " after Forward";

  PressWithSpace("ConfirmFuel");
  EXPECT_FALSE(IsStageButton(Focus())) << FocusName() << " on the summary";
  PressWithSpace("ConfirmSummary");
  EXPECT_EQ(FocusName(), "TemplateChoice[1]") << "after confirming the summary";
  Grab(&Form1(), "summary_confirmed");

  PressWithSpace("ReopenSummary");
  EXPECT_FALSE(IsStageButton(Focus())) << FocusName() << " after reopening the summary";
  EXPECT_TRUE(FocusInside("SummaryBox")) << FocusName();
}

// Where a step puts the focus into a field that holds a text, the text is selected, as after a
// Tab: typing replaces the default "20", the export dialog's "1" and a detail.
TEST_F(FocusAndLookTest, AFieldAStepFocusesHasItsTextSelected) {
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  PressWithSpace("ConfirmCounts");
  ASSERT_EQ(FocusName(), FieldName(field::DailyDrivingMinutes));
  QTest::keyClicks(Focus(), "15");
  EXPECT_EQ(Sheet().Text(field::DailyDrivingMinutes), "15");

  Sheet().SetText(field::ApplicationNumber, "1");
  Form3().show();
  ASSERT_TRUE(MakeActive(Form3()));
  ASSERT_EQ(Focus(), Form3().applicationNumberEdit());
  QTest::keyClicks(Focus(), "17");
  EXPECT_EQ(Sheet().Text(field::ApplicationNumber), "17");
  Form3().hide();

  DepotDetails details;
  details.Set(Detail::EnterpriseName, "ООО «Север»");
  Sheet().SetDetails(details);
  Form4().ShowDetails();
  ASSERT_TRUE(MakeActive(Form4()));
  ASSERT_EQ(Focus(), Form4().edit(Detail::EnterpriseName));
  QTest::keyClicks(Focus(), "Sever");
  EXPECT_EQ(Sheet().Details().Text(Detail::EnterpriseName), "Sever");
}

TEST_F(FocusAndLookTest, ReopenedBoxGetsTheFocus) {
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  PressWithSpace("ConfirmCounts");
  PressWithSpace("ReopenCounts");
  EXPECT_EQ(FocusName(), FieldName(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol)));
}

// The caption of a silver box is black like its labels; an open box keeps yellow on black.
TEST_F(FocusAndLookTest, CaptionsAreReadableOnBlackAndOnSilver) {
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  Bench().Confirm(Stage::Counts);
  ProcessEvents();
  for (const char* name : {"CountsBox", "DrivingTimeBox"}) {
    SCOPED_TRACE(name);
    auto* box = Find<ui::Box>(name);
    ASSERT_NE(box, nullptr);
    const QImage image = Grab(box);
    const QRect caption(8, 0, box->fontMetrics().horizontalAdvance(box->title()),
                        box->fontMetrics().height());
    int dark = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x)
        dark += image.pixelColor(x, y).lightness() < 60;
    if (box->silver()) {
      EXPECT_EQ(YellowPixels(image, caption), 0);
      EXPECT_GT(dark, 50);
    } else {
      EXPECT_GT(YellowPixels(image, caption), 50);
    }
  }
}

// Under the mouse a button of a box only shades the box's colour, and with the focus it wears a
// frame that stands out from the box: yellow on black, black on silver.
TEST_F(FocusAndLookTest, BoxButtonsShowHoverAndFocusInTheBoxColours) {
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  Bench().Confirm(Stage::Counts);  // ReopenCounts now on silver
  ProcessEvents();
  for (const char* name : {"ConfirmDrivingTime", "ReopenCounts"}) {
    SCOPED_TRACE(name);
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr);
    const bool onSilver = std::string(name) == "ReopenCounts";
    const QColor back = button->palette().color(QPalette::Window);
    ASSERT_EQ(back.lightness() > 128, onSilver);
    const QPoint corners[] = {{2, 2},
                              {button->width() - 3, 2},
                              {2, button->height() - 3},
                              {button->width() - 3, button->height() - 3}};

    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = Grab(button, QString::fromLatin1(name) + "_hover");
    button->setAttribute(Qt::WA_UnderMouse, false);
    for (QPoint p : corners) {
      const int lightness = At(hovered, p).lightness();
      if (onSilver)
        EXPECT_LT(lightness, back.lightness()) << "hover does not show";
      else
        EXPECT_LT(lightness, 80) << "hover turns the black box light";
      EXPECT_GT(std::abs(lightness - back.lightness()), 8) << "hover does not show";
    }

    button->setFocus(Qt::TabFocusReason);
    const QImage focused = Grab(button, QString::fromLatin1(name) + "_focus");
    const QPoint edges[] = {{0, button->height() / 2},
                            {button->width() - 1, button->height() / 2},
                            {button->width() / 2, 0},
                            {button->width() / 2, button->height() - 1}};
    for (QPoint p : edges) {
      const QColor c = At(focused, p);
      if (onSilver)
        EXPECT_LT(c.lightness(), 40) << "no dark frame at " << p.x() << "," << p.y();
      else
        EXPECT_TRUE(Yellowish(c)) << "no yellow frame at " << p.x() << "," << p.y();
    }
  }
}

TEST_F(FocusAndLookTest, ExportButtonsKeepTheirYellowCaptionsUnderTheMouse) {
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  for (Stage stage : kAllStages) Bench().Confirm(stage);
  ProcessEvents();
  for (const char* name : {"OpenTemplate", "ExportDialog", "Exit"}) {
    SCOPED_TRACE(name);
    auto* button = Find<QAbstractButton>(name);
    ASSERT_TRUE(button && button->isVisible());
    const int plain = YellowPixels(Grab(button), button->rect());
    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = Grab(button, QString::fromLatin1(name) + "_hover");
    button->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_LT(hovered.pixelColor(2, 2).lightness(), 80);
    EXPECT_GE(YellowPixels(hovered, button->rect()), plain * 9 / 10) << "caption lost";
    button->setFocus(Qt::TabFocusReason);
    EXPECT_GT(YellowPixels(Grab(button, QString::fromLatin1(name) + "_focus"), button->rect()),
              plain + button->width())
        << "no focus frame";
  }
}

// Radio and push buttons of a black box draw the style's focus frame, in yellow.
TEST_F(FocusAndLookTest, RadioAndPushButtonFocusFramesAreYellow) {
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  for (Stage stage : kAllStages) Bench().Confirm(stage);
  ProcessEvents();
  for (const char* name : {"TemplateChoice[1]", "DetailButton[337]"}) {
    SCOPED_TRACE(name);
    auto* button = Find<QAbstractButton>(name);
    ASSERT_TRUE(button && button->isVisible());
    Find("TemplateChoice[2]")->setFocus();  // away from it
    const int plain = YellowPixels(Grab(button), button->rect());
    Form1().setAttribute(Qt::WA_KeyboardFocusChange);
    button->setFocus(Qt::TabFocusReason);
    EXPECT_GT(YellowPixels(Grab(button, QString::fromLatin1(name) + "_focus"), button->rect()),
              plain + 10);
  }
}

}  // namespace
}  // namespace karbex::test
