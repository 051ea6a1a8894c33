// Sulphur dioxide SO2: no technical-state factor, no compressed gas, one value per fuel kind.
#include "calc/sheet.h"

namespace karbex {

namespace {

using enum FuelKind;

constexpr SheetTable kSpecific = SameForEveryGroup({0.6L, 0.6L, 5.0L, 0.6L, 0});

}  // namespace

const SheetScheme& SulphurDioxideScheme() {
  static const SheetScheme scheme{
      .pollutant = Pollutant::SO2,
      .techFactor = nullptr,
      .city = &kSpecific,
      .rural = nullptr,
      .written = RowByRow({PetrolUnleaded, PetrolLeaded, Diesel, LiquefiedGas}),
      .computed = ColumnByColumn({PetrolUnleaded, PetrolLeaded, Diesel, LiquefiedGas}),
      .summed = RowByRow({PetrolUnleaded, PetrolLeaded, Diesel, LiquefiedGas}),
      .drivingTime = field::AnnualDrivingHours,
      .copyOrder = SummaryCopy::TonnesPerYearFirst,
  };
  return scheme;
}

}  // namespace karbex
