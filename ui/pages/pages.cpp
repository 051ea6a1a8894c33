#include "ui/pages/pages.h"

#include <QToolButton>

#include "flow/workbench.h"

SummaryPage::SummaryPage(karbex::Workbench&, QWidget* parent) : QWidget(parent) {
  exitButton_ = new QToolButton(this);
  exportDialogButton_ = new QToolButton(this);
  openTemplateButton_ = new QToolButton(this);
}

PageSet BuildPages(karbex::Workbench& wb, QWidget* parent) {
  PageSet set{};
  set.counts = new QWidget(parent);
  set.fuel = new QWidget(parent);
  set.summary = new SummaryPage(wb, parent);
  set.heavyMetals = new QWidget(parent);
  for (QWidget*& sheet : set.sheets) sheet = new QWidget(parent);
  return set;
}
