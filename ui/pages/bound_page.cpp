#include "ui/pages/bound_page.h"

#include <utility>

#include "ui/pages/look.h"

namespace karbex::ui {

BoundPage::BoundPage(karbex::Workbench& wb, const QString& name, QWidget* parent)
    : QWidget(parent), wb_(wb), cells_(wb) {
  setObjectName(name);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kPageGreen);
  setPalette(p);
  resize(698, 474);
}

void BoundPage::Attach() {
  attached_ = true;
  Sync();
  wb_.AddObserver(this);
}

void BoundPage::Build() {
  if (attached_ || building_) return;
  building_ = true;
  BuildContents();
  building_ = false;
  for (auto& use : std::exchange(builtUsers_, {})) use();
}

void BoundPage::WhenBuilt(std::function<void()> use) {
  if (attached_)
    use();
  else
    builtUsers_.push_back(std::move(use));
}

void BoundPage::setVisible(bool visible) {
  if (visible) Build();
  QWidget::setVisible(visible);
}

BoundPage::~BoundPage() { wb_.RemoveObserver(this); }

QGridLayout* BoxGrid(Box* box) {
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, box->fontMetrics().height() + 4, 8, 6);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  return grid;
}

}  // namespace karbex::ui
