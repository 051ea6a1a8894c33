#include "ui/tform3.h"

#include <QGroupBox>
#include <QLabel>

#include "flow/workbench.h"

TForm3::TForm3(karbex::Workbench&, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Karbex 2004"));
  setFixedSize(446, 115);
  setModal(false);
  applicationNumber_ = new QLineEdit(this);
  sourceNumber_ = new QLineEdit(this);
  exportApplicationNumber_ = new QPushButton(QStringLiteral("Экспорт номера приложения"), this);
  exportResults_ = new QPushButton(QStringLiteral("Экспорт данных"), this);
}
