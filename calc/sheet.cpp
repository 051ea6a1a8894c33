#include "calc/sheet.h"

#include <stdexcept>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

namespace {

Real At(const SheetTable& table, SheetCell c) { return table[Index(c.group)][Index(c.fuel)]; }

// The pieces of an emission: tonnes of fuel, then kg/t, then the technical-state factor.
Real EmissionOf(Worksheet& ws, const SheetScheme& s, SheetCell c) {
  const char sep = ws.DecimalSeparator();
  const Pollutant p = s.pollutant;
  const Real fuel = ParseNumber(ws.Text(field::GroupFuel(c.group, c.fuel)), sep);
  const Real specific = ParseNumber(ws.Text(field::SpecificEmission(p, c.group, c.fuel)), sep);
  Real e = Multiply(specific, fuel);
  if (s.techFactor != nullptr) {
    const Real factor = ParseNumber(ws.Text(field::TechFactor(p, c.group, c.fuel)), sep);
    e = Multiply(factor, e);
  }
  return Multiply(e, 0.001L);  // kg to t
}

}  // namespace

std::vector<SheetCell> ColumnByColumn(std::span<const FuelKind> columns) {
  std::vector<SheetCell> cells;
  for (auto fk : columns)
    for (auto g : kAllGroups) cells.push_back({g, fk});
  return cells;
}

std::vector<SheetCell> RowByRow(std::span<const FuelKind> columns) {
  std::vector<SheetCell> cells;
  for (auto g : kAllGroups)
    for (auto fk : columns) cells.push_back({g, fk});
  return cells;
}

const SheetScheme& SchemeOf(Pollutant p) {
  switch (p) {
    case Pollutant::CO:
      return CarbonMonoxideScheme();
    case Pollutant::CmHm:
      return HydrocarbonsScheme();
    case Pollutant::NOx:
      return NitrogenOxidesScheme();
    case Pollutant::Soot:
      return SootScheme();
    case Pollutant::SO2:
      return SulphurDioxideScheme();
    case Pollutant::Pb:
      return LeadScheme();
  }
  throw std::invalid_argument("no such pollutant");
}

void CalculateSheet(Worksheet& ws, const SheetScheme& s) {
  const char sep = ws.DecimalSeparator();
  const Pollutant p = s.pollutant;

  if (s.techFactor != nullptr) {
    for (SheetCell c : s.written) {
      ws.SetText(field::TechFactor(p, c.group, c.fuel), GeneralText(At(*s.techFactor, c), sep));
    }
  }
  // The choice is read now: switching it later changes nothing until the next run.
  const SheetTable& specific =
      s.rural == nullptr || ws.Transport() == TransportKind::City ? *s.city : *s.rural;
  for (SheetCell c : s.written) {
    ws.SetText(field::SpecificEmission(p, c.group, c.fuel), GeneralText(At(specific, c), sep));
  }

  for (SheetCell c : s.computed) {
    ws.SetText(field::Emission(p, c.group, c.fuel), ResultText(EmissionOf(ws, s, c), sep));
  }

  // The total counts each cell as displayed, not its unrounded emission.
  Real tonnes = 0;
  for (SheetCell c : s.summed) {
    tonnes = Add(tonnes, ParseNumber(ws.Text(field::Emission(p, c.group, c.fuel)), sep));
  }
  const FieldId tonnesField = field::TotalTonnesPerYear(p);
  ws.SetText(tonnesField, ResultText(tonnes, sep));

  const Real shownTonnes = ParseNumber(ws.Text(tonnesField), sep);
  const Real hours = ParseNumber(ws.Text(s.drivingTime), sep);
  const FieldId gramsField = field::TotalGramsPerSecond(p);
  ws.SetText(
      gramsField,
      ResultText(Divide(shownTonnes, Multiply(kTonnesPerHourOfOneGramPerSecond, hours)), sep));

  const std::size_t row = SummaryRowOf(p);
  const FieldId summaryGrams = field::SummaryGramsPerSecond(row);
  const FieldId summaryTonnes = field::SummaryTonnesPerYear(row);
  if (s.copyOrder == SummaryCopy::GramsPerSecondFirst) {
    ws.SetText(summaryGrams, ws.Text(gramsField));
    ws.SetText(summaryTonnes, ws.Text(tonnesField));
  } else {
    ws.SetText(summaryTonnes, ws.Text(tonnesField));
    ws.SetText(summaryGrams, ws.Text(gramsField));
  }
}

void CalculateSheet(Worksheet& ws, Pollutant p) { CalculateSheet(ws, SchemeOf(p)); }

}  // namespace karbex
