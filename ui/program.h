// The program's Workbench and its five windows: the main window, then the methods dialog, the
// export dialog, the depot-details dialog and the enterprise dialog, each of these built when
// first needed (opened, or asked for), so the main window's first picture waits for none of them.
// The dialogs are windows of their own (the window manager may put any window in front) and stay
// hidden until opened; they close with the main window. The Workbench is declared first, so every
// window that binds to it goes first.
#pragma once

#include <memory>

#include "export/word_session.h"
#include "ui/depot_actions.h"
#include "ui/tform1.h"
#include "ui/tform2.h"
#include "ui/tform3.h"
#include "ui/tform4.h"
#include "ui/tform5.h"

namespace karbex::ui {

class Program {
 public:
  // Without a word processor the export buttons stay unconnected.
  Program(Messenger& messenger, char decimalSeparator,
          std::unique_ptr<WordProcessor> processor = nullptr);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Workbench& workbench() { return workbench_; }
  TForm1& form1() { return *form1_; }
  // Each dialog is built on the first call.
  TForm2& form2();
  TForm3& form3();
  TForm4& form4();
  TForm5& form5();
  DepotActions& depotActions() { return *depotActions_; }

  // Opens a depot file once the main window is up: after its first activation, which would
  // otherwise put back the compressed-gas density the file holds. An enterprise file opens in
  // the enterprise dialog.
  void OpenAtStart(const QString& path);

 private:
  Messenger& messenger_;
  char decimalSeparator_;
  std::unique_ptr<WordProcessor> processor_;  // until the export actions take it
  Workbench workbench_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<TForm4> form4_;
  std::unique_ptr<TForm5> form5_;
  DepotActions* depotActions_;  // a child of the main window
};

}  // namespace karbex::ui
