#include "worksheet/worksheet.h"

#include <algorithm>
#include <stdexcept>

namespace karbex {

namespace {

void Define(std::array<Cell, field::kCount>& cells, FieldId id, CellKind kind,
            std::string_view text) {
  Cell& c = cells[id];
  c.kind = kind;
  c.text = std::string(text);
  c.readOnly = kind == CellKind::Result;
}

// A sheet leaves some cells out; those start as "0" (or "1" in an unused factor table).
bool SheetUsesCell(Pollutant p, FuelKind fk) {
  switch (p) {
    case Pollutant::Soot:
      return fk == FuelKind::Diesel;
    case Pollutant::SO2:
      return fk != FuelKind::CompressedGas;
    case Pollutant::Pb:
      return fk == FuelKind::PetrolUnleaded || fk == FuelKind::PetrolLeaded;
    default:
      return true;
  }
}

}  // namespace

Worksheet::Worksheet(char decimalSeparator) : decimalSeparator_(decimalSeparator) {
  using namespace field;
  auto& c = cells_;
  for (auto g : kAllGroups)
    for (auto cf : kAllCountFuels) Define(c, VehicleCount(g, cf), CellKind::Input, "");
  for (auto cf : kAllCountFuels) Define(c, CountByFuel(cf), CellKind::Result, "0");
  Define(c, CountPetrolDiesel, CellKind::Result, "0");
  Define(c, CountTotal, CellKind::Result, "0");
  Define(c, DailyDrivingMinutes, CellKind::Input, "20");
  Define(c, WorkDaysPerYear, CellKind::Input, "250");
  Define(c, WorkDayHours, CellKind::Input, "8");
  Define(c, ReleaseFactor, CellKind::Input, "1");
  Define(c, AnnualDrivingHours, CellKind::Result, "0");
  Define(c, AnnualDrivingHoursPetrolDiesel, CellKind::Result, "0");
  Define(c, TransportKindChoice, CellKind::Choice, "City");

  static constexpr std::string_view kDensity[] = {"740", "740", "825", "530", "0"};
  for (auto fk : kAllFuelKinds) {
    Define(c, FuelUnit(fk), CellKind::Input, kFuelUnits[0]);
    Define(c, FuelQuantity(fk), CellKind::Input, "0");
    Define(c, FuelDensity(fk), CellKind::Input, kDensity[Index(fk)]);
    Define(c, DepotSharePercent(fk), CellKind::Input, "1");
    Define(c, DepotFuelTonnes(fk), CellKind::Result, "0");
    Define(c, DepotFuelPerVehicle(fk), CellKind::Result, "0");
  }
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) Define(c, GroupFuel(g, fk), CellKind::EditableResult, "");
  Define(c, PetrolDieselFuelTotal, CellKind::EditableResult, "");

  for (auto p : kAllPollutants) {
    const bool noFactorTable = p == Pollutant::SO2 || p == Pollutant::Pb;
    for (auto g : kAllGroups)
      for (auto fk : kAllFuelKinds) {
        const std::string_view unused = SheetUsesCell(p, fk) ? "" : "0";
        Define(c, SpecificEmission(p, g, fk), CellKind::EditableResult, unused);
        Define(c, TechFactor(p, g, fk), CellKind::EditableResult, noFactorTable ? "1" : unused);
        Define(c, Emission(p, g, fk), CellKind::EditableResult, unused);
      }
    Define(c, TotalTonnesPerYear(p), CellKind::Result, "0");
    Define(c, TotalGramsPerSecond(p), CellKind::Result, "0");
  }

  // None of the heavy-metal page's fields is read-only.
  Define(c, HmFuelTonnes, CellKind::EditableResult, "0");
  Define(c, HmVehicleCount, CellKind::EditableResult, "0");
  Define(c, HmHours, CellKind::EditableResult, "0");
  for (auto m : kAllHeavyMetals) {
    Define(c, HmFactor(m), CellKind::EditableResult, "");
    Define(c, HmTonnesPerYear(m), CellKind::EditableResult, "");
    Define(c, HmGramsPerSecond(m), CellKind::EditableResult, "");
  }
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    Define(c, SummaryGramsPerSecond(r), CellKind::Result, "0");
    Define(c, SummaryTonnesPerYear(r), CellKind::Result, "0");
  }
  Define(c, TemplateChoice, CellKind::Choice, "1");
  Define(c, ApplicationNumber, CellKind::Input, "1");
  Define(c, SourceNumber, CellKind::Input, "0001");
}

void Worksheet::SetText(FieldId id, std::string_view text) {
  Cell& cell = cells_[id];
  if (cell.text == text) return;
  cell.text.assign(text);
  Notify(id);
  if (reaction_ != nullptr) reaction_->OnFieldChanged(id);
}

void Worksheet::AdoptCells(const Worksheet& from) {
  if (from.decimalSeparator_ != decimalSeparator_)
    throw std::invalid_argument("AdoptCells: the decimal separators differ");
  details_ = from.details_;
  for (FieldId id = 0; id < field::kCount; ++id) {
    Cell& cell = cells_[id];
    const Cell& other = from.cells_[id];
    if (cell.text == other.text && cell.readOnly == other.readOnly &&
        cell.enabled == other.enabled && cell.colour == other.colour) {
      continue;
    }
    cell = other;
    Notify(id);
  }
}

void Worksheet::SetReadOnly(FieldId id, bool readOnly) {
  if (cells_[id].readOnly == readOnly) return;
  cells_[id].readOnly = readOnly;
  Notify(id);
}

void Worksheet::SetEnabled(FieldId id, bool enabled) {
  if (cells_[id].enabled == enabled) return;
  cells_[id].enabled = enabled;
  Notify(id);
}

void Worksheet::SetColour(FieldId id, FontColour colour) {
  if (cells_[id].colour == colour) return;
  cells_[id].colour = colour;
  Notify(id);
}

TransportKind Worksheet::Transport() const {
  return Text(field::TransportKindChoice) == "Rural" ? TransportKind::Rural : TransportKind::City;
}

void Worksheet::SetTransport(TransportKind kind) {
  SetText(field::TransportKindChoice, Identifier(kind));
}

int Worksheet::TemplateChoiceValue() const {
  const std::string& t = Text(field::TemplateChoice);
  if (t.size() == 1 && t[0] >= '1' && t[0] <= '5') return t[0] - '0';
  return 1;
}

void Worksheet::AddObserver(CellObserver* observer) { observers_.push_back(observer); }

void Worksheet::RemoveObserver(CellObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// An observer may add or remove observers (itself included) while it is told: the round goes
// over the ones registered when it began, less any removed meanwhile, so none is told after
// its removal.
void Worksheet::Notify(FieldId id) {
  if (observers_.empty()) return;
  if (observers_.size() == 1) {
    observers_.front()->OnCellChanged(id);
    return;
  }
  const std::vector<CellObserver*> observers = observers_;
  for (CellObserver* o : observers) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->OnCellChanged(id);
  }
}

}  // namespace karbex
