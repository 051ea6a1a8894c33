// Hydrocarbons CmHm: all 25 cells; each row is summed with its unleaded petrol cell last.
#include "calc/sheet.h"

namespace karbex {

namespace {

using enum FuelKind;

constexpr SheetTable kTechFactor{{
    {1.8L, 1.8L, 1.4L, 1.8L, 1.8L},  // Truck
    {1.8L, 1.8L, 1.4L, 1.8L, 1.8L},  // Bus
    {1.5L, 1.5L, 1.4L, 1.5L, 1.8L},  // Car
    {1.5L, 1.5L, 1.4L, 1.5L, 1.8L},  // SpecialCar
    {1.8L, 1.8L, 1.4L, 1.8L, 1.8L},  // SpecialNonCar
}};

constexpr SheetTable kCity{{
    {54.8L, 54.8L, 6.8L, 54.8L, 29.13L},
    {56.9L, 56.9L, 6.93L, 56.9L, 30.8L},
    {32.3L, 32.3L, 6.8L, 32.3L, 29.13L},
    {32.3L, 32.3L, 6.8L, 32.3L, 29.13L},
    {54.8L, 54.8L, 6.8L, 54.8L, 29.13L},
}};

constexpr SheetTable kRural{{
    {39.2L, 39.2L, 5.65L, 39.2L, 16.29L},
    {41.45L, 41.45L, 5.81L, 41.45L, 18.15L},
    {24.42L, 24.42L, 5.65L, 24.42L, 16.29L},
    {24.42L, 24.42L, 5.65L, 24.42L, 16.29L},
    {39.2L, 39.2L, 5.65L, 39.2L, 16.29L},
}};

}  // namespace

const SheetScheme& HydrocarbonsScheme() {
  static const SheetScheme scheme{
      .pollutant = Pollutant::CmHm,
      .techFactor = &kTechFactor,
      .city = &kCity,
      .rural = &kRural,
      .written = RowByRow(kAllFuelKinds),
      .computed = ColumnByColumn(kAllFuelKinds),
      .summed = RowByRow({PetrolLeaded, Diesel, LiquefiedGas, CompressedGas, PetrolUnleaded}),
      .drivingTime = field::AnnualDrivingHours,
      .copyOrder = SummaryCopy::TonnesPerYearFirst,
  };
  return scheme;
}

}  // namespace karbex
