#include "drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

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

struct Brick {
  QRect rect;
  QColor colour;
};

// Running-bond brickwork; the fixed seed keeps the output the same from run to run.
std::vector<Brick> BrickLayout(const QRect& area, int bw, int bh, QColor brick, int variation,
                               unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> shade(-variation, variation);
  std::vector<Brick> bricks;
  for (int row = 0, y = area.top(); y < area.bottom() + 1; ++row, y += bh) {
    const int offset = (row % 2) ? -bw / 2 : 0;
    for (int x = area.left() + offset; x < area.right() + 1; x += bw) {
      const int d = shade(rng);
      bricks.push_back({QRect(x + 1, y + 1, bw - 2, bh - 2),
                        QColor::fromRgb(std::clamp(brick.red() + d, 0, 255),
                                        std::clamp(brick.green() + d / 2, 0, 255),
                                        std::clamp(brick.blue() + d / 3, 0, 255))});
    }
  }
  return bricks;
}

void Bricks(QPainter& p, const QRect& area, int bw, int bh, QColor mortar, QColor brick,
            int variation, unsigned seed) {
  p.fillRect(area, mortar);
  for (const auto& [r, c] : BrickLayout(area, bw, bh, brick, variation, seed)) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(112));
    g.setColorAt(1, c.darker(118));
    p.fillRect(r.intersected(area), g);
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

// A picture of the given size in window pixels, drawn by `draw` with smoothed edges, `scale`
// device pixels to a window pixel (2 for the screens of a 200 % desktop).
template <typename Draw>
QImage Drawn(int w, int h, int scale, Draw draw, QColor fill = Qt::transparent) {
  QImage image = Blank(w * scale, h * scale, fill);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  draw(p);
  p.end();
  return image;
}

// A closed outline through the corners, in order.
QPainterPath Outline(std::initializer_list<QPointF> corners) {
  QPainterPath path;
  path.moveTo(*corners.begin());
  for (auto c = corners.begin() + 1; c != corners.end(); ++c) path.lineTo(*c);
  path.closeSubpath();
  return path;
}

QLinearGradient Fade(QPointF from, QPointF to, QColor start, QColor end) {
  QLinearGradient g(from, to);
  g.setColorAt(0, start);
  g.setColorAt(1, end);
  return g;
}

void Fill(QPainter& p, const QPainterPath& path, const QPen& edge, const QBrush& inside) {
  p.setPen(edge);
  p.setBrush(inside);
  p.drawPath(path);
}

// The blue lines of writing on a page, three pixels apart.
void Writing(QPainter& p, double left, double right, double top, double bottom) {
  p.setPen(QPen(QColor(40, 80, 180), 1));
  for (double y = top; y < bottom; y += 3) p.drawLine(QPointF(left, y), QPointF(right, y));
}

}  // namespace

QImage TitlePicture(int scale) {
  QImage image = Blank(684 * scale, 466 * scale, Qt::black);
  {
    QPainter p(&image);
    p.scale(scale, scale);
    Bricks(p, QRect(0, 0, 684, 466), 52, 22, QColor(70, 64, 58), QColor(150, 64, 40), 22, 2004);
  }
  Spotlights(image, QPointF(200, 215) * scale, QPointF(484, 215) * scale, 250.0 * scale, 0.10);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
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

QImage TitleBand(int scale) {
  return Drawn(
      696, 21, scale,
      [](QPainter& p) {
        const QRect band(0, 0, 696, 21);
        Bricks(p, band, 18, 7, QColor(22, 32, 78), QColor(52, 92, 178), 18, 21);
        QLinearGradient bevel(0, 0, 0, 21);
        bevel.setColorAt(0, QColor(255, 255, 255, 70));
        bevel.setColorAt(0.2, QColor(255, 255, 255, 0));
        bevel.setColorAt(0.8, QColor(0, 0, 0, 0));
        bevel.setColorAt(1, QColor(0, 0, 0, 110));
        p.fillRect(band, bevel);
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
        Fill(p, leaf, QPen(QColor(10, 80, 20), 0.8), QColor(70, 200, 70));
      },
      QColor(20, 30, 70));
}

QImage Bulb(bool lit, int scale) {
  return Drawn(23, 22, scale, [lit](QPainter& p) {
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
  });
}

QImage Arrow(bool left, int scale) {
  return Drawn(22, 20, scale, [left](QPainter& p) {
    const QPainterPath arrow =
        Outline({{3, 10}, {11, 3}, {11, 7}, {19, 7}, {19, 13}, {11, 13}, {11, 17}});
    if (!left) p.setTransform(QTransform(-1, 0, 0, 1, 22, 0), true);
    Fill(p, arrow, QPen(QColor(20, 20, 40), 1.2),
         Fade({0, 3}, {0, 17}, QColor(255, 250, 190), QColor(235, 180, 20)));
  });
}

QImage SaveDisk(int scale) {
  return Drawn(22, 20, scale, [](QPainter& p) {
    // A diskette: dark blue body, silver shutter at the top, white label below.
    Fill(p, Outline({{3.5, 1.5}, {16.5, 1.5}, {19.5, 4.5}, {19.5, 18.5}, {3.5, 18.5}}),
         QPen(QColor(10, 15, 50), 1),
         Fade({0, 1}, {0, 19}, QColor(70, 110, 200), QColor(20, 40, 120)));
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
  });
}

QImage OpenFolder(int scale) {
  return Drawn(22, 20, scale, [](QPainter& p) {
    // An open folder with a green arrow coming out of it.
    const QPen brown(QColor(120, 80, 0), 1);
    Fill(p, Outline({{1.5, 5.5}, {7.5, 5.5}, {9.5, 7.5}, {17.5, 7.5}, {17.5, 18.5}, {1.5, 18.5}}),
         brown, QColor(220, 170, 40));
    Fill(p, Outline({{4.5, 10.5}, {21, 10.5}, {17.5, 18.5}, {1.5, 18.5}}), brown,
         Fade({0, 10}, {0, 19}, QColor(255, 228, 120), QColor(225, 170, 30)));
    Fill(p, Outline({{15, 0.5}, {20.5, 5}, {17.5, 5}, {17.5, 9}, {12.5, 9}, {12.5, 5}, {9.5, 5}}),
         QPen(QColor(10, 70, 20), 0.9), QColor(60, 180, 70));
  });
}

QImage DetailsCard(int scale) {
  return Drawn(22, 20, scale, [](QPainter& p) {
    // A filled-in card with a garage (red roof over a grey door) in its corner.
    Fill(p, Outline({{2.5, 2.5}, {19.5, 2.5}, {19.5, 18.5}, {2.5, 18.5}}),
         QPen(QColor(70, 70, 90), 1), QColor(252, 252, 244));
    Fill(p, Outline({{4, 8.5}, {7.5, 5}, {11, 8.5}}), QPen(QColor(120, 20, 10), 0.8),
         QColor(210, 50, 30));
    p.setPen(QPen(QColor(70, 70, 80), 0.7));
    p.setBrush(QColor(170, 175, 185));
    p.drawRect(QRectF(5, 8.5, 5, 4));
    p.setPen(QPen(QColor(40, 60, 160), 1));
    for (double y : {6.0, 9.5}) p.drawLine(QPointF(12.5, y), QPointF(17.5, y));
    for (double y : {14.0, 16.5}) p.drawLine(QPointF(4.5, y), QPointF(17.5, y));
  });
}

QImage EnterpriseIcon(int scale) {
  return Drawn(22, 20, scale, [](QPainter& p) {
    // Three garages in a row, red roofs over grey doors: an enterprise of several depots.
    for (int i = 0; i < 3; ++i) {
      const double x = 1 + i * 7;
      const double y = i == 1 ? 3 : 7;
      Fill(p, Outline({{x, y + 4}, {x + 3.5, y}, {x + 7, y + 4}}), QPen(QColor(120, 20, 10), 0.8),
           QColor(210, 50, 30));
      p.setPen(QPen(QColor(70, 70, 80), 0.8));
      p.setBrush(QColor(235, 235, 225));
      p.drawRect(QRectF(x + 0.5, y + 4, 6, 18.5 - y - 4));
      p.setBrush(QColor(150, 155, 170));
      p.drawRect(QRectF(x + 2, 13.5, 3, 5));
    }
  });
}

QImage Book(int scale) {
  return Drawn(20, 20, scale, [](QPainter& p) {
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
      Fill(p, page, QPen(QColor(90, 90, 90), 0.8), QColor(250, 248, 235));
      p.setPen(QPen(QColor(120, 120, 160), 0.7));
      for (double y = 7; y < 14; y += 2)
        p.drawLine(QPointF(10 + s * 2, y), QPointF(10 + s * 6.5, y - 0.6));
    }
  });
}

namespace {

// A raised silver face, as the caption buttons of a framed window have.
void CaptionFace(QPainter& p) {
  p.setPen(QPen(QColor(40, 44, 70), 1));
  p.setBrush(Fade({0, 1}, {0, 19}, QColor(236, 236, 240), QColor(170, 172, 182)));
  p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
}

}  // namespace

QImage MinimiseGlyph(int scale) {
  return Drawn(20, 20, scale, [](QPainter& p) {
    CaptionFace(p);
    p.fillRect(QRectF(5, 12.5, 9, 2.5), QColor(10, 10, 20));
  });
}

QImage CloseGlyph(int scale) {
  return Drawn(20, 20, scale, [](QPainter& p) {
    CaptionFace(p);
    p.setPen(QPen(QColor(170, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(14, 14));
    p.drawLine(QPointF(14, 6), QPointF(6, 14));
  });
}

QImage LetteredButton(const QString& text, QColor letters, int scale) {
  return Drawn(80, 24, scale, [&](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Fade({0, 0}, {0, 24}, QColor(250, 250, 250), QColor(196, 196, 200)));
    p.drawRoundedRect(QRectF(0.5, 0.5, 79, 23), 4, 4);
    Fill(p, TextPath(text, Bold(15), QPointF(40, 12)), QPen(letters.darker(160), 0.6), letters);
  });
}

QImage OpenTemplateIcon(int scale) {
  return Drawn(32, 32, scale, [](QPainter& p) {
    // A page rising from an open folder.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 15, 18));
    Writing(p, 12, 22, 7.5, 18);
    Fill(p, Outline({{2, 12}, {10, 12}, {12, 14}, {29, 14}, {26, 29}, {4, 29}}),
         QPen(QColor(120, 80, 0), 1),
         Fade({0, 12}, {0, 29}, QColor(255, 222, 110), QColor(215, 160, 20)));
  });
}

QImage ExportDialogIcon(int scale) {
  return Drawn(32, 32, scale, [](QPainter& p) {
    // A document with a blue arrow going into it.
    Fill(p, Outline({{12.5, 2.5}, {25.5, 2.5}, {30.5, 7.5}, {30.5, 29.5}, {12.5, 29.5}}),
         QPen(QColor(90, 90, 90), 1), Qt::white);
    Writing(p, 16, 28, 10.5, 28);
    Fill(p, Outline({{1, 13}, {11, 13}, {11, 8}, {20, 16.5}, {11, 25}, {11, 20}, {1, 20}}),
         QPen(QColor(10, 40, 110), 1),
         Fade({0, 8}, {0, 25}, QColor(120, 190, 255), QColor(20, 90, 200)));
  });
}

QImage ExitIcon(int scale) {
  return Drawn(32, 32, scale, [](QPainter& p) {
    // An open door with a red arrow leaving through it.
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(6.5, 2.5, 16, 27));
    p.setBrush(Fade({6, 0}, {16, 0}, QColor(200, 130, 60), QColor(140, 80, 30)));
    p.drawPath(Outline({{6.5, 2.5}, {15.5, 6.5}, {15.5, 31}, {6.5, 29.5}}));
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(QPointF(13.5, 17.5), 1.2, 1.2);
    Fill(p,
         Outline({{17, 13.5}, {24, 13.5}, {24, 9}, {31, 16.5}, {24, 24}, {24, 19.5}, {17, 19.5}}),
         QPen(QColor(100, 0, 0), 1), QColor(230, 30, 20));
  });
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

namespace {

// The application icon's parts, as the raster AppIcon draws them on its 128-unit grid.
const QRect kIconArea(0, 0, 128, 128);
const QColor kMortar(70, 64, 58), kBrick(150, 64, 40);

QString Hex(QColor c) { return c.name(QColor::HexRgb); }
QString Num(double v) { return QString::number(v, 'g', 6); }

QString SvgPath(const QPainterPath& path) {
  QString d;
  for (int i = 0; i < path.elementCount(); ++i) {
    const auto e = path.elementAt(i);
    if (e.isMoveTo()) {
      d += QStringLiteral("M%1 %2").arg(Num(e.x), Num(e.y));
    } else if (e.isLineTo()) {
      d += QStringLiteral("L%1 %2").arg(Num(e.x), Num(e.y));
    } else if (e.isCurveTo()) {
      const auto c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
      d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
               .arg(Num(e.x), Num(e.y), Num(c2.x), Num(c2.y), Num(end.x), Num(end.y));
      i += 2;
    }
  }
  return d + QLatin1Char('Z');
}

// The red italic letters with their shadow, as RedLetters paints them.
QString SvgRedLetters(const QPainterPath& path, const QString& id) {
  const QRectF box = path.boundingRect();
  return QStringLiteral(
             "<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"%2\" "
             "x2=\"0\" y2=\"%3\"><stop offset=\"0\" stop-color=\"#ff5a46\"/>"
             "<stop offset=\"0.45\" stop-color=\"#de120c\"/><stop offset=\"1\" "
             "stop-color=\"#780000\"/></linearGradient>\n"
             "<path d=\"%4\" transform=\"translate(5 6)\" fill=\"#000\" fill-opacity=\"0.67\"/>\n"
             "<path d=\"%4\" fill=\"url(#%1)\" stroke=\"#460000\" stroke-width=\"2\"/>\n")
      .arg(id, Num(box.top()), Num(box.bottom()), SvgPath(path));
}

QString SvgBricks(const QRect& area, int bw, int bh, unsigned seed) {
  QString out = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                    .arg(area.x())
                    .arg(area.y())
                    .arg(area.width())
                    .arg(area.height())
                    .arg(Hex(kMortar));
  int n = 0;
  for (const auto& [r, c] : BrickLayout(area, bw, bh, kBrick, 22, seed)) {
    const QRect clipped = r.intersected(area);
    if (clipped.isEmpty()) continue;
    const QString id = QStringLiteral("b%1").arg(n++);
    out += QStringLiteral(
               "<linearGradient id=\"%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
               "stop-color=\"%2\"/><stop offset=\"1\" stop-color=\"%3\"/></linearGradient>"
               "<rect x=\"%4\" y=\"%5\" width=\"%6\" height=\"%7\" fill=\"url(#%1)\"/>\n")
               .arg(id, Hex(c.lighter(112)), Hex(c.darker(118)))
               .arg(clipped.x())
               .arg(clipped.y())
               .arg(clipped.width())
               .arg(clipped.height());
  }
  return out;
}

QByteArray SvgDocument(const QString& body) {
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                         "viewBox=\"0 0 128 128\">\n") +
          body + QStringLiteral("</svg>\n"))
      .toUtf8();
}

// The spotlight over the wall: bright in the middle, dim at the edges.
const QString kSpotlight = QStringLiteral(
    "<radialGradient id=\"light\" gradientUnits=\"userSpaceOnUse\" cx=\"64\" cy=\"50\" r=\"90\">"
    "<stop offset=\"0\" stop-color=\"#fff\" stop-opacity=\"0.2\"/>"
    "<stop offset=\"0.45\" stop-color=\"#000\" stop-opacity=\"0.1\"/>"
    "<stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0.7\"/></radialGradient>\n");

// The sheet of both file icons: a folded corner and lines of writing below what it shows.
QString SvgSheet() {
  QString body = QStringLiteral(
      "<linearGradient id=\"paper\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      "<stop offset=\"0\" stop-color=\"#ffffff\"/><stop offset=\"1\" "
      "stop-color=\"#dcdcd6\"/></linearGradient>\n"
      "<path d=\"M22 6H86L108 28V122H22Z\" fill=\"url(#paper)\" stroke=\"#50504a\" "
      "stroke-width=\"3\" stroke-linejoin=\"round\"/>\n"
      "<path d=\"M86 6V28H108\" fill=\"#c8c8c0\" stroke=\"#50504a\" stroke-width=\"3\" "
      "stroke-linejoin=\"round\"/>\n");
  for (int y = 96; y <= 112; y += 8)
    body +=
        QStringLiteral("<path d=\"M32 %1H98\" stroke=\"#2850b4\" stroke-width=\"3\"/>\n").arg(y);
  return body;
}

}  // namespace

QByteArray AppIconSvg() {
  QString body = QStringLiteral(
      "<clipPath id=\"frame\"><rect x=\"4\" y=\"4\" width=\"120\" height=\"120\" rx=\"18\"/>"
      "</clipPath>\n<g clip-path=\"url(#frame)\">\n");
  body += SvgBricks(kIconArea, 32, 14, 7) + kSpotlight;
  body += QStringLiteral("<rect width=\"128\" height=\"128\" fill=\"url(#light)\"/>\n</g>\n");
  body += QStringLiteral(
      "<rect x=\"4\" y=\"4\" width=\"120\" height=\"120\" rx=\"18\" fill=\"none\" "
      "stroke=\"#1e1414\" stroke-width=\"3\"/>\n");
  body += SvgRedLetters(TextPath(QStringLiteral("K"), Bold(96, true), QPointF(64, 66)),
                        QStringLiteral("red"));
  return SvgDocument(body);
}

QByteArray DepotFileIconSvg() {
  // The sheet, the red K of the program on a strip of its brick wall.
  QString body = SvgSheet();
  body += QStringLiteral(
      "<clipPath id=\"wall\"><rect x=\"32\" y=\"30\" width=\"66\" height=\"56\" "
      "rx=\"8\"/></clipPath>\n<g clip-path=\"url(#wall)\">\n");
  body += SvgBricks(QRect(32, 30, 66, 56), 22, 10, 7);
  body += QStringLiteral("</g>\n");
  body += SvgRedLetters(TextPath(QStringLiteral("K"), Bold(52, true), QPointF(64, 58)),
                        QStringLiteral("red"));
  return SvgDocument(body);
}

QByteArray EnterpriseFileIconSvg() {
  // The sheet, the enterprise's three garages.
  QString body = SvgSheet();
  for (int i = 0; i < 3; ++i) {
    const int x = 30 + i * 24;
    const int y = i == 1 ? 34 : 46;
    body += QStringLiteral(
                "<path d=\"M%1 %2L%3 %4L%5 %2Z\" fill=\"#d2321e\" stroke=\"#78140a\" "
                "stroke-width=\"2\" stroke-linejoin=\"round\"/>\n"
                "<rect x=\"%6\" y=\"%2\" width=\"20\" height=\"%7\" fill=\"#ebebe1\" "
                "stroke=\"#464650\" stroke-width=\"2\"/>\n"
                "<rect x=\"%8\" y=\"70\" width=\"10\" height=\"16\" fill=\"#969baa\" "
                "stroke=\"#464650\" stroke-width=\"1.5\"/>\n")
                .arg(x)
                .arg(y + 12)
                .arg(x + 11)
                .arg(y)
                .arg(x + 22)
                .arg(x + 1)
                .arg(86 - y - 12)
                .arg(x + 6);
  }
  return SvgDocument(body);
}

}  // namespace pictures
