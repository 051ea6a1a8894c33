// The pages of the main window after the title page, built on one Workbench. The Workbench
// must outlive them. Each page gets its boxes and cells when first shown.
#pragma once

#include <QWidget>
#include <array>

#include "flow/workbench.h"
#include "ui/pages/summary_page.h"

struct PageSet {
  QWidget* counts;
  QWidget* fuel;
  SummaryPage* summary;
  QWidget* heavyMetals;
  std::array<QWidget*, 6> sheets;  // CO, CmHm, NOx, Soot, SO2, Pb
};

PageSet BuildPages(karbex::Workbench& wb, QWidget* parent);

// Every page with its cells, also those not yet shown.
void BuildEveryPage(const PageSet& set);
