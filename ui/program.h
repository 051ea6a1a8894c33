// The program's three windows, created in start-up order: the main window, then the methods
// dialog, then the export dialog. The dialogs belong to the main window and stay hidden.
#pragma once

#include <memory>

#include "export/word_session.h"
#include "ui/tform1.h"
#include "ui/tform2.h"
#include "ui/tform3.h"

namespace karbex::ui {

class Program {
 public:
  // Without a word processor the export buttons stay unconnected.
  Program(Messenger& messenger, char decimalSeparator,
          std::unique_ptr<WordProcessor> processor = nullptr);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  TForm1& form1() { return *form1_; }
  TForm2& form2() { return *form2_; }
  TForm3& form3() { return *form3_; }

 private:
  std::unique_ptr<WordProcessor> processor_;  // until the export actions take it
  std::unique_ptr<TForm1> form1_;
  TForm2* form2_;
  TForm3* form3_;
};

}  // namespace karbex::ui
