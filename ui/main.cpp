// Karbex 2004: the main window runs until it closes.
//   karbex [DEPOT.karbex]   opens the depot file once the window is up
#include <QApplication>
#include <QStandardPaths>
#include <QString>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "flow/decimal_separator.h"
#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/program.h"
#include "ui/qt_messenger.h"

#ifdef KARBEX_HAVE_UNO
#include "export/uno/libreoffice_processor.h"
#endif

int main(int argc, char** argv) {
  // A pipe whose peer went away (LibreOffice's, a closed terminal) must cost an error, not the
  // program; set before any thread starts.
  std::signal(SIGPIPE, SIG_IGN);
  // Read before the toolkit starts: --help needs no display, and a mistyped option must not
  // open the window only to show a box about a file named like it.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const karbex::ui::WindowCommand command = karbex::ui::ParseWindowCommand(args);
  switch (command.kind) {
    case karbex::ui::WindowCommand::Kind::Help:
      return std::fputs(karbex::ui::WindowUsage().c_str(), stdout) < 0 || std::fflush(stdout) != 0;
    case karbex::ui::WindowCommand::Kind::Version:
      return std::fputs("karbex " KARBEX_VERSION "\n", stdout) < 0 || std::fflush(stdout) != 0;
    case karbex::ui::WindowCommand::Kind::Error:
      std::fprintf(stderr, "%s\n", command.error.c_str());
      return 2;
    case karbex::ui::WindowCommand::Kind::Run:
      break;
  }
  // Qt would abort with an English hint: say what is missing first.
  if (const std::string missing = karbex::ui::MissingDisplay(args); !missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 2;
  }
  karbex::ui::PrepareApplication();
  std::optional<karbex::ui::DisplayGuard> displayGuard(std::in_place);
  QApplication app(argc, argv);
  displayGuard.reset();
  karbex::ui::ConfigureApplication(app);
  std::unique_ptr<karbex::WordProcessor> processor;
#ifdef KARBEX_HAVE_UNO
  processor = karbex::MakeLibreOfficeProcessor();
#endif
  karbex::ui::QtMessenger messenger;
  karbex::ui::Program program(messenger, karbex::LocaleDecimalSeparator(), std::move(processor));
  messenger.SetParent(&program.form1());
  if (!command.file.empty()) program.OpenAtStart(QString::fromLocal8Bit(command.file));
  // A second program's window opens beside the first, not exactly over it.
  karbex::ui::MoveToSlot(program.form1(),
                         karbex::ui::TakeWindowSlot(
                             QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
  program.form1().show();
  // Ask for the focus: without it (no window manager, focus-stealing prevention) the window
  // never becomes active and the title page would not move on by itself.
  program.form1().activateWindow();
  return QApplication::exec();
}
