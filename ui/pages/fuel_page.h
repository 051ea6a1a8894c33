// Page 3: the fuel consumption and its allocation to the vehicle groups.
#pragma once

#include "ui/pages/bound_page.h"

namespace karbex::ui {

class FuelPage : public BoundPage {
 public:
  // The cells come when the page is first shown (Build).
  FuelPage(karbex::Workbench& wb, QWidget* parent);

 private:
  void BuildContents() override;
  void Sync() override { fuel_->Sync(); }
  QGridLayout* BuildConsumption();
  QGridLayout* BuildAllocation();

  StageBox* fuel_ = nullptr;
};

}  // namespace karbex::ui
