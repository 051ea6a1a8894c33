#include "ui/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStyleFactory>

// Q_INIT_RESOURCE declares a function of the global namespace, so this cannot sit in one.
static void RegisterPictures() { Q_INIT_RESOURCE(karbex); }

namespace karbex::ui {

void InitResources() {
  static const bool registered = (RegisterPictures(), true);
  (void)registered;
}

void PrepareApplication() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

void ConfigureApplication(QApplication& app) {
  InitResources();
  QApplication::setApplicationName(QStringLiteral("karbex"));
  QGuiApplication::setDesktopFileName(QStringLiteral("karbex"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/karbex.png")));
  // Fusion draws the same on every desktop, which a layout fixed in pixels needs.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  QApplication::setFont(WindowFont());
}

QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(8);
  return font;
}

}  // namespace karbex::ui
