#include "ui/pages/cell_binder.h"

#include <QButtonGroup>
#include <algorithm>

#include "flow/field_captions.h"
#include "ui/error_boundary.h"
#include "ui/pages/captions.h"
#include "ui/pages/look.h"
#include "worksheet/text_limits.h"

namespace karbex::ui {

namespace {

void PaintCell(QLineEdit* edit, const karbex::Cell& cell) {
  const QColor base = cell.kind == karbex::CellKind::Input ? kInputWhite : kResultYellow;
  const QColor font = cell.colour == karbex::FontColour::Red ? kFontRed : kFontBlack;
  const QPalette& now = edit->palette();
  if (now.color(QPalette::Active, QPalette::Base) == base &&
      now.color(QPalette::Active, QPalette::Text) == font) {
    return;
  }
  QPalette p = now;
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::Active, QPalette::Text, font);
  p.setColor(QPalette::Inactive, QPalette::Text, font);
  edit->setPalette(p);
}

// The cursor stays where the user has it; a cell not being edited shows its text from the end.
void ShowText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  const int cursor = edit->cursorPosition();
  edit->setText(text);
  if (edit->hasFocus()) edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

}  // namespace

CellBinder::CellBinder(karbex::Workbench& wb) : wb_(wb), byField_(karbex::field::kCount) {
  wb_.Sheet().AddObserver(this);
}

CellBinder::~CellBinder() { wb_.Sheet().RemoveObserver(this); }

CellBinder::Binding& CellBinder::Add(karbex::FieldId id) {
  byField_[id] = std::make_unique<Binding>();
  return *byField_[id];
}

QLineEdit* CellBinder::Edit(karbex::FieldId id, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromStdString(karbex::FieldName(id)));
  edit->setFixedHeight(kCellHeight);
  edit->setMinimumWidth(40);
  Binding& b = Add(id);
  b.edit = edit;
  connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& t) { Commit(id, t); });
  Show(id, b);
  return edit;
}

QComboBox* CellBinder::UnitBox(karbex::FieldId id, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromStdString(karbex::FieldName(id)));
  combo->setEditable(true);
  // The list is fixed, and what the user types is taken letter for letter.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  for (std::string_view unit : karbex::kFuelUnits) combo->addItem(ToQt(unit));
  combo->setFixedHeight(kCellHeight);
  Binding& b = Add(id);
  b.combo = combo;
  b.edit = combo->lineEdit();
  connect(combo, &QComboBox::currentTextChanged, this,
          [this, id](const QString& t) { Commit(id, t); });
  Show(id, b);
  return combo;
}

void CellBinder::Choice(karbex::FieldId id,
                        std::vector<std::pair<std::string, QAbstractButton*>> options) {
  auto* group = new QButtonGroup(this);
  for (auto& [text, button] : options) {
    group->addButton(button);
    connect(button, &QAbstractButton::toggled, this, [this, id, value = text](bool on) {
      if (on) Commit(id, ToQt(value));
    });
  }
  Binding& b = Add(id);
  b.options = std::move(options);
  Show(id, b);
}

void CellBinder::OnCellChanged(karbex::FieldId id) {
  if (const Binding* b = byField_[id].get()) Show(id, *b);
}

void CellBinder::Show(karbex::FieldId id, const Binding& b) {
  const karbex::Cell& cell = wb_.Sheet().At(id);
  const bool wasShowing = showing_;
  showing_ = true;
  if (b.combo != nullptr) {
    const QString text = ToQt(cell.text);
    if (b.combo->currentText() != text) b.combo->setEditText(text);
    b.combo->setEnabled(cell.enabled);
    b.edit->setReadOnly(cell.readOnly);
    PaintCell(b.edit, cell);
  } else if (b.edit != nullptr) {
    ShowText(b.edit, ToQt(cell.text));
    b.edit->setReadOnly(cell.readOnly);
    b.edit->setEnabled(cell.enabled);
    PaintCell(b.edit, cell);
  }
  for (const auto& [text, button] : b.options) {
    if (text == cell.text && !button->isChecked()) button->setChecked(true);
    button->setEnabled(cell.enabled);
  }
  showing_ = wasShowing;
}

void CellBinder::Commit(karbex::FieldId id, const QString& text) {
  if (showing_) return;
  const std::string typed = text.toStdString();
  // What a depot file may not hold is not taken here either: the file saved must open again.
  if (const auto problem = karbex::TextProblem(typed, karbex::LimitOf(id))) {
    if (const Binding* b = byField_[id].get()) Show(id, *b);
    wb_.Messages().Show(karbex::MessageKind::Error,
                        karbex::WithFullStop("«" + karbex::FieldCaption(id) + "» " + *problem +
                                             "; текст не принят"));
    return;
  }
  Guarded(wb_.Messages(), [&] { wb_.Sheet().SetText(id, typed); });
}

}  // namespace karbex::ui
