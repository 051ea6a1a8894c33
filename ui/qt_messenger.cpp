#include "ui/qt_messenger.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "ui/application.h"

namespace karbex::ui {

void QtMessenger::Show(MessageKind kind, const std::string& text) {
  QMessageBox box(parent_);
  box.setWindowTitle(QString::fromUtf8(kApplicationTitle));
  box.setText(QString::fromStdString(text));
  box.setStandardButtons(QMessageBox::Ok);
  switch (kind) {
    case MessageKind::Info:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageKind::Error:
      box.setIcon(QMessageBox::Critical);
      box.setText(QString::fromStdString(WithFullStop(text)));
      break;
    case MessageKind::Warning:
      box.setWindowTitle(QStringLiteral("Warning"));
      box.setIcon(QMessageBox::Warning);
      break;
  }
  box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  box.exec();
}

}  // namespace karbex::ui
