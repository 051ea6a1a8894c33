#include "ui/application.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Q_INIT_RESOURCE declares a function of the global namespace, so this cannot sit in one.
static void RegisterPictures() {
  Q_INIT_RESOURCE(karbex);
#ifdef KARBEX_FONT_IN_RESOURCES
  Q_INIT_RESOURCE(font);
#endif
}

namespace karbex::ui {

void InitResources() {
  static const bool registered = (RegisterPictures(), true);
  (void)registered;
}

namespace {

// Fontconfig reads its configuration (some 35 files) the first time any text is laid out; read
// in parallel with the connection to the display, it is ready when the window font is added.
// A future rather than a thread: should the program end before joining it, the end waits for
// the read instead of aborting.
std::future<void>& FontConfigStart() {
  static std::future<void> start;
  return start;
}

// Texts Qt's file dialog shows that its Russian catalogue (6.4) does not translate: the kind of a
// folder or a drive.
class QtTextGaps : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    if (qstrcmp(source, "Folder") == 0) return QStringLiteral("Папка");
    if (qstrcmp(source, "Drive") == 0) return QStringLiteral("Диск");
    return QString();
  }
};

}  // namespace

void PrepareApplication() {
  if (!FontConfigStart().valid())
    FontConfigStart() = std::async(std::launch::async, [] { FcInit(); });
  // Rounding 1.5 down to 1 would leave text at 150 % in a layout at 100 %.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void ShowWindowIcon() {
  if (QApplication::windowIcon().isNull())
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/karbex.png")));
}

void ConfigureApplication(QApplication& app) {
  InitResources();
  QApplication::setApplicationName(QStringLiteral("karbex"));
  QGuiApplication::setDesktopFileName(QStringLiteral("test.eco.karbex"));
  // One look whatever the desktop's theme: Fusion, which a layout fixed in pixels needs, with its
  // own light palette (a dark theme's would turn buttons and boxes dark on the light panels), and
  // Qt's own dialogs rather than the desktop's file dialog.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    app.setStyle(fusion);
    QApplication::setPalette(WindowPalette());
  }
  if (FontConfigStart().valid()) FontConfigStart().get();
  LoadWindowFont();
  QApplication::setFont(WindowFont());
  // The window speaks Russian whatever the locale: so do Qt's own dialogs (the file dialog),
  // where the translations are installed; asked last, the gaps of Qt's own catalogue.
  // Qt's own texts in Russian, the kinds of files (their MIME comments) too; numbers keep the
  // program's own separator, which never asks QLocale.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  static QtTextGaps gaps;
  QCoreApplication::installTranslator(&gaps);
  static QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTexts);
}

QPalette WindowPalette() {
  // Fusion's light colours, written out: the style's standard palette follows a dark theme.
  const QColor background(239, 239, 239);
  const QColor text = Qt::black;
  const QColor dark = background.darker(150);
  const QColor shadow = dark.darker(135);
  const QColor disabledText(190, 190, 190);
  QPalette palette(text, background, background.lighter(150), dark, background.darker(130), text,
                   Qt::white);
  palette.setBrush(QPalette::Midlight, background.darker(130).lighter(110));
  palette.setBrush(QPalette::Button, background);
  palette.setBrush(QPalette::Shadow, shadow);
  palette.setBrush(QPalette::HighlightedText, Qt::white);
  palette.setBrush(QPalette::ToolTipBase, QColor(255, 255, 220));
  palette.setBrush(QPalette::ToolTipText, text);
  palette.setBrush(QPalette::Link, QColor(0, 0, 255));
  palette.setBrush(QPalette::LinkVisited, QColor(255, 0, 255));
  palette.setBrush(QPalette::AlternateBase, QColor(247, 247, 247));
  QColor placeholder = text;
  placeholder.setAlpha(128);
  palette.setBrush(QPalette::PlaceholderText, placeholder);
  palette.setBrush(QPalette::Highlight, QColor(48, 140, 198));
  palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setBrush(QPalette::Disabled, role, disabledText);
  palette.setBrush(QPalette::Disabled, QPalette::Base, background);
  palette.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
  palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
  // Every colour marked as set, so that none falls back on the theme's when the desktop changes.
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      if (r != QPalette::NoRole) palette.setBrush(g, r, palette.brush(g, r));
    }
  return palette;
}

int TakeWindowSlot(const QString& folder) {
  static std::vector<std::unique_ptr<QLockFile>> held;
  for (int slot = 0; slot < 10; ++slot) {
    auto lock = std::make_unique<QLockFile>(
        QDir(folder).filePath(QStringLiteral("karbex-window-%1.lock").arg(slot)));
    if (lock->tryLock(0)) {
      held.push_back(std::move(lock));
      return slot;
    }
  }
  return -1;
}

void MoveToSlot(QWidget& window, int slot) {
  if (slot > 0) window.move(window.pos() + QPoint(32, 32) * slot);
}

namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};

std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> held;
  return held;
}

QtMessageHandler& PreviousHandler() {
  static QtMessageHandler previous = nullptr;
  return previous;
}

void HoldUntilDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt found no platform it could start: the display named is unreachable or none is named.
    std::fprintf(stderr,
                 "karbex: не удалось подключиться к дисплею (DISPLAY=«%s», WAYLAND_DISPLAY=«%s»):"
                 " окну нужен работающий графический сеанс этого пользователя. Расчёт без окна:"
                 " karbex-cli --help\n",
                 EnvironmentValue("DISPLAY").c_str(), EnvironmentValue("WAYLAND_DISPLAY").c_str());
    std::fflush(stderr);
    std::_Exit(2);
  }
  const std::lock_guard lock(HeldMutex());
  Held().push_back({type, QString::fromUtf8(context.category ? context.category : ""), text});
}

}  // namespace

std::string MissingDisplay(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg == "-platform" || arg == "--platform" || arg == "-display" || arg == "--display")
      return {};
  if (EnvironmentSet("QT_QPA_PLATFORM") || EnvironmentSet("DISPLAY") ||
      EnvironmentSet("WAYLAND_DISPLAY"))
    return {};
  return "karbex: нет дисплея для окна: не заданы переменные окружения DISPLAY (X11) и "
         "WAYLAND_DISPLAY (Wayland). Запустите программу в графическом сеансе; расчёт без окна: "
         "karbex-cli --help";
}

DisplayGuard::DisplayGuard() { PreviousHandler() = qInstallMessageHandler(HoldUntilDisplay); }

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(PreviousHandler());
  std::vector<HeldMessage> held;
  {
    const std::lock_guard lock(HeldMutex());
    held.swap(Held());
  }
  for (const HeldMessage& message : held) {
    const QByteArray category = message.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    if (PreviousHandler() != nullptr)
      PreviousHandler()(message.type, context, message.text);
    else
      qt_message_output(message.type, context, message.text);
  }
}

bool LoadWindowFont() {
  // The layout and the large-font check are measured in this font, added from its file whatever
  // the font configuration says, so they never depend on the other fonts a machine has.
#ifdef KARBEX_FONT_IN_RESOURCES
  const QString file = QStringLiteral(":/fonts/LiberationSans-Regular.ttf");
#else
  const QString file = QString::fromUtf8(KARBEX_WINDOW_FONT);
#endif
  static const bool loaded = QFontDatabase::addApplicationFont(file) >= 0;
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
