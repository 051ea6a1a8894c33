// Page 2: the vehicle counts and the driving time.
#pragma once

#include "ui/pages/bound_page.h"

namespace karbex::ui {

class CountsPage : public BoundPage {
 public:
  // The cells come when the page is first shown (Build).
  CountsPage(karbex::Workbench& wb, QWidget* parent);

 private:
  void BuildContents() override;
  void Sync() override;
  void BuildCounts();
  void BuildDrivingTime();

  StageBox* counts_ = nullptr;
  StageBox* drivingTime_ = nullptr;
};

}  // namespace karbex::ui
