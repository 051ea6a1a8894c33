// The picture of the window that the desktop's software centres show: the main window on the
// offscreen platform with a depot file opened, saved as PNG. Run by the build, not installed.
//   karbex-screenshot DEPOT.karbex OUT.png
#include <QApplication>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <string>

#include "ui/application.h"
#include "ui/program.h"
#include "ui/tform1.h"

namespace {

// A box would wait for a click nobody gives: the text goes to stderr instead.
class PrintingMessenger : public karbex::Messenger {
 public:
  void Show(karbex::MessageKind, const std::string& text) override {
    std::fprintf(stderr, "karbex-screenshot: %s\n", text.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DEPOT.karbex OUT.png\n", argv[0]);
    return 2;
  }
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::ui::ConfigureApplication(app);
  // A steady cursor: the same picture at every build.
  QApplication::setCursorFlashTime(0);
  PrintingMessenger messenger;
  karbex::ui::Program program(messenger, ',');
  program.OpenAtStart(QString::fromLocal8Bit(argv[1]));
  const QString out = QString::fromLocal8Bit(argv[2]);
  int status = 1;
  // Queued after the opening, which the first activation starts; the picture once the window
  // has painted what the file gave.
  QObject::connect(
      &program.form1(), &TForm1::activated, &program.form1(),
      [&] {
        QTimer::singleShot(300, [&] {
          if (program.form1().grab().save(out, "PNG"))
            status = 0;
          else
            std::fprintf(stderr, "karbex-screenshot: cannot write %s\n", argv[2]);
          QApplication::quit();
        });
      },
      static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  QTimer::singleShot(30000, [] {
    std::fprintf(stderr, "karbex-screenshot: the window was never activated\n");
    QApplication::exit(1);
  });
  program.form1().show();
  program.form1().activateWindow();
  QApplication::exec();
  return status;
}
