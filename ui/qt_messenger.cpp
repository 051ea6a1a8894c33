#include "ui/qt_messenger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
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
  // QMessageBox sizes itself to its text; a spacer across its grid holds the width.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(MinimumWidthFor(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
}

int QtMessenger::MinimumWidthFor(const QString& title) {
  // Frame titles are larger and bolder than the window font; the frame's icon and its three
  // buttons take some 120 pixels.
  QFont font = QApplication::font();
  font.setPointSizeF(font.pointSizeF() * 1.5);
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + 120;
}

}  // namespace karbex::ui
