#include "ui/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

// Q_INIT_RESOURCE declares a function of the global namespace, so this cannot sit in one.
static void RegisterPictures() { Q_INIT_RESOURCE(karbex); }

namespace karbex::ui {

void InitResources() {
  static const bool registered = (RegisterPictures(), true);
  (void)registered;
}

void PrepareApplication() {
  // Rounding 1.5 down to 1 would leave text at 150 % in a layout at 100 %.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void ConfigureApplication(QApplication& app) {
  InitResources();
  QApplication::setApplicationName(QStringLiteral("karbex"));
  QGuiApplication::setDesktopFileName(QStringLiteral("test.eco.karbex"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/karbex.png")));
  // Fusion draws the same on every desktop, which a layout fixed in pixels needs.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  LoadWindowFont();
  QApplication::setFont(WindowFont());
  // The window speaks Russian whatever the locale: so do Qt's own dialogs (the file dialog),
  // where the translations are installed.
  static QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTexts);
}

bool LoadWindowFont() {
  // The layout and the large-font check are measured in this font; the copy in the resources
  // means they never depend on the fonts a machine has installed.
  static const bool loaded =
      QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf")) >= 0;
  return loaded;
}

QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(8);
  // Hinting changes the advances (full hinting makes FontProbe 312 pixels, light hinting 320), so
  // it is fixed here rather than taken from the desktop's font configuration.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

}  // namespace karbex::ui
