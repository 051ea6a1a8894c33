// Carbon monoxide CO: all 25 cells, summed row by row.
#include "calc/sheet.h"

namespace karbex {

namespace {

constexpr SheetTable kTechFactor{{
    {1.7L, 1.7L, 1.5L, 1.7L, 1.7L},  // Truck
    {1.7L, 1.7L, 1.5L, 1.7L, 1.7L},  // Bus
    {1.5L, 1.5L, 1.5L, 1.5L, 1.7L},  // Car
    {1.5L, 1.5L, 1.5L, 1.5L, 1.7L},  // SpecialCar
    {1.7L, 1.7L, 1.5L, 1.7L, 1.7L},  // SpecialNonCar
}};

constexpr SheetTable kCity{{
    {225.7L, 225.7L, 40.4L, 225.7L, 91.1L},
    {233.0L, 233.0L, 41.5L, 233.0L, 92.0L},
    {225.7L, 225.7L, 40.4L, 225.7L, 91.1L},
    {225.7L, 225.7L, 40.4L, 225.7L, 91.1L},
    {225.7L, 225.7L, 40.4L, 225.7L, 91.1L},
}};

constexpr SheetTable kRural{{
    {169.8L, 169.8L, 32.0L, 169.8L, 84.2L},
    {177.92L, 177.92L, 33.2L, 177.92L, 85.2L},
    {177.92L, 177.92L, 33.2L, 177.92L, 85.2L},
    {177.92L, 177.92L, 33.2L, 177.92L, 85.2L},
    {169.8L, 169.8L, 32.0L, 169.8L, 84.2L},
}};

}  // namespace

const SheetScheme& CarbonMonoxideScheme() {
  static const SheetScheme scheme{
      .pollutant = Pollutant::CO,
      .techFactor = &kTechFactor,
      .city = &kCity,
      .rural = &kRural,
      .written = RowByRow(kAllFuelKinds),
      .computed = ColumnByColumn(kAllFuelKinds),
      .summed = RowByRow(kAllFuelKinds),
      .drivingTime = field::AnnualDrivingHours,
      .copyOrder = SummaryCopy::GramsPerSecondFirst,
  };
  return scheme;
}

}  // namespace karbex
