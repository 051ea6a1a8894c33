#include "ui/pages/bound_page.h"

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
