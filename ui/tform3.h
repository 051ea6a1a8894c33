// The export dialog: the application and source numbers and the two export buttons. Its two
// fields are the Worksheet's ApplicationNumber and SourceNumber; the buttons are wired by the
// export actions.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "ui/pages/cell_binder.h"

namespace karbex {
class Workbench;
}

class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(karbex::Workbench& wb, QWidget* parent = nullptr);

  QLineEdit* applicationNumberEdit() const { return applicationNumber_; }
  QLineEdit* sourceNumberEdit() const { return sourceNumber_; }
  QPushButton* exportApplicationNumberButton() const { return exportApplicationNumber_; }
  QPushButton* exportResultsButton() const { return exportResults_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  karbex::ui::CellBinder cells_;
  QLineEdit* applicationNumber_ = nullptr;
  QLineEdit* sourceNumber_ = nullptr;
  QPushButton* exportApplicationNumber_ = nullptr;
  QPushButton* exportResults_ = nullptr;
};
