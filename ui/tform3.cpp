#include "ui/tform3.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "flow/workbench.h"
#include "ui/application.h"

TForm3::TForm3(karbex::Workbench& wb, QWidget* parent)
    : QDialog(parent, karbex::ui::kOwnWindowFlags), cells_(wb) {
  setObjectName(QStringLiteral("TForm3"));
  setWindowTitle(QStringLiteral("Karbex 2004"));
  setFixedSize(446, 115);
  setModal(false);

  auto* left = new QGroupBox(QStringLiteral(" Экспорт номера приложения "), this);
  left->setGeometry(14, 12, 204, 85);
  auto* applicationLabel = new QLabel(QStringLiteral("Номер приложения"), left);
  applicationLabel->move(16, 24);
  applicationNumber_ = cells_.Edit(karbex::field::ApplicationNumber, left);
  applicationNumber_->setFixedSize(31, 21);
  applicationNumber_->move(152, 17);
  exportApplicationNumber_ = new QPushButton(QStringLiteral("Экспорт номера приложения"), left);
  exportApplicationNumber_->setObjectName(QStringLiteral("ExportApplicationNumber"));
  exportApplicationNumber_->setGeometry(17, 48, 170, 25);

  auto* right = new QGroupBox(QStringLiteral(" Экспорт результатов расчета "), this);
  right->setGeometry(227, 12, 204, 85);
  auto* sourceLabel = new QLabel(QStringLiteral("Номер источника "), right);
  sourceLabel->move(29, 20);
  sourceNumber_ = cells_.Edit(karbex::field::SourceNumber, right);
  sourceNumber_->setFixedSize(42, 21);
  sourceNumber_->move(141, 17);
  exportResults_ = new QPushButton(QStringLiteral("Экспорт данных"), right);
  exportResults_->setObjectName(QStringLiteral("ExportResults"));
  exportResults_->setGeometry(24, 48, 170, 25);

  for (QPushButton* button : {exportApplicationNumber_, exportResults_})
    button->setAutoDefault(false);
  setTabOrder(applicationNumber_, exportApplicationNumber_);
  setTabOrder(exportApplicationNumber_, sourceNumber_);
  setTabOrder(sourceNumber_, exportResults_);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

// The number field the dialog opens in has its text selected: typing replaces the "1".
void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* focus = focusWidget() ? focusWidget() : applicationNumber_;
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
}

// Enter presses the button that has the focus, as Space does. The buttons are no default
// buttons, so Enter in a number field exports nothing.
void TForm3::keyPressEvent(QKeyEvent* event) {
  auto* button = qobject_cast<QPushButton*>(focusWidget());
  if (button && button->isEnabled() &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    button->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
