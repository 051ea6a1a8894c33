// Page 3: the summary box with its detail buttons, and the export box below it.
#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <array>

#include "ui/pages/bound_page.h"

class SummaryPage : public karbex::ui::BoundPage {
  Q_OBJECT
 public:
  // The boxes come when the page is first shown (Build); until then the buttons are null.
  SummaryPage(karbex::Workbench& wb, QWidget* parent);

  // Wired by the window: Выход, the export dialog and the template opening.
  QAbstractButton* exitButton() const { return exitButton_; }
  QAbstractButton* exportDialogButton() const { return exportDialogButton_; }
  QAbstractButton* openTemplateButton() const { return openTemplateButton_; }
  // The "Подробнее" button of a summary row, in display order.
  QPushButton* detailButton(std::size_t row) const { return details_[row]; }

 private:
  void BuildContents() override;
  void Sync() override;
  void BuildSummary();
  void BuildExport();

  karbex::ui::StageBox* summary_ = nullptr;
  karbex::ui::Box* export_ = nullptr;
  std::array<QPushButton*, karbex::kSummaryRows> details_{};
  QAbstractButton* exitButton_ = nullptr;
  QAbstractButton* exportDialogButton_ = nullptr;
  QAbstractButton* openTemplateButton_ = nullptr;
};
