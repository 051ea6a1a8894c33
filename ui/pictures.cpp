#include "ui/pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

#include "ui/jpeg_image.h"

namespace karbex::ui {
namespace {

QImage Load(const QString& path) {
  if (path.endsWith(QLatin1String(".jpg"))) return LoadJpeg(path);
  // Told the format, the reader takes Qt's own PNG code: left to guess, it would first load
  // every image plugin, some 2 ms before the first paint.
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// Qt's own icons pick, between a ratio of 1 and 2, the small picture and let it be blown up;
// this one scales the larger copy down to the exact device size. Each copy is decoded when first
// drawn, so a desktop at 100 % never decodes the large ones.
class PictureIconEngine : public QIconEngine {
 public:
  explicit PictureIconEngine(QString path) : path_(std::move(path)) {}

  QIconEngine* clone() const override { return new PictureIconEngine(path_); }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes{Plain().size()};
    if (!Twice().isNull()) sizes.append(Twice().size());
    return sizes;
  }
  bool isNull() override { return Plain().isNull(); }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const QImage& plain = Plain();
    const bool small = size.width() <= plain.width() && size.height() <= plain.height();
    const QImage& source = small || Twice().isNull() ? plain : Twice();
    QPixmap pixmap =
        QPixmap::fromImage(source.size() == size ? source
                                                 : source.scaled(size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation));
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
      QStyleOption option;
      option.palette = QApplication::palette();
      pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    return pixmap;
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    QPixmap scaled = pixmap(size, mode, state);
    scaled.setDevicePixelRatio(scale);
    return scaled;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QSize device(static_cast<int>(std::lround(rect.width() * ratio)),
                       static_cast<int>(std::lround(rect.height() * ratio)));
    QPixmap pixmap = this->pixmap(device, mode, state);
    pixmap.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), pixmap);
  }

 private:
  const QImage& Plain() {
    if (!plainLoaded_) {
      plain_ = Load(path_);
      plainLoaded_ = true;
    }
    return plain_;
  }
  const QImage& Twice() {
    if (!twiceLoaded_) {
      twice_ = Load(TwiceSizePath(path_));
      twiceLoaded_ = true;
    }
    return twice_;
  }

  QString path_;
  QImage plain_, twice_;
  bool plainLoaded_ = false, twiceLoaded_ = false;
};

}  // namespace

QString TwiceSizePath(const QString& path) {
  QString twice = path;
  const qsizetype dot = twice.lastIndexOf(QLatin1Char('.'));
  twice.insert(dot < 0 ? twice.size() : dot, QLatin1String("@2x"));
  return twice;
}

QPixmap PictureAt(const QString& path, qreal ratio) {
  const QImage plain = Load(path);
  if (plain.isNull() || ratio <= 1.0) return QPixmap::fromImage(plain, Qt::NoFormatConversion);
  QImage image = Load(TwiceSizePath(path));
  if (image.isNull()) image = plain;
  const QSize device(static_cast<int>(std::lround(plain.width() * ratio)),
                     static_cast<int>(std::lround(plain.height() * ratio)));
  if (image.size() != device)
    image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

QIcon PictureIcon(const QString& path) {
  if (!QFile::exists(path)) return QIcon();
  return QIcon(new PictureIconEngine(path));
}

}  // namespace karbex::ui
