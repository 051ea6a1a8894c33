// One source's emissions as the enterprise's paperwork lists them: the twelve summary rows of a
// completed depot with their unrounded values, kept after the depot's run is let go.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/depot_input.h"
#include "worksheet/depot_details.h"
#include "worksheet/number_text.h"
#include "worksheet/summary_rows.h"
#include "worksheet/worksheet.h"

namespace karbex {

struct EmissionRow {
  Real gramsPerSecond = 0;
  Real tonnesPerYear = 0;
  std::string gramsText;  // the summary's texts
  std::string tonnesText;
  bool typedOver = false;  // a result feeding this row was typed by the user
};

// The vehicles of one group and one fuel column of the counts table that a depot holds.
struct VehicleKind {
  VehicleGroup group = VehicleGroup::Truck;
  CountFuel fuel = CountFuel::Petrol;
  std::int32_t count = 0;
  // The depot's annual driving time in its territory shared by the number of vehicles.
  Real hours = 0;
  // Per pollutant sheet: the sum of the sheet's emission cells of this group and fuel, t/year;
  // none where the sheet has no cell of them filled.
  std::array<std::optional<Real>, kPollutants> tonnes{};
};

struct SourceEmissions {
  std::string sourceNumber;
  DepotDetails details;  // the source's parameters and the enterprise's name
  std::array<EmissionRow, kSummaryRows> rows;
  char decimalSeparator = ',';        // of the texts above and of the parameters
  Real drivingHours = 0;              // the depot's annual driving time in its territory
  std::vector<VehicleKind> vehicles;  // those it holds, in the counts table's order
};

// The enterprise's sums of the unrounded values, per summary row.
struct EmissionTotals {
  std::array<Real, kSummaryRows> gramsPerSecond{};
  std::array<Real, kSummaryRows> tonnesPerYear{};
  std::size_t sources = 0;
  void Add(const SourceEmissions& source);
};

// The code as the official list of pollutants writes it: at least four digits ("0301").
std::string OfficialCode(std::string_view code);

// The remark of a row whose value the methodology did not compute.
inline constexpr std::string_view kTypedOverRemark = "введено вручную";

// The rows of a completed depot. `input` is what the depot file typed: a result cell it gives
// (group fuel, a sheet cell, a heavy-metal cell) marks the rows that cell feeds.
SourceEmissions EmissionsOf(const Worksheet& ws, const DepotInput& input);

// Which summary rows the typed result cell `id` feeds (all false for any other cell).
std::array<bool, kSummaryRows> RowsFedBy(FieldId id);

}  // namespace karbex
