// JPEG decoding through libjpeg: the title picture, other colour models, and broken data.
#include <QBuffer>
#include <QFile>

#include "tests/ui/ui_test_fixture.h"
#include "ui/application.h"
#include "ui/jpeg_image.h"

namespace karbex::test {
namespace {

QByteArray Encode(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "JPG", 95));
  return bytes;
}

TEST(JpegImageTest, TitlePictureDecodesAtItsSize) {
  ui::InitResources();
  const QImage image = ui::LoadJpeg(QStringLiteral(":/pictures/title.jpg"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(684, 466));
  // Red letters in the middle of the picture.
  const QColor letters = image.pixelColor(342, 180);
  EXPECT_GT(letters.red(), 2 * letters.green());
}

TEST(JpegImageTest, ColourAndGreyPicturesComeOutAsRgb) {
  QImage colour(40, 30, QImage::Format_RGB32);
  colour.fill(QColor(20, 200, 60));
  QImage grey(40, 30, QImage::Format_Grayscale8);
  grey.fill(QColor(128, 128, 128));
  const struct {
    const char* name;
    QImage source;
  } rows[] = {{"colour", colour}, {"grey", grey}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QImage decoded = ui::DecodeJpeg(Encode(row.source));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), row.source.size());
    const QColor expected = row.source.pixelColor(20, 15), got = decoded.pixelColor(20, 15);
    EXPECT_NEAR(got.red(), expected.red(), 6);
    EXPECT_NEAR(got.green(), expected.green(), 6);
    EXPECT_NEAR(got.blue(), expected.blue(), 6);
  }
}

TEST(JpegImageTest, BrokenDataGivesANullImage) {
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QByteArray good = Encode(picture);
  const struct {
    const char* name;
    QByteArray data;
  } rows[] = {
      {"empty", {}},
      {"not a jpeg", QByteArray("\x89PNG\r\n\x1a\n this is no jpeg")},
      {"only the start marker", good.left(2)},
      {"header cut short", good.left(good.size() / 8)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(ui::DecodeJpeg(row.data).isNull());
  }
  EXPECT_TRUE(ui::LoadJpeg(QStringLiteral("/nonexistent/title.jpg")).isNull());
}

}  // namespace
}  // namespace karbex::test
