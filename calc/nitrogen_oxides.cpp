// Nitrogen oxides NOx: all 25 cells, summed row by row.
#include "calc/sheet.h"

namespace karbex {

namespace {

constexpr SheetTable kTechFactor = SameForEveryGroup({0.9L, 0.9L, 0.95L, 0.9L, 0.9L});

constexpr SheetTable kCity{{
    {17.46L, 17.46L, 30.0L, 17.46L, 24.07L},  // Truck
    {16.37L, 16.37L, 29.6L, 16.37L, 23.2L},   // Bus
    {17.46L, 17.46L, 30.0L, 17.46L, 24.07L},  // Car
    {17.46L, 17.46L, 30.0L, 17.46L, 24.07L},  // SpecialCar
    {17.46L, 17.46L, 30.0L, 17.46L, 24.07L},  // SpecialNonCar
}};

constexpr SheetTable kRural{{
    {25.8L, 25.8L, 32.8L, 25.8L, 30.8L},
    {24.6L, 24.6L, 32.38L, 24.6L, 29.86L},
    {24.62L, 24.62L, 32.8L, 24.62L, 30.8L},
    {24.62L, 24.62L, 32.8L, 24.62L, 30.8L},
    {25.8L, 25.8L, 32.8L, 25.8L, 30.8L},
}};

}  // namespace

const SheetScheme& NitrogenOxidesScheme() {
  static const SheetScheme scheme{
      .pollutant = Pollutant::NOx,
      .techFactor = &kTechFactor,
      .city = &kCity,
      .rural = &kRural,
      .written = RowByRow(kAllFuelKinds),
      .computed = ColumnByColumn(kAllFuelKinds),
      .summed = RowByRow(kAllFuelKinds),
      .drivingTime = field::AnnualDrivingHours,
      .copyOrder = SummaryCopy::TonnesPerYearFirst,
  };
  return scheme;
}

}  // namespace karbex
