// Page 5: the heavy metals, always shown, reached from the summary.
#pragma once

#include "ui/pages/bound_page.h"

namespace karbex::ui {

class HeavyMetalsPage : public BoundPage {
 public:
  HeavyMetalsPage(karbex::Workbench& wb, QWidget* parent);
};

}  // namespace karbex::ui
