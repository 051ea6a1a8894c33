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
  // Creates the two buttons in their one place, for the box's layout. Called once, after the
  // box's cells, so that the buttons are the box's last tab stops.
  QWidget* MakeButtons();

  void Sync();

 private:
  karbex::Workbench& wb_;
  karbex::Stage stage_;
  QWidget* slot_ = nullptr;
  QToolButton* confirm_ = nullptr;
  QToolButton* reopen_ = nullptr;
};

// The object name of the stage's box, by which the window finds it.
QString StageBoxName(karbex::Stage stage);

// A return button: the Дальше picture that goes back to the summary. Made after the box's cells,
// it is the box's last tab stop.
QToolButton* MakeReturnButton(karbex::Workbench& wb, QWidget* parent);

}  // namespace karbex::ui
