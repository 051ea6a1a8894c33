// Page 5: the heavy metals, always shown, reached from the summary.
#pragma once

#include "ui/pages/bound_page.h"

namespace karbex::ui {

class HeavyMetalsPage : public BoundPage {
 public:
  // The cells come when the page is first shown (Build).
  HeavyMetalsPage(karbex::Workbench& wb, QWidget* parent);

 private:
  void BuildContents() override;
};

}  // namespace karbex::ui
