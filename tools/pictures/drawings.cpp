#include "drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <random>

namespace pictures {
namespace {

QImage Blank(int w, int h, QColor fill = Qt::transparent) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

QFont Bold(int pixels, bool italic = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Running-bond brickwork; the fixed seed keeps the output the same from run to run.
void Bricks(QPainter& p, const QRect& area, int bw, int bh, QColor mortar, QColor brick,
            int variation, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> shade(-variation, variation);
  p.fillRect(area, mortar);
  for (int row = 0, y = area.top(); y < area.bottom() + 1; ++row, y += bh) {
    const int offset = (row % 2) ? -bw / 2 : 0;
    for (int x = area.left() + offset; x < area.right() + 1; x += bw) {
      const int d = shade(rng);
      QColor c = QColor::fromRgb(std::clamp(brick.red() + d, 0, 255),
                                 std::clamp(brick.green() + d / 2, 0, 255),
                                 std::clamp(brick.blue() + d / 3, 0, 255));
      QRect r(x + 1, y + 1, bw - 2, bh - 2);
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      g.setColorAt(0, c.lighter(112));
      g.setColorAt(1, c.darker(118));
      p.fillRect(r.intersected(area), g);
    }
  }
}

// Multiplies each pixel by the light of two spotlights over a dim ambient.
void Spotlights(QImage& image, QPointF a, QPointF b, double radius, double ambient) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      auto spot = [&](QPointF c) {
        const double dx = (x - c.x()) / radius, dy = (y - c.y()) / (radius * 1.15);
        const double d2 = dx * dx + dy * dy;
        return std::exp(-d2 * 2.2);
      };
      const double light = std::min(1.25, ambient + spot(a) + spot(b));
      const QRgb px = line[x];
      auto ch = [&](int v) { return std::clamp(static_cast<int>(v * light), 0, 255); };
      line[x] = qRgba(ch(qRed(px)), ch(qGreen(px)), ch(qBlue(px)), qAlpha(px));
    }
  }
}

void Lamp(QPainter& p, QPointF at, double angle) {
  p.save();
  p.translate(at);
  p.rotate(angle);
  QLinearGradient body(-9, 0, 9, 0);
  body.setColorAt(0, QColor(40, 40, 44));
  body.setColorAt(0.5, QColor(120, 120, 128));
  body.setColorAt(1, QColor(30, 30, 34));
  p.setPen(QPen(QColor(15, 15, 15), 1));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(-9, -4, 18, 22), 3, 3);
  p.setBrush(QColor(255, 248, 210));
  p.drawEllipse(QRectF(-8, 15, 16, 6));
  p.restore();
}

QPainterPath TextPath(const QString& text, const QFont& font, QPointF centre) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF box = path.boundingRect();
  path.translate(centre - box.center());
  return path;
}

void RedLetters(QPainter& p, const QPainterPath& path) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 170));
  p.drawPath(path.translated(5, 6));
  const QRectF box = path.boundingRect();
  QLinearGradient red(box.topLeft(), box.bottomLeft());
  red.setColorAt(0, QColor(255, 90, 70));
  red.setColorAt(0.45, QColor(222, 18, 12));
  red.setColorAt(1, QColor(120, 0, 0));
  p.setPen(QPen(QColor(70, 0, 0), 2));
  p.setBrush(red);
  p.drawPath(path);
}

}  // namespace

QImage TitlePicture() {
  QImage image = Blank(684, 466, Qt::black);
  {
    QPainter p(&image);
    Bricks(p, image.rect(), 52, 22, QColor(70, 64, 58), QColor(150, 64, 40), 22, 2004);
  }
  Spotlights(image, QPointF(200, 215), QPointF(484, 215), 250, 0.10);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Faint beams from the lamps down onto the wall.
  for (QPointF lamp : {QPointF(160, 8), QPointF(524, 8)}) {
    const double toward = lamp.x() < 342 ? 40 : -40;
    QPainterPath beam;
    beam.moveTo(lamp + QPointF(-6, 12));
    beam.lineTo(lamp + QPointF(6, 12));
    beam.lineTo(QPointF(lamp.x() + toward + 150, 420));
    beam.lineTo(QPointF(lamp.x() + toward - 150, 420));
    beam.closeSubpath();
    QLinearGradient glow(lamp, QPointF(lamp.x(), 420));
    glow.setColorAt(0, QColor(255, 245, 200, 70));
    glow.setColorAt(1, QColor(255, 245, 200, 0));
    p.fillPath(beam, glow);
  }
  Lamp(p, QPointF(160, 2), -18);
  Lamp(p, QPointF(524, 2), 18);
  RedLetters(p, TextPath(QStringLiteral("Karbex"), Bold(132, true), QPointF(342, 180)));
  RedLetters(p, TextPath(QStringLiteral("2004"), Bold(110, true), QPointF(342, 310)));
  return image;
}

QImage TitleBand() {
  QImage image = Blank(696, 21, QColor(20, 30, 70));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Bricks(p, image.rect(), 18, 7, QColor(22, 32, 78), QColor(52, 92, 178), 18, 21);
  QLinearGradient bevel(0, 0, 0, 21);
  bevel.setColorAt(0, QColor(255, 255, 255, 70));
  bevel.setColorAt(0.2, QColor(255, 255, 255, 0));
  bevel.setColorAt(0.8, QColor(0, 0, 0, 0));
  bevel.setColorAt(1, QColor(0, 0, 0, 110));
  p.fillRect(image.rect(), bevel);
  // Emblem: a green leaf over a wheel in a yellow ring.
  p.setPen(QPen(QColor(255, 214, 40), 2));
  p.setBrush(QColor(16, 40, 90));
  p.drawEllipse(QRectF(3, 1.5, 18, 18));
  p.setPen(QPen(QColor(220, 220, 220), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(7, 5.5, 10, 10));
  QPainterPath leaf;
  leaf.moveTo(7, 15);
  leaf.cubicTo(7, 6, 14, 4, 18, 4);
  leaf.cubicTo(18, 9, 15, 15, 7, 15);
  p.setPen(QPen(QColor(10, 80, 20), 0.8));
  p.setBrush(QColor(70, 200, 70));
  p.drawPath(leaf);
  return image;
}

QImage Bulb(bool lit) {
  QImage image = Blank(23, 22);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(11.5, 8.5);
  if (lit) {
    p.setPen(QPen(QColor(255, 230, 90), 1.2));
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4 + M_PI / 8;
      if (std::sin(a) > 0.6) continue;  // no rays where the base is
      p.drawLine(centre + QPointF(std::cos(a) * 8, std::sin(a) * 8),
                 centre + QPointF(std::cos(a) * 11, std::sin(a) * 11));
    }
  }
  QRadialGradient glass(centre - QPointF(2, 2), 8);
  glass.setColorAt(0, lit ? QColor(255, 255, 220) : QColor(200, 200, 205));
  glass.setColorAt(1, lit ? QColor(250, 200, 20) : QColor(95, 95, 105));
  p.setPen(QPen(lit ? QColor(160, 110, 0) : QColor(50, 50, 55), 1));
  p.setBrush(glass);
  p.drawEllipse(centre, 6.5, 6.5);
  p.setBrush(QColor(150, 150, 150));
  p.setPen(QPen(QColor(60, 60, 60), 0.8));
  p.drawRect(QRectF(8.5, 14.5, 6, 5));
  p.drawLine(QPointF(8.5, 16.2), QPointF(14.5, 16.2));
  p.drawLine(QPointF(8.5, 17.9), QPointF(14.5, 17.9));
  return image;
}

QImage Arrow(bool left) {
  QImage image = Blank(22, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath arrow;
  arrow.moveTo(3, 10);
  arrow.lineTo(11, 3);
  arrow.lineTo(11, 7);
  arrow.lineTo(19, 7);
  arrow.lineTo(19, 13);
  arrow.lineTo(11, 13);
  arrow.lineTo(11, 17);
  arrow.closeSubpath();
  if (!left) p.setTransform(QTransform(-1, 0, 0, 1, 22, 0));
  QLinearGradient fill(0, 3, 0, 17);
  fill.setColorAt(0, QColor(255, 250, 190));
  fill.setColorAt(1, QColor(235, 180, 20));
  p.setPen(QPen(QColor(20, 20, 40), 1.2));
  p.setBrush(fill);
  p.drawPath(arrow);
  return image;
}

QImage SaveDisk() {
  QImage image = Blank(22, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A diskette: dark blue body, silver shutter at the top, white label below.
  QPainterPath body;
  body.moveTo(3.5, 1.5);
  body.lineTo(16.5, 1.5);
  body.lineTo(19.5, 4.5);
  body.lineTo(19.5, 18.5);
  body.lineTo(3.5, 18.5);
  body.closeSubpath();
  QLinearGradient blue(0, 1, 0, 19);
  blue.setColorAt(0, QColor(70, 110, 200));
  blue.setColorAt(1, QColor(20, 40, 120));
  p.setPen(QPen(QColor(10, 15, 50), 1));
  p.setBrush(blue);
  p.drawPath(body);
  p.setPen(QPen(QColor(90, 90, 100), 0.8));
  p.setBrush(QColor(215, 218, 226));
  p.drawRect(QRectF(6.5, 1.5, 9, 5.5));
  p.setBrush(QColor(40, 50, 90));
  p.drawRect(QRectF(12, 2.5, 2, 3.5));
  p.setPen(QPen(QColor(120, 120, 130), 0.8));
  p.setBrush(QColor(252, 252, 248));
  p.drawRect(QRectF(5.5, 10.5, 12, 8));
  p.setPen(QPen(QColor(180, 40, 40), 0.8));
  p.drawLine(QPointF(7, 13), QPointF(16, 13));
  p.setPen(QPen(QColor(120, 120, 160), 0.7));
  p.drawLine(QPointF(7, 15.5), QPointF(16, 15.5));
  return image;
}

QImage OpenFolder() {
  QImage image = Blank(22, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // An open folder with a green arrow coming out of it.
  QPainterPath back;
  back.moveTo(1.5, 5.5);
  back.lineTo(7.5, 5.5);
  back.lineTo(9.5, 7.5);
  back.lineTo(17.5, 7.5);
  back.lineTo(17.5, 18.5);
  back.lineTo(1.5, 18.5);
  back.closeSubpath();
  p.setPen(QPen(QColor(120, 80, 0), 1));
  p.setBrush(QColor(220, 170, 40));
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(4.5, 10.5);
  front.lineTo(21, 10.5);
  front.lineTo(17.5, 18.5);
  front.lineTo(1.5, 18.5);
  front.closeSubpath();
  QLinearGradient g(0, 10, 0, 19);
  g.setColorAt(0, QColor(255, 228, 120));
  g.setColorAt(1, QColor(225, 170, 30));
  p.setBrush(g);
  p.drawPath(front);
  QPainterPath arrow;
  arrow.moveTo(15, 0.5);
  arrow.lineTo(20.5, 5);
  arrow.lineTo(17.5, 5);
  arrow.lineTo(17.5, 9);
  arrow.lineTo(12.5, 9);
  arrow.lineTo(12.5, 5);
  arrow.lineTo(9.5, 5);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(10, 70, 20), 0.9));
  p.setBrush(QColor(60, 180, 70));
  p.drawPath(arrow);
  return image;
}

QImage Book() {
  QImage image = Blank(20, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(70, 30, 10), 1));
  p.setBrush(QColor(150, 60, 20));
  p.drawRoundedRect(QRectF(1, 4, 18, 13), 1.5, 1.5);
  for (bool leftPage : {true, false}) {
    QPainterPath page;
    const double s = leftPage ? -1 : 1;
    page.moveTo(10, 5.5);
    page.cubicTo(10 + s * 3, 3.5, 10 + s * 6, 3.5, 10 + s * 8, 4.5);
    page.lineTo(10 + s * 8, 15);
    page.cubicTo(10 + s * 6, 14, 10 + s * 3, 14, 10, 16);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    p.setBrush(QColor(250, 248, 235));
    p.drawPath(page);
    p.setPen(QPen(QColor(120, 120, 160), 0.7));
    for (double y = 7; y < 14; y += 2)
      p.drawLine(QPointF(10 + s * 2, y), QPointF(10 + s * 6.5, y - 0.6));
  }
  return image;
}

namespace {

// A raised silver face, as the caption buttons of a framed window have.
void CaptionFace(QPainter& p) {
  QLinearGradient face(0, 1, 0, 19);
  face.setColorAt(0, QColor(236, 236, 240));
  face.setColorAt(1, QColor(170, 172, 182));
  p.setPen(QPen(QColor(40, 44, 70), 1));
  p.setBrush(face);
  p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
}

}  // namespace

QImage MinimiseGlyph() {
  QImage image = Blank(20, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  CaptionFace(p);
  p.fillRect(QRectF(5, 12.5, 9, 2.5), QColor(10, 10, 20));
  return image;
}

QImage CloseGlyph() {
  QImage image = Blank(20, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  CaptionFace(p);
  p.setPen(QPen(QColor(170, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 6), QPointF(14, 14));
  p.drawLine(QPointF(14, 6), QPointF(6, 14));
  return image;
}

QImage LetteredButton(const QString& text, QColor letters) {
  QImage image = Blank(80, 24);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient face(0, 0, 0, 24);
  face.setColorAt(0, QColor(250, 250, 250));
  face.setColorAt(1, QColor(196, 196, 200));
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(face);
  p.drawRoundedRect(QRectF(0.5, 0.5, 79, 23), 4, 4);
  const QPainterPath path = TextPath(text, Bold(15), QPointF(40, 12));
  p.setPen(QPen(letters.darker(160), 0.6));
  p.setBrush(letters);
  p.drawPath(path);
  return image;
}

QImage OpenTemplateIcon() {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A page rising from an open folder.
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9.5, 3.5, 15, 18));
  p.setPen(QPen(QColor(40, 80, 180), 1));
  for (double y = 7.5; y < 18; y += 3) p.drawLine(QPointF(12, y), QPointF(22, y));
  QPainterPath folder;
  folder.moveTo(2, 12);
  folder.lineTo(10, 12);
  folder.lineTo(12, 14);
  folder.lineTo(29, 14);
  folder.lineTo(26, 29);
  folder.lineTo(4, 29);
  folder.closeSubpath();
  QLinearGradient g(0, 12, 0, 29);
  g.setColorAt(0, QColor(255, 222, 110));
  g.setColorAt(1, QColor(215, 160, 20));
  p.setPen(QPen(QColor(120, 80, 0), 1));
  p.setBrush(g);
  p.drawPath(folder);
  return image;
}

QImage ExportDialogIcon() {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A document with a blue arrow going into it.
  QPainterPath sheet;
  sheet.moveTo(12.5, 2.5);
  sheet.lineTo(25.5, 2.5);
  sheet.lineTo(30.5, 7.5);
  sheet.lineTo(30.5, 29.5);
  sheet.lineTo(12.5, 29.5);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.setPen(QPen(QColor(40, 80, 180), 1));
  for (double y = 10.5; y < 28; y += 3) p.drawLine(QPointF(16, y), QPointF(28, y));
  QPainterPath arrow;
  arrow.moveTo(1, 13);
  arrow.lineTo(11, 13);
  arrow.lineTo(11, 8);
  arrow.lineTo(20, 16.5);
  arrow.lineTo(11, 25);
  arrow.lineTo(11, 20);
  arrow.lineTo(1, 20);
  arrow.closeSubpath();
  QLinearGradient g(0, 8, 0, 25);
  g.setColorAt(0, QColor(120, 190, 255));
  g.setColorAt(1, QColor(20, 90, 200));
  p.setPen(QPen(QColor(10, 40, 110), 1));
  p.setBrush(g);
  p.drawPath(arrow);
  return image;
}

QImage ExitIcon() {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // An open door with a red arrow leaving through it.
  p.setPen(QPen(QColor(60, 40, 20), 1));
  p.setBrush(QColor(60, 60, 70));
  p.drawRect(QRectF(6.5, 2.5, 16, 27));
  QPainterPath door;
  door.moveTo(6.5, 2.5);
  door.lineTo(15.5, 6.5);
  door.lineTo(15.5, 31);
  door.lineTo(6.5, 29.5);
  door.closeSubpath();
  QLinearGradient wood(6, 0, 16, 0);
  wood.setColorAt(0, QColor(200, 130, 60));
  wood.setColorAt(1, QColor(140, 80, 30));
  p.setBrush(wood);
  p.drawPath(door);
  p.setBrush(QColor(250, 220, 90));
  p.drawEllipse(QPointF(13.5, 17.5), 1.2, 1.2);
  QPainterPath arrow;
  arrow.moveTo(17, 13.5);
  arrow.lineTo(24, 13.5);
  arrow.lineTo(24, 9);
  arrow.lineTo(31, 16.5);
  arrow.lineTo(24, 24);
  arrow.lineTo(24, 19.5);
  arrow.lineTo(17, 19.5);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(100, 0, 0), 1));
  p.setBrush(QColor(230, 30, 20));
  p.drawPath(arrow);
  return image;
}

QImage AppIcon(int size) {
  // Drawn on a 128-unit grid and scaled, so every size shows the same picture.
  const double k = size / 128.0;
  QImage image = Blank(size, size);
  QImage wall = Blank(size, size, Qt::black);
  {
    QPainter w(&wall);
    w.scale(k, k);
    Bricks(w, QRect(0, 0, 128, 128), 32, 14, QColor(70, 64, 58), QColor(150, 64, 40), 22, 7);
  }
  Spotlights(wall, QPointF(64 * k, 50 * k), QPointF(64 * k, 50 * k), 70 * k, 0.25);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(k, k);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(4, 4, 120, 120), 18, 18);
  p.setClipPath(frame);
  p.drawImage(QRectF(0, 0, 128, 128), wall);
  p.setClipping(false);
  p.setPen(QPen(QColor(30, 20, 20), 3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(frame);
  RedLetters(p, TextPath(QStringLiteral("K"), Bold(96, true), QPointF(64, 66)));
  return image;
}

}  // namespace pictures
