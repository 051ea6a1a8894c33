// The methods dialog: the two methodologies the calculations follow. Static text, shown
// without being modal; its close box only hides it.
#pragma once

#include <QDialog>

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Shows the dialog centred on the desktop, or brings it to the front when already open.
  void ShowMethods();
};
