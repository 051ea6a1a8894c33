// The pollutant sheet scheme. Every sheet runs the same seven steps; what differs between the
// six pollutants is data: its tables, the cells it uses and the order it visits them.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "worksheet/enums.h"
#include "worksheet/fields.h"
#include "worksheet/number_text.h"
#include "worksheet/worksheet.h"

namespace karbex {

// Constants of one sheet matrix: [VehicleGroup][FuelKind].
using SheetTable = std::array<std::array<Real, kFuelKinds>, kGroups>;

struct SheetCell {
  VehicleGroup group;
  FuelKind fuel;
  bool operator==(const SheetCell&) const = default;
};

enum class SummaryCopy { GramsPerSecondFirst, TonnesPerYearFirst };

struct SheetScheme {
  Pollutant pollutant;
  const SheetTable* techFactor;     // null: the emission has no factor K
  const SheetTable* city;           // the specific emissions; the only table when rural is null
  const SheetTable* rural;          // null: one table whatever the TransportKind
  std::vector<SheetCell> written;   // the table constants written into the cells, in this order
  std::vector<SheetCell> computed;  // emissions computed, in this order
  std::vector<SheetCell> summed;    // emission texts added into the total, in this order
  FieldId drivingTime;              // hours the total per year is spread over for g/s
  SummaryCopy copyOrder;            // the totals go into the summary row of the pollutant
};

// Cell orders: every group of the first column, then of the next, ...; or the converse.
std::vector<SheetCell> ColumnByColumn(std::span<const FuelKind> columns);
std::vector<SheetCell> RowByRow(std::span<const FuelKind> columns);
inline std::vector<SheetCell> ColumnByColumn(std::initializer_list<FuelKind> columns) {
  return ColumnByColumn(std::span<const FuelKind>(columns.begin(), columns.size()));
}
inline std::vector<SheetCell> RowByRow(std::initializer_list<FuelKind> columns) {
  return RowByRow(std::span<const FuelKind>(columns.begin(), columns.size()));
}

// A table whose every group has the same constants.
constexpr SheetTable SameForEveryGroup(const std::array<Real, kFuelKinds>& row) {
  SheetTable t{};
  for (auto& r : t) r = row;
  return t;
}

const SheetScheme& CarbonMonoxideScheme();
const SheetScheme& HydrocarbonsScheme();
const SheetScheme& NitrogenOxidesScheme();
const SheetScheme& SootScheme();
const SheetScheme& SulphurDioxideScheme();
const SheetScheme& LeadScheme();
const SheetScheme& SchemeOf(Pollutant p);

// A sheet's totals before they are written: t/year from its emission cells as shown, g/s from
// the t/year as shown. The summary shows them as ResultText.
Real SheetTonnesPerYear(const Worksheet& ws, const SheetScheme& scheme);
Real SheetGramsPerSecond(const Worksheet& ws, const SheetScheme& scheme);

// Runs a scheme on the Worksheet: the sheet's cells, its totals and its summary row.
void CalculateSheet(Worksheet& ws, const SheetScheme& scheme);

}  // namespace karbex
