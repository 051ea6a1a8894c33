// The one record of a calculation: every input and result as the text its cell shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "worksheet/depot_details.h"
#include "worksheet/fields.h"
#include "worksheet/number_text.h"

namespace karbex {

enum class CellKind {
  Input,           // white, typed by the user
  Result,          // yellow, read-only to the user
  EditableResult,  // yellow, but the user may type into it (GroupFuel, sheet matrices, ...)
  Choice,          // radio group or similar: TransportKind, TemplateChoice
};

enum class FontColour { Black, Red };

struct Cell {
  std::string text;
  CellKind kind = CellKind::Input;
  bool readOnly = false;
  bool enabled = true;
  FontColour colour = FontColour::Black;
};

// Runs the calculation a field's change sets off. Installed by the calculation layer.
class ChangeReaction {
 public:
  virtual ~ChangeReaction() = default;
  virtual void OnFieldChanged(FieldId id) = 0;
};

// Told about every change of a cell (text, flags, colour); the window repaints from it.
class CellObserver {
 public:
  virtual ~CellObserver() = default;
  virtual void OnCellChanged(FieldId id) = 0;
};

class Worksheet {
 public:
  // Texts at start; the decimal separator is the one every number text of this run uses.
  explicit Worksheet(char decimalSeparator = ',');

  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  char DecimalSeparator() const { return decimalSeparator_; }

  const Cell& At(FieldId id) const { return cells_[id]; }
  const std::string& Text(FieldId id) const { return cells_[id].text; }

  // Sets the text. When it differs from the current one, observers hear of it and then the
  // field's change reaction runs (and may throw). An equal text is no change.
  void SetText(FieldId id, std::string_view text);

  // A cell's number, read with this run's separator; a text that is no number throws CalcError.
  Real Number(FieldId id) const { return ParseNumber(Text(id), decimalSeparator_); }
  Real NumberOrZero(FieldId id) const { return ParseNumberOrZero(Text(id), decimalSeparator_); }
  std::int32_t CountOrZero(FieldId id) const { return ParseCountOrZero(Text(id)); }

  // Writes a value as the rule has it, through SetText.
  void WriteResult(FieldId id, Real value, TextRule rule) {
    SetText(id, NumberText(value, rule, decimalSeparator_));
  }
  void WriteCount(FieldId id, std::int64_t n) { SetText(id, CountText(n)); }
  // Copies a cell's text, as one result shown in two places is.
  void CopyText(FieldId to, FieldId from) { SetText(to, Text(from)); }

  void SetReadOnly(FieldId id, bool readOnly);
  void SetEnabled(FieldId id, bool enabled);
  void SetColour(FieldId id, FontColour colour);

  TransportKind Transport() const;
  void SetTransport(TransportKind kind);
  // 1..5; anything else in the cell counts as 1, as the opening of templates does.
  int TemplateChoiceValue() const;

  // The depot's and enterprise's details: texts beside the cells, which no reaction reads and
  // no cell observer hears of.
  const DepotDetails& Details() const { return details_; }
  void SetDetails(DepotDetails details) { details_ = std::move(details); }

  // Every cell's text and flags, and the details, taken from `from` (of the same decimal
  // separator) without running any change reaction; observers hear of each cell that changed.
  void AdoptCells(const Worksheet& from);

  void SetReaction(ChangeReaction* reaction) { reaction_ = reaction; }
  void AddObserver(CellObserver* observer);
  void RemoveObserver(CellObserver* observer);

 private:
  void Notify(FieldId id);

  char decimalSeparator_;
  std::array<Cell, field::kCount> cells_;
  DepotDetails details_;
  ChangeReaction* reaction_ = nullptr;
  std::vector<CellObserver*> observers_;
};

}  // namespace karbex
