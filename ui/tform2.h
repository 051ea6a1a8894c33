// The methods dialog: the two methodologies the calculations follow. Static text, shown
// without being modal; its button "Закрыть", Escape and its close box only hide it.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QRect>

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Shows the dialog centred on the desktop, moved left of `keepClear` where it would cover it
  // (the main window's stage buttons), or brings it to the front when already open.
  void ShowMethods(const QRect& keepClear = QRect());
  QPushButton* closeButton() const { return close_; }

 private:
  QPushButton* close_;
};
