#include "paperwork/emissions.h"

#include "flow/inventory.h"
#include "worksheet/fields.h"

namespace karbex {

std::string OfficialCode(std::string_view code) {
  std::string out(code.size() < 4 ? 4 - code.size() : 0, '0');
  out += code;
  return out;
}

std::array<bool, kSummaryRows> RowsFedBy(FieldId id) {
  using namespace field;
  std::array<bool, kSummaryRows> rows{};
  const auto all = [&](bool metalsOnly) {
    for (std::size_t r = 0; r < kSummaryRows; ++r)
      rows[r] = !metalsOnly || std::holds_alternative<HeavyMetal>(kSummary[r].source);
  };
  // The group fuel feeds every sheet and, through the fuel burnt, the heavy metals.
  if ((id >= kGroupFuel && id < kGroupFuel + kGroupFuelCells) || id == PetrolDieselFuelTotal) {
    all(false);
    return rows;
  }
  for (const FieldId block : {kSpecificEmission, kTechFactor, kEmission}) {
    if (id >= block && id < block + kSheetCells) {
      const auto p = kAllPollutants[(id - block) / kGroupFuelCells];
      rows[SummaryRowOf(p)] = true;
      return rows;
    }
  }
  if (id == HmFuelTonnes || id == HmVehicleCount || id == HmHours) {
    all(true);
    return rows;
  }
  for (const FieldId block : {kHmFactor, kHmTonnesPerYear, kHmGramsPerSecond}) {
    if (id >= block && id < block + kHeavyMetals) {
      rows[SummaryRowOf(kAllHeavyMetals[id - block])] = true;
      return rows;
    }
  }
  return rows;
}

void EmissionTotals::Add(const SourceEmissions& source) {
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    gramsPerSecond[r] += source.rows[r].gramsPerSecond;
    tonnesPerYear[r] += source.rows[r].tonnesPerYear;
  }
  ++sources;
}

SourceEmissions EmissionsOf(const Worksheet& ws, const DepotInput& input) {
  SourceEmissions out;
  out.sourceNumber = ws.Text(field::SourceNumber);
  out.decimalSeparator = ws.DecimalSeparator();
  out.details = ws.Details();
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (!input.Given(id) || ws.At(id).kind != CellKind::EditableResult) continue;
    const auto fed = RowsFedBy(id);
    for (std::size_t r = 0; r < kSummaryRows; ++r) out.rows[r].typedOver |= fed[r];
  }
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    EmissionRow& row = out.rows[r];
    const SummaryValues v = UnroundedSummary(ws, r);
    row.gramsPerSecond = v.gramsPerSecond;
    row.tonnesPerYear = v.tonnesPerYear;
    row.gramsText = ws.Text(field::SummaryGramsPerSecond(r));
    row.tonnesText = ws.Text(field::SummaryTonnesPerYear(r));
  }
  out.drivingHours = ws.NumberOrZero(field::AnnualDrivingHours);
  const std::int32_t all = ws.CountOrZero(field::CountTotal);
  for (const VehicleGroup g : kAllGroups) {
    for (const CountFuel cf : kAllCountFuels) {
      VehicleKind kind{g, cf, ws.CountOrZero(field::VehicleCount(g, cf))};
      if (kind.count <= 0) continue;
      if (all > 0) kind.hours = out.drivingHours * kind.count / all;
      for (const Pollutant p : kAllPollutants) {
        for (const FuelKind fk : kAllFuelKinds) {
          const FieldId id = field::Emission(p, g, fk);
          if (CountColumnOf(fk) != cf || ws.Text(id).empty()) continue;
          auto& t = kind.tonnes[Index(p)];
          t = t.value_or(0) + ws.NumberOrZero(id);
        }
      }
      out.vehicles.push_back(kind);
    }
  }
  return out;
}

}  // namespace karbex
