// Page 2: the vehicle counts and the driving time.
#pragma once

#include "ui/pages/bound_page.h"

namespace karbex::ui {

class CountsPage : public BoundPage {
 public:
  CountsPage(karbex::Workbench& wb, QWidget* parent);

 private:
  void Sync() override;
  void BuildCounts();
  void BuildDrivingTime();

  StageBox* counts_;
  StageBox* drivingTime_;
};

}  // namespace karbex::ui
