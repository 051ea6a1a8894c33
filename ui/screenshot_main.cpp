// The pictures of the window that the desktop's software centres show: the main window on the
// offscreen platform with a depot file opened, saved as PNG. Run by the build, not installed.
//   karbex-screenshot summary|counts|details DEPOT.karbex OUT.png
// summary: the page the file was saved on (its summary); counts: two steps back, the vehicle
// counts; details: the depot-details dialog over the window.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "ui/application.h"
#include "ui/program.h"
#include "ui/tform1.h"
#include "ui/tform4.h"

namespace {

// A box would wait for a click nobody gives: the text goes to stderr instead.
class PrintingMessenger : public karbex::Messenger {
 public:
  void Show(karbex::MessageKind, const std::string& text) override {
    std::fprintf(stderr, "karbex-screenshot: %s\n", text.c_str());
  }
};

enum class View { Summary, Counts, Details };

// The dialog drawn over the middle of the window, as a desktop without a window manager's
// frame would show it.
QPixmap DialogOverWindow(QWidget& window, QWidget& dialog) {
  QPixmap picture = window.grab();
  const QPixmap over = dialog.grab();
  QPainter painter(&picture);
  painter.fillRect(picture.rect(), QColor(0, 0, 0, 96));
  const QPoint at((picture.width() - over.width()) / 2, (picture.height() - over.height()) / 2);
  painter.drawPixmap(at, over);
  painter.setPen(QColor(60, 60, 60));
  painter.drawRect(QRect(at, over.size()).adjusted(-1, -1, 0, 0));
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  View view = View::Summary;
  if (argc == 4 && std::strcmp(argv[1], "counts") == 0)
    view = View::Counts;
  else if (argc == 4 && std::strcmp(argv[1], "details") == 0)
    view = View::Details;
  else if (argc != 4 || std::strcmp(argv[1], "summary") != 0) {
    std::fprintf(stderr, "usage: %s summary|counts|details DEPOT.karbex OUT.png\n", argv[0]);
    return 2;
  }
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  karbex::ui::ConfigureApplication(app);
  // A steady cursor: the same picture at every build.
  QApplication::setCursorFlashTime(0);
  PrintingMessenger messenger;
  karbex::ui::Program program(messenger, ',');
  program.OpenAtStart(QString::fromLocal8Bit(argv[2]));
  const QString out = QString::fromLocal8Bit(argv[3]);
  int status = 1;
  const auto save = [&] {
    QPixmap picture = view == View::Details ? DialogOverWindow(program.form1(), program.form4())
                                            : program.form1().grab();
    if (picture.save(out, "PNG"))
      status = 0;
    else
      std::fprintf(stderr, "karbex-screenshot: cannot write %s\n", argv[3]);
    QApplication::quit();
  };
  // Queued after the opening, which the first activation starts; the picture once the window
  // has painted what the file gave.
  QObject::connect(
      &program.form1(), &TForm1::activated, &program.form1(),
      [&] {
        QTimer::singleShot(300, [&] {
          if (view == View::Counts) {
            program.workbench().Back();
            program.workbench().Back();
          } else if (view == View::Details) {
            program.form4().ShowDetails();
          }
          QTimer::singleShot(300, save);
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
