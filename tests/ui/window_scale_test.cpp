// The window on a scaled desktop. CMake runs this test at 100 % and again on offscreen screens of
// 120, 144, 168 and 192 dots per inch (125 % to 200 %, what desktops set in Xft.dpi) and with
// QT_SCALE_FACTOR, passing the factor as --scale-percent=N. The whole window scales with the
// desktop: the text fits as at 100 % (no large-font message), every control stands at the
// layout's place times the factor, and the pictures are drawn from their sharp copies.
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <cmath>

#include "tests/ui/ui_test_fixture.h"
#include "ui/pictures.h"
#include "ui/title_bar.h"
#include "ui/title_page.h"

namespace karbex::test {
namespace {

qreal ExpectedFactor() {
  for (const QString& argument : QCoreApplication::arguments())
    if (argument.startsWith(QLatin1String("--scale-percent=")))
      return argument.section(QLatin1Char('='), 1).toDouble() / 100.0;
  return 1.0;
}

// Mean difference of the colour channels; the images must have the same size.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}

class WindowScaleTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowMainWindow();
    Form1().pageSet();  // the cells of the pages not shown too, which come when first shown
  }

  const qreal factor_ = ExpectedFactor();
};

TEST_F(WindowScaleTest, TheWholeWindowScalesAndTheTextFitsAsAt100Percent) {
  EXPECT_TRUE(messenger_.shown.empty()) << messenger_.shown.front().text;
  EXPECT_TRUE(Form1().isVisible());
  EXPECT_DOUBLE_EQ(Form1().devicePixelRatioF(), factor_);
  EXPECT_EQ(Form1().titlePage()->fontProbe()->width(), ui::kFontProbeWidth);
  EXPECT_TRUE(Timer("AutoAdvanceTimer")->isActive());
  const QImage window = Form1().grab().toImage();
  EXPECT_NEAR(window.width(), 702 * factor_, 1);
  EXPECT_NEAR(window.height(), 505 * factor_, 1);
}

// In device pixels, each control is where the layout has it, times the factor, within 2 pixels.
TEST_F(WindowScaleTest, EveryControlStandsAtTheLayoutsPlaceTimesTheFactor) {
  Bench().Forward();
  Sheet().SetText(field::VehicleCount(VehicleGroup::Truck, CountFuel::Petrol), "10");
  for (Stage stage : kAllStages) Bench().Confirm(stage);
  ProcessEvents();
  struct Row {
    const char* name;
    QRect layout;  // in the widget it is placed on
  };
  const Row rows[] = {
      {"TitleBand", {4, 4, 696, 21}},       {"SaveButton", {479, 4, 22, 20}},
      {"OpenButton", {503, 4, 22, 20}},     {"BackButton", {529, 4, 22, 20}},
      {"ForwardButton", {593, 4, 22, 20}},  {"MethodsButton", {632, 4, 20, 20}},
      {"MinimiseButton", {653, 4, 20, 20}}, {"CloseButton", {674, 4, 20, 20}},
      {"TitlePicture", {8, 0, 684, 466}},   {"LightOffButton", {9, 12, 23, 22}},
      {"EmailButton", {452, 450, 115, 16}}, {"WebButton", {573, 450, 115, 16}},
      {"CountsBox", {5, 4, 686, 254}},      {"DrivingTimeBox", {5, 262, 686, 208}},
      {"FuelBox", {4, 5, 689, 467}},        {"SummaryBox", {5, 4, 686, 342}},
      {"ExportBox", {5, 352, 686, 105}},    {"HeavyMetalsBox", {5, 4, 686, 254}},
      {"SheetBox[CO]", {5, 4, 686, 466}},   {"OpenTemplate", {200, 15, 105, 55}},
      {"Exit", {607, 27, 60, 55}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* w = Find(row.name);
    ASSERT_NE(w, nullptr);
    const qreal ratio = w->devicePixelRatioF();
    const QRectF device(QPointF(w->pos()) * ratio, QSizeF(w->size()) * ratio);
    const QRectF expected(QPointF(row.layout.topLeft()) * factor_,
                          QSizeF(row.layout.size()) * factor_);
    EXPECT_NEAR(device.left(), expected.left(), 2);
    EXPECT_NEAR(device.top(), expected.top(), 2);
    EXPECT_NEAR(device.width(), expected.width(), 2);
    EXPECT_NEAR(device.height(), expected.height(), 2);
  }
}

// The band, the title picture and a button's glyph come from the copies at twice the size, so a
// scaled desktop shows them as sharp as its text rather than blown up from the small ones.
TEST_F(WindowScaleTest, PicturesAreDrawnForTheDevicePixels) {
  Fire(Timer("TitleRevealTimer"));
  ProcessEvents();
  struct Row {
    QWidget* widget;
    const char* picture;
  };
  const Row rows[] = {
      {Form1().titleBar()->band(), ":/pictures/title_band.png"},
      {Form1().titlePage()->titlePicture(), ":/pictures/title.jpg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.picture);
    const QImage drawn = row.widget->grab().toImage();
    const QImage sharp = ui::PictureAt(QString::fromLatin1(row.picture), factor_)
                             .toImage()
                             .copy(QRect(QPoint(0, 0), drawn.size()));
    ASSERT_EQ(sharp.size(), drawn.size());
    EXPECT_LT(MeanDifference(drawn, sharp), 1.0);
    if (factor_ == 1.0) continue;
    const QImage blownUp =
        ui::PictureAt(QString::fromLatin1(row.picture), 1.0)
            .toImage()
            .scaled(drawn.size() + QSize(1, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .copy(QRect(QPoint(0, 0), drawn.size()));
    EXPECT_GT(MeanDifference(drawn, blownUp), 1.5) << "drawn from the small picture";
  }
  const QIcon glyph = Form1().titleBar()->closeButton()->icon();
  const QSize device = glyph.pixmap(QSize(20, 20), factor_).deviceIndependentSize().toSize();
  EXPECT_EQ(device, QSize(20, 20));
  EXPECT_EQ(glyph.pixmap(QSize(20, 20), factor_).size(),
            QSize(qRound(20 * factor_), qRound(20 * factor_)));
  if (factor_ > 1.0) {
    EXPECT_TRUE(glyph.availableSizes().contains(QSize(40, 40)));
  }
}

}  // namespace
}  // namespace karbex::test
