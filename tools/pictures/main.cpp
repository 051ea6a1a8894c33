// Writes every picture of the window into the folder given on the command line.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "drawings.h"

namespace {

bool Save(const QDir& dir, const QString& name, const QImage& image) {
  const bool jpeg = name.endsWith(QLatin1String(".jpg"));
  const QImage out = jpeg ? image.convertToFormat(QImage::Format_RGB888) : image;
  if (out.save(dir.filePath(name), nullptr, jpeg ? 90 : -1)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(dir.filePath(name)));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [ICON_DIR]\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  using namespace pictures;
  const QColor red(210, 0, 0), navy(10, 30, 110);
  // Each picture at the window's size and, as name@2x, at twice it: the window draws that one on
  // scaled desktops (125 % to 200 %), so the pictures stay sharp there.
  bool ok = true;
  for (const int scale : {1, 2}) {
    const std::pair<const char*, QImage> all[] = {
        {"title.jpg", TitlePicture(scale)},
        {"title_band.png", TitleBand(scale)},
        {"bulb_on.png", Bulb(true, scale)},
        {"bulb_off.png", Bulb(false, scale)},
        {"arrow_left.png", Arrow(true, scale)},
        {"arrow_right.png", Arrow(false, scale)},
        {"save.png", SaveDisk(scale)},
        {"open.png", OpenFolder(scale)},
        {"details.png", DetailsCard(scale)},
        {"enterprise.png", EnterpriseIcon(scale)},
        {"book.png", Book(scale)},
        {"minimise.png", MinimiseGlyph(scale)},
        {"close.png", CloseGlyph(scale)},
        {"dalshe.png", LetteredButton(QStringLiteral("Дальше"), red, scale)},
        {"vozvrat.png", LetteredButton(QStringLiteral("Возврат"), navy, scale)},
        {"open_template.png", OpenTemplateIcon(scale)},
        {"export_dialog.png", ExportDialogIcon(scale)},
        {"exit.png", ExitIcon(scale)},
    };
    for (const auto& [name, image] : all) {
      QString file = QString::fromLatin1(name);
      if (scale != 1)
        file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
      ok = Save(dir, file, image) && ok;
    }
  }
  ok = Save(dir, QStringLiteral("karbex.png"), AppIcon()) && ok;
  // The desktop's other icon sizes (the 128 one is the window's own, above).
  if (argc == 3) {
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    for (const int size : {48, 256}) {
      const QString sub = QStringLiteral("%1x%1").arg(size);
      ok = icons.mkpath(sub) &&
           Save(QDir(icons.filePath(sub)), QStringLiteral("karbex.png"), AppIcon(size)) && ok;
    }
    const QDir scalable(icons.filePath(QStringLiteral("scalable")));
    const std::pair<const char*, QByteArray> vectors[] = {
        {"karbex.svg", AppIconSvg()},
        {"application-x-karbex-depot.svg", DepotFileIconSvg()},
        {"application-x-karbex-enterprise.svg", EnterpriseFileIconSvg()},
    };
    ok = icons.mkpath(QStringLiteral("scalable")) && ok;
    for (const auto& [name, svg] : vectors) {
      QFile file(scalable.filePath(QString::fromLatin1(name)));
      if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        ok = false;
      }
    }
  }
  return ok ? 0 : 1;
}
