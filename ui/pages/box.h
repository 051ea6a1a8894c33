// The framed boxes of the pages: black with a yellow caption, silver once their stage is done.
#pragma once

#include <QToolButton>
#include <QWidget>

#include "flow/workbench.h"

namespace karbex::ui {

class Box : public QWidget {
 public:
  Box(const QString& title, QWidget* parent);

  const QString& title() const { return title_; }
  bool silver() const { return silver_; }
  void SetSilver(bool silver);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  bool silver_ = false;
};

// A stage box: its Дальше (Confirm) and Возврат (Reopen) buttons share one place.
class StageBox : public Box {
 public:
  StageBox(karbex::Workbench& wb, karbex::Stage stage, const QString& title, QWidget* parent);

  QToolButton* confirmButton() const { return confirm_; }
  QToolButton* reopenButton() const { return reopen_; }
  // The place of the two buttons, for the box's layout.
  QWidget* buttonSlot() const { return slot_; }

  void Sync();

 private:
  karbex::Workbench& wb_;
  karbex::Stage stage_;
  QWidget* slot_;
  QToolButton* confirm_;
  QToolButton* reopen_;
};

// A return button: the Дальше picture that goes back to the summary.
QToolButton* MakeReturnButton(karbex::Workbench& wb, QWidget* parent);

}  // namespace karbex::ui
