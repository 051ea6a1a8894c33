#include "ui/pages/pages.h"

#include "ui/pages/counts_page.h"
#include "ui/pages/fuel_page.h"
#include "ui/pages/heavy_metals_page.h"
#include "ui/pages/sheet_page.h"

PageSet BuildPages(karbex::Workbench& wb, QWidget* parent) {
  PageSet set{};
  set.counts = new karbex::ui::CountsPage(wb, parent);
  set.fuel = new karbex::ui::FuelPage(wb, parent);
  set.summary = new SummaryPage(wb, parent);
  set.heavyMetals = new karbex::ui::HeavyMetalsPage(wb, parent);
  for (auto p : karbex::kAllPollutants) {
    set.sheets[karbex::Index(p)] = new karbex::ui::SheetPage(wb, p, parent);
  }
  return set;
}

void BuildEveryPage(const PageSet& set) {
  for (QWidget* page : {set.counts, set.fuel, static_cast<QWidget*>(set.summary), set.heavyMetals})
    static_cast<karbex::ui::BoundPage*>(page)->Build();
  for (QWidget* sheet : set.sheets) static_cast<karbex::ui::BoundPage*>(sheet)->Build();
}
