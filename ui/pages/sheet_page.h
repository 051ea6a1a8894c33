// Pages 4 to 9: one pollutant sheet each.
#pragma once

#include "ui/pages/bound_page.h"

namespace karbex::ui {

class SheetPage : public BoundPage {
 public:
  SheetPage(karbex::Workbench& wb, karbex::Pollutant p, QWidget* parent);

 private:
  void Sync() override { box_->setVisible(wb_.SheetBoxesVisible()); }

  Box* box_;
};

}  // namespace karbex::ui
