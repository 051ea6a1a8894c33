// Lead Pb: the two petrol columns, leaded first; no technical-state factor.
#include "calc/sheet.h"

namespace karbex {

namespace {

using enum FuelKind;

constexpr SheetTable kSpecific = SameForEveryGroup({0.0132L, 0.23L, 0, 0, 0});

}  // namespace

const SheetScheme& LeadScheme() {
  static const SheetScheme scheme{
      .pollutant = Pollutant::Pb,
      .techFactor = nullptr,
      .city = &kSpecific,
      .rural = nullptr,
      .written = ColumnByColumn({PetrolLeaded, PetrolUnleaded}),
      .computed = ColumnByColumn({PetrolLeaded, PetrolUnleaded}),
      .summed = ColumnByColumn({PetrolLeaded, PetrolUnleaded}),
      .drivingTime = field::AnnualDrivingHours,
      .copyOrder = SummaryCopy::TonnesPerYearFirst,
  };
  return scheme;
}

}  // namespace karbex
