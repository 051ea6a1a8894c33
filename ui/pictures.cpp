#include "ui/pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

#include "ui/jpeg_image.h"

namespace karbex::ui {
namespace {

QImage Load(const QString& path) {
  if (path.endsWith(QLatin1String(".jpg"))) return LoadJpeg(path);
  return QImage(path);
}

// Qt's own icons pick, between a ratio of 1 and 2, the small picture and let it be blown up;
// this one scales the larger copy down to the exact device size.
class PictureIconEngine : public QIconEngine {
 public:
  PictureIconEngine(QImage plain, QImage twice)
      : plain_(std::move(plain)), twice_(std::move(twice)) {}

  QIconEngine* clone() const override { return new PictureIconEngine(plain_, twice_); }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes{plain_.size()};
    if (!twice_.isNull()) sizes.append(twice_.size());
    return sizes;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const QImage& source =
        twice_.isNull() || (size.width() <= plain_.width() && size.height() <= plain_.height())
            ? plain_
            : twice_;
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
  QImage plain_;
  QImage twice_;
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
  QImage plain = Load(path);
  if (plain.isNull()) return QIcon();
  return QIcon(new PictureIconEngine(std::move(plain), Load(TwiceSizePath(path))));
}

}  // namespace karbex::ui
