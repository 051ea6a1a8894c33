// The pages of the main window below the title page, built on one Workbench.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <array>

namespace karbex {
class Workbench;
}

class SummaryPage : public QWidget {
  Q_OBJECT
 public:
  explicit SummaryPage(karbex::Workbench& wb, QWidget* parent = nullptr);

  // Wired by the window: Выход, the export dialog and the template opening.
  QAbstractButton* exitButton() const { return exitButton_; }
  QAbstractButton* exportDialogButton() const { return exportDialogButton_; }
  QAbstractButton* openTemplateButton() const { return openTemplateButton_; }

 private:
  QAbstractButton* exitButton_ = nullptr;
  QAbstractButton* exportDialogButton_ = nullptr;
  QAbstractButton* openTemplateButton_ = nullptr;
};

struct PageSet {
  QWidget* counts;
  QWidget* fuel;
  SummaryPage* summary;
  QWidget* heavyMetals;
  std::array<QWidget*, 6> sheets;  // CO, CmHm, NOx, Soot, SO2, Pb
};

PageSet BuildPages(karbex::Workbench& wb, QWidget* parent);
