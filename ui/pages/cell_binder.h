// Binds Worksheet cells to widgets. The Worksheet keeps the only copy of each text: a widget
// shows it and hands the user's typing back; a change of a cell repaints that cell's widget only.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/workbench.h"

namespace karbex::ui {

class CellBinder : public QObject, public karbex::CellObserver {
 public:
  explicit CellBinder(karbex::Workbench& wb);
  ~CellBinder() override;

  // The edit field of a cell, named after the field.
  QLineEdit* Edit(karbex::FieldId id, QWidget* parent);
  // The editable drop-down box of a fuel unit, offering the fixed list of units.
  QComboBox* UnitBox(karbex::FieldId id, QWidget* parent);
  // A choice cell shown as radio buttons, each standing for one text of the cell.
  void Choice(karbex::FieldId id, std::vector<std::pair<std::string, QAbstractButton*>> options);

  void OnCellChanged(karbex::FieldId id) override;

 private:
  struct Binding {
    QLineEdit* edit = nullptr;  // also the edit part of a drop-down box
    QComboBox* combo = nullptr;
    std::vector<std::pair<std::string, QAbstractButton*>> options;
  };

  Binding& Add(karbex::FieldId id);
  void Show(karbex::FieldId id, const Binding& b);
  void Commit(karbex::FieldId id, const QString& text);

  karbex::Workbench& wb_;
  std::vector<std::unique_ptr<Binding>> byField_;
  bool showing_ = false;  // widget changes made here are not the user's
};

}  // namespace karbex::ui
