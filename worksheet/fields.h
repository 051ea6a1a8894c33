// Every cell of the Worksheet has a FieldId; the functions below give the id of each field.
// Names follow the notation VehicleCount[Truck][Petrol], PollutantSummary[337].GramsPerSecond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "worksheet/enums.h"
#include "worksheet/summary_rows.h"

namespace karbex {

using FieldId = std::uint16_t;

namespace field {

// Sizes of the blocks of cells.
inline constexpr std::size_t kGroupCountCells = kGroups * kCountFuels;  // [group][count fuel]
inline constexpr std::size_t kGroupFuelCells = kGroups * kFuelKinds;    // [group][fuel kind]
inline constexpr std::size_t kSheetCells = kPollutants * kGroupFuelCells;

// Offsets inside the two- and three-dimensional blocks.
constexpr std::size_t CellOf(VehicleGroup g, CountFuel cf) {
  return Index(g) * kCountFuels + Index(cf);
}
constexpr std::size_t CellOf(VehicleGroup g, FuelKind fk) {
  return Index(g) * kFuelKinds + Index(fk);
}
constexpr std::size_t CellOf(Pollutant p, VehicleGroup g, FuelKind fk) {
  return Index(p) * kGroupFuelCells + CellOf(g, fk);
}
static_assert(CellOf(VehicleGroup::SpecialNonCar, CountFuel::CompressedGas) ==
              kGroupCountCells - 1);
static_assert(CellOf(VehicleGroup::SpecialNonCar, FuelKind::CompressedGas) == kGroupFuelCells - 1);
static_assert(CellOf(Pollutant::Pb, VehicleGroup::SpecialNonCar, FuelKind::CompressedGas) ==
              kSheetCells - 1);

// Layout of the id space, in page order. Changing it changes nothing outside this header.
inline constexpr FieldId kVehicleCount = 0;                                // [group][count fuel]
inline constexpr FieldId kCountByFuel = kVehicleCount + kGroupCountCells;  // [count fuel]
inline constexpr FieldId kCountPetrolDiesel = kCountByFuel + kCountFuels;
inline constexpr FieldId kCountTotal = kCountPetrolDiesel + 1;
inline constexpr FieldId kDailyDrivingMinutes = kCountTotal + 1;
inline constexpr FieldId kWorkDaysPerYear = kDailyDrivingMinutes + 1;
inline constexpr FieldId kWorkDayHours = kWorkDaysPerYear + 1;
inline constexpr FieldId kReleaseFactor = kWorkDayHours + 1;
inline constexpr FieldId kAnnualDrivingHours = kReleaseFactor + 1;
inline constexpr FieldId kAnnualDrivingHoursPetrolDiesel = kAnnualDrivingHours + 1;
inline constexpr FieldId kTransportKind = kAnnualDrivingHoursPetrolDiesel + 1;  // "City"/"Rural"
inline constexpr FieldId kFuelUnit = kTransportKind + 1;                        // [fuel kind] each
inline constexpr FieldId kFuelQuantity = kFuelUnit + kFuelKinds;
inline constexpr FieldId kFuelDensity = kFuelQuantity + kFuelKinds;
inline constexpr FieldId kDepotSharePercent = kFuelDensity + kFuelKinds;
inline constexpr FieldId kDepotFuelTonnes = kDepotSharePercent + kFuelKinds;
inline constexpr FieldId kDepotFuelPerVehicle = kDepotFuelTonnes + kFuelKinds;
inline constexpr FieldId kGroupFuel = kDepotFuelPerVehicle + kFuelKinds;  // [group][fuel kind]
inline constexpr FieldId kPetrolDieselFuelTotal = kGroupFuel + kGroupFuelCells;
// [pollutant][group][fuel kind] each
inline constexpr FieldId kSpecificEmission = kPetrolDieselFuelTotal + 1;
inline constexpr FieldId kTechFactor = kSpecificEmission + kSheetCells;
inline constexpr FieldId kEmission = kTechFactor + kSheetCells;
inline constexpr FieldId kTotalTonnesPerYear = kEmission + kSheetCells;  // [pollutant] each
inline constexpr FieldId kTotalGramsPerSecond = kTotalTonnesPerYear + kPollutants;
inline constexpr FieldId kHmFuelTonnes = kTotalGramsPerSecond + kPollutants;
inline constexpr FieldId kHmVehicleCount = kHmFuelTonnes + 1;
inline constexpr FieldId kHmHours = kHmVehicleCount + 1;
inline constexpr FieldId kHmFactor = kHmHours + 1;  // [heavy metal] each
inline constexpr FieldId kHmTonnesPerYear = kHmFactor + kHeavyMetals;
inline constexpr FieldId kHmGramsPerSecond = kHmTonnesPerYear + kHeavyMetals;
inline constexpr FieldId kSummaryGramsPerSecond = kHmGramsPerSecond + kHeavyMetals;  // [row] each
inline constexpr FieldId kSummaryTonnesPerYear = kSummaryGramsPerSecond + kSummaryRows;
inline constexpr FieldId kTemplateChoice = kSummaryTonnesPerYear + kSummaryRows;  // "1".."5"
inline constexpr FieldId kApplicationNumber = kTemplateChoice + 1;
inline constexpr FieldId kSourceNumber = kApplicationNumber + 1;
inline constexpr FieldId kCount = kSourceNumber + 1;
static_assert(kCount - 1 <= std::numeric_limits<FieldId>::max(), "FieldId holds every id");

constexpr FieldId VehicleCount(VehicleGroup g, CountFuel cf) {
  return static_cast<FieldId>(kVehicleCount + CellOf(g, cf));
}
constexpr FieldId CountByFuel(CountFuel cf) {
  return static_cast<FieldId>(kCountByFuel + Index(cf));
}
inline constexpr FieldId CountPetrolDiesel = kCountPetrolDiesel;
inline constexpr FieldId CountTotal = kCountTotal;
inline constexpr FieldId DailyDrivingMinutes = kDailyDrivingMinutes;
inline constexpr FieldId WorkDaysPerYear = kWorkDaysPerYear;
inline constexpr FieldId WorkDayHours = kWorkDayHours;
inline constexpr FieldId ReleaseFactor = kReleaseFactor;
inline constexpr FieldId AnnualDrivingHours = kAnnualDrivingHours;
inline constexpr FieldId AnnualDrivingHoursPetrolDiesel = kAnnualDrivingHoursPetrolDiesel;
inline constexpr FieldId TransportKindChoice = kTransportKind;
constexpr FieldId FuelUnit(FuelKind fk) { return static_cast<FieldId>(kFuelUnit + Index(fk)); }
constexpr FieldId FuelQuantity(FuelKind fk) {
  return static_cast<FieldId>(kFuelQuantity + Index(fk));
}
constexpr FieldId FuelDensity(FuelKind fk) {
  return static_cast<FieldId>(kFuelDensity + Index(fk));
}
constexpr FieldId DepotSharePercent(FuelKind fk) {
  return static_cast<FieldId>(kDepotSharePercent + Index(fk));
}
constexpr FieldId DepotFuelTonnes(FuelKind fk) {
  return static_cast<FieldId>(kDepotFuelTonnes + Index(fk));
}
constexpr FieldId DepotFuelPerVehicle(FuelKind fk) {
  return static_cast<FieldId>(kDepotFuelPerVehicle + Index(fk));
}
constexpr FieldId GroupFuel(VehicleGroup g, FuelKind fk) {
  return static_cast<FieldId>(kGroupFuel + CellOf(g, fk));
}
inline constexpr FieldId PetrolDieselFuelTotal = kPetrolDieselFuelTotal;
constexpr FieldId SpecificEmission(Pollutant p, VehicleGroup g, FuelKind fk) {
  return static_cast<FieldId>(kSpecificEmission + CellOf(p, g, fk));
}
constexpr FieldId TechFactor(Pollutant p, VehicleGroup g, FuelKind fk) {
  return static_cast<FieldId>(kTechFactor + CellOf(p, g, fk));
}
constexpr FieldId Emission(Pollutant p, VehicleGroup g, FuelKind fk) {
  return static_cast<FieldId>(kEmission + CellOf(p, g, fk));
}
constexpr FieldId TotalTonnesPerYear(Pollutant p) {
  return static_cast<FieldId>(kTotalTonnesPerYear + Index(p));
}
constexpr FieldId TotalGramsPerSecond(Pollutant p) {
  return static_cast<FieldId>(kTotalGramsPerSecond + Index(p));
}
inline constexpr FieldId HmFuelTonnes = kHmFuelTonnes;
inline constexpr FieldId HmVehicleCount = kHmVehicleCount;
inline constexpr FieldId HmHours = kHmHours;
constexpr FieldId HmFactor(HeavyMetal m) { return static_cast<FieldId>(kHmFactor + Index(m)); }
constexpr FieldId HmTonnesPerYear(HeavyMetal m) {
  return static_cast<FieldId>(kHmTonnesPerYear + Index(m));
}
constexpr FieldId HmGramsPerSecond(HeavyMetal m) {
  return static_cast<FieldId>(kHmGramsPerSecond + Index(m));
}
// Summary rows by display index 0..11 (see kSummary).
constexpr FieldId SummaryGramsPerSecond(std::size_t row) {
  return static_cast<FieldId>(kSummaryGramsPerSecond + row);
}
constexpr FieldId SummaryTonnesPerYear(std::size_t row) {
  return static_cast<FieldId>(kSummaryTonnesPerYear + row);
}
inline constexpr FieldId TemplateChoice = kTemplateChoice;
inline constexpr FieldId ApplicationNumber = kApplicationNumber;
inline constexpr FieldId SourceNumber = kSourceNumber;

}  // namespace field

// Name of a field in the notation above.
const std::string& FieldName(FieldId id);
// The field of a name, or nothing when no field has that name.
std::optional<FieldId> FindField(std::string_view name);

}  // namespace karbex
