#include "calc/sheet.h"

#include <stdexcept>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

namespace {

Real At(const SheetTable& table, SheetCell c) { return table[Index(c.group)][Index(c.fuel)]; }

// The pieces of an emission: tonnes of fuel, then kg/t, then the technical-state factor.
Real EmissionOf(Worksheet& ws, const SheetScheme& s, SheetCell c) {
  const Pollutant p = s.pollutant;
  const Real fuel = ws.Number(field::GroupFuel(c.group, c.fuel));
  const Real specific = ws.Number(field::SpecificEmission(p, c.group, c.fuel));
  Real e = Multiply(specific, fuel);
  if (s.techFactor != nullptr) e = Multiply(ws.Number(field::TechFactor(p, c.group, c.fuel)), e);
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

Real SheetTonnesPerYear(const Worksheet& ws, const SheetScheme& s) {
  // The total counts each cell as displayed, not its unrounded emission.
  Real sum = 0;
  for (SheetCell c : s.summed)
    sum = Add(sum, ws.Number(field::Emission(s.pollutant, c.group, c.fuel)));
  return sum;
}

Real SheetGramsPerSecond(const Worksheet& ws, const SheetScheme& s) {
  // The rate starts from the tonnes as shown.
  const Real shownTonnes = ws.Number(field::TotalTonnesPerYear(s.pollutant));
  const Real hours = ws.Number(s.drivingTime);
  return Divide(shownTonnes, Multiply(kTonnesPerHourOfOneGramPerSecond, hours));
}

void CalculateSheet(Worksheet& ws, const SheetScheme& s) {
  const Pollutant p = s.pollutant;

  if (s.techFactor != nullptr) {
    for (SheetCell c : s.written) {
      ws.WriteResult(field::TechFactor(p, c.group, c.fuel), At(*s.techFactor, c),
                     TextRule::General);
    }
  }
  // The choice is read now: switching it later changes nothing until the next run.
  const SheetTable& specific =
      s.rural == nullptr || ws.Transport() == TransportKind::City ? *s.city : *s.rural;
  for (SheetCell c : s.written) {
    ws.WriteResult(field::SpecificEmission(p, c.group, c.fuel), At(specific, c), TextRule::General);
  }

  for (SheetCell c : s.computed) {
    ws.WriteResult(field::Emission(p, c.group, c.fuel), EmissionOf(ws, s, c), TextRule::Result);
  }

  const FieldId tonnes = field::TotalTonnesPerYear(p);
  ws.WriteResult(tonnes, SheetTonnesPerYear(ws, s), TextRule::Result);
  const FieldId grams = field::TotalGramsPerSecond(p);
  ws.WriteResult(grams, SheetGramsPerSecond(ws, s), TextRule::Result);

  const std::size_t row = SummaryRowOf(p);
  if (s.copyOrder == SummaryCopy::GramsPerSecondFirst) {
    ws.CopyText(field::SummaryGramsPerSecond(row), grams);
    ws.CopyText(field::SummaryTonnesPerYear(row), tonnes);
  } else {
    ws.CopyText(field::SummaryTonnesPerYear(row), tonnes);
    ws.CopyText(field::SummaryGramsPerSecond(row), grams);
  }
}

void CalculateSheet(Worksheet& ws, Pollutant p) { CalculateSheet(ws, SchemeOf(p)); }

}  // namespace karbex
