// The depot-details dialog "Сведения о гараже": the enterprise, the depot and the emission
// source as the inventory of sources describes it. Each edit is one detail of the Worksheet
// (objectName = its DetailKey), written back as it is typed; a depot file opened meanwhile
// shows its own. Shown without being modal; its button "Закрыть", Escape and its close box only
// hide it.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "flow/workbench.h"
#include "worksheet/depot_details.h"

class TForm4 : public QDialog, private karbex::WorkbenchObserver {
  Q_OBJECT
 public:
  explicit TForm4(karbex::Workbench& wb, QWidget* parent = nullptr);
  ~TForm4() override;

  QLineEdit* edit(karbex::Detail d) const { return edits_[static_cast<std::size_t>(d)]; }
  QPushButton* closeButton() const { return close_; }

  // Shows the dialog centred on the desktop, or brings it to the front when already open; the
  // focus goes to the enterprise's name.
  void ShowDetails();

 signals:
  // A detail was typed (the window's title marks the change).
  void detailsEdited();

 private:
  void OnLayoutChanged() override;
  void ShowTexts();
  void Commit(karbex::Detail d, const QString& text);

  karbex::Workbench& wb_;
  std::array<QLineEdit*, karbex::kDetailCount> edits_{};
  QPushButton* close_ = nullptr;
};
