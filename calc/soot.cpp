// Soot: the diesel column only, whatever the TransportKind.
#include "calc/sheet.h"

namespace karbex {

namespace {

using enum FuelKind;

constexpr SheetTable kTechFactor = SameForEveryGroup({0, 0, 1.8L, 0, 0});
constexpr SheetTable kSpecific = SameForEveryGroup({0, 0, 3.85L, 0, 0});

}  // namespace

const SheetScheme& SootScheme() {
  static const SheetScheme scheme{
      .pollutant = Pollutant::Soot,
      .techFactor = &kTechFactor,
      .city = &kSpecific,
      .rural = nullptr,
      .written = ColumnByColumn({Diesel}),
      .computed = ColumnByColumn({Diesel}),
      .summed = ColumnByColumn({Diesel}),
      .drivingTime = field::AnnualDrivingHours,
      .copyOrder = SummaryCopy::TonnesPerYearFirst,
  };
  return scheme;
}

}  // namespace karbex
