// Writes every picture of the window into the folder given on the command line.
#include <QDir>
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
  const std::pair<const char*, QImage> all[] = {
      {"title.jpg", TitlePicture()},
      {"title_band.png", TitleBand()},
      {"bulb_on.png", Bulb(true)},
      {"bulb_off.png", Bulb(false)},
      {"arrow_left.png", Arrow(true)},
      {"arrow_right.png", Arrow(false)},
      {"save.png", SaveDisk()},
      {"open.png", OpenFolder()},
      {"details.png", DetailsCard()},
      {"book.png", Book()},
      {"minimise.png", MinimiseGlyph()},
      {"close.png", CloseGlyph()},
      {"dalshe.png", LetteredButton(QStringLiteral("Дальше"), red)},
      {"vozvrat.png", LetteredButton(QStringLiteral("Возврат"), navy)},
      {"open_template.png", OpenTemplateIcon()},
      {"export_dialog.png", ExportDialogIcon()},
      {"exit.png", ExitIcon()},
      {"karbex.png", AppIcon()},
  };
  bool ok = true;
  for (const auto& [name, image] : all) ok = Save(dir, QString::fromLatin1(name), image) && ok;
  // The desktop's other icon sizes (the 128 one is the window's own, above).
  if (argc == 3) {
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    for (const int size : {48, 256}) {
      const QString sub = QStringLiteral("%1x%1").arg(size);
      ok = icons.mkpath(sub) &&
           Save(QDir(icons.filePath(sub)), QStringLiteral("karbex.png"), AppIcon(size)) && ok;
    }
  }
  return ok ? 0 : 1;
}
