// Pages 4 to 9: one pollutant sheet each.
#pragma once

#include "ui/pages/bound_page.h"

namespace karbex::ui {

class SheetPage : public BoundPage {
 public:
  // The cells come when the page is first shown (Build).
  SheetPage(karbex::Workbench& wb, karbex::Pollutant p, QWidget* parent);

 private:
  void BuildContents() override;
  void Sync() override { box_->setVisible(wb_.SheetBoxesVisible()); }

  karbex::Pollutant pollutant_;
  Box* box_ = nullptr;
};

}  // namespace karbex::ui
