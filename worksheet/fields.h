// Every cell of the Worksheet has a FieldId; the functions below give the id of each field.
// Names follow the notation VehicleCount[Truck][Petrol], PollutantSummary[337].GramsPerSecond.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "worksheet/enums.h"
#include "worksheet/summary_rows.h"

namespace karbex {

using FieldId = std::uint16_t;

namespace field {

// Layout of the id space, in page order. Changing it changes nothing outside this header.
inline constexpr FieldId kVehicleCount = 0;                  // 5 x 4
inline constexpr FieldId kCountByFuel = kVehicleCount + 20;  // 4
inline constexpr FieldId kCountPetrolDiesel = kCountByFuel + 4;
inline constexpr FieldId kCountTotal = kCountPetrolDiesel + 1;
inline constexpr FieldId kDailyDrivingMinutes = kCountTotal + 1;
inline constexpr FieldId kWorkDaysPerYear = kDailyDrivingMinutes + 1;
inline constexpr FieldId kWorkDayHours = kWorkDaysPerYear + 1;
inline constexpr FieldId kReleaseFactor = kWorkDayHours + 1;
inline constexpr FieldId kAnnualDrivingHours = kReleaseFactor + 1;
inline constexpr FieldId kAnnualDrivingHoursPetrolDiesel = kAnnualDrivingHours + 1;
inline constexpr FieldId kTransportKind = kAnnualDrivingHoursPetrolDiesel + 1;  // "City"/"Rural"
inline constexpr FieldId kFuelUnit = kTransportKind + 1;                        // 5 each
inline constexpr FieldId kFuelQuantity = kFuelUnit + 5;
inline constexpr FieldId kFuelDensity = kFuelQuantity + 5;
inline constexpr FieldId kDepotSharePercent = kFuelDensity + 5;
inline constexpr FieldId kDepotFuelTonnes = kDepotSharePercent + 5;
inline constexpr FieldId kDepotFuelPerVehicle = kDepotFuelTonnes + 5;
inline constexpr FieldId kGroupFuel = kDepotFuelPerVehicle + 5;  // 5 x 5
inline constexpr FieldId kPetrolDieselFuelTotal = kGroupFuel + 25;
inline constexpr FieldId kSpecificEmission = kPetrolDieselFuelTotal + 1;  // 6 x 5 x 5
inline constexpr FieldId kTechFactor = kSpecificEmission + 150;
inline constexpr FieldId kEmission = kTechFactor + 150;
inline constexpr FieldId kTotalTonnesPerYear = kEmission + 150;  // 6
inline constexpr FieldId kTotalGramsPerSecond = kTotalTonnesPerYear + 6;
inline constexpr FieldId kHmFuelTonnes = kTotalGramsPerSecond + 6;
inline constexpr FieldId kHmVehicleCount = kHmFuelTonnes + 1;
inline constexpr FieldId kHmHours = kHmVehicleCount + 1;
inline constexpr FieldId kHmFactor = kHmHours + 1;  // 6 each
inline constexpr FieldId kHmTonnesPerYear = kHmFactor + 6;
inline constexpr FieldId kHmGramsPerSecond = kHmTonnesPerYear + 6;
inline constexpr FieldId kSummaryGramsPerSecond = kHmGramsPerSecond + 6;  // 12, display order
inline constexpr FieldId kSummaryTonnesPerYear = kSummaryGramsPerSecond + 12;
inline constexpr FieldId kTemplateChoice = kSummaryTonnesPerYear + 12;  // "1".."5"
inline constexpr FieldId kApplicationNumber = kTemplateChoice + 1;
inline constexpr FieldId kSourceNumber = kApplicationNumber + 1;
inline constexpr FieldId kCount = kSourceNumber + 1;

constexpr FieldId VehicleCount(VehicleGroup g, CountFuel cf) {
  return static_cast<FieldId>(kVehicleCount + Index(g) * 4 + Index(cf));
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
  return static_cast<FieldId>(kGroupFuel + Index(g) * 5 + Index(fk));
}
inline constexpr FieldId PetrolDieselFuelTotal = kPetrolDieselFuelTotal;
constexpr FieldId SpecificEmission(Pollutant p, VehicleGroup g, FuelKind fk) {
  return static_cast<FieldId>(kSpecificEmission + Index(p) * 25 + Index(g) * 5 + Index(fk));
}
constexpr FieldId TechFactor(Pollutant p, VehicleGroup g, FuelKind fk) {
  return static_cast<FieldId>(kTechFactor + Index(p) * 25 + Index(g) * 5 + Index(fk));
}
constexpr FieldId Emission(Pollutant p, VehicleGroup g, FuelKind fk) {
  return static_cast<FieldId>(kEmission + Index(p) * 25 + Index(g) * 5 + Index(fk));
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
