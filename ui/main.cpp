// Karbex 2004: the main window runs until it closes.
//   karbex [DEPOT.karbex]   opens the depot file once the window is up
#include <QApplication>
#include <QStringList>

#include "flow/decimal_separator.h"
#include "ui/application.h"
#include "ui/program.h"
#include "ui/qt_messenger.h"

#ifdef KARBEX_HAVE_UNO
#include "export/libreoffice/libreoffice_processor.h"
#endif

int main(int argc, char** argv) {
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::ui::ConfigureApplication(app);
  std::unique_ptr<karbex::WordProcessor> processor;
#ifdef KARBEX_HAVE_UNO
  processor = karbex::MakeLibreOfficeProcessor();
#endif
  karbex::ui::QtMessenger messenger;
  karbex::ui::Program program(messenger, karbex::LocaleDecimalSeparator(), std::move(processor));
  messenger.SetParent(&program.form1());
  if (const QStringList args = QApplication::arguments(); args.size() > 1)
    program.OpenAtStart(args.at(1));
  program.form1().show();
  // Ask for the focus: without it (no window manager, focus-stealing prevention) the window
  // never becomes active and the title page would not move on by itself.
  program.form1().activateWindow();
  return QApplication::exec();
}
