// The enumerations of the calculation, always in this order, with their captions.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace karbex {

enum class VehicleGroup { Truck, Bus, Car, SpecialCar, SpecialNonCar };
enum class CountFuel { Petrol, Diesel, LiquefiedGas, CompressedGas };
enum class FuelKind { PetrolUnleaded, PetrolLeaded, Diesel, LiquefiedGas, CompressedGas };
enum class TransportKind { City, Rural };
enum class Pollutant { CO, CmHm, NOx, Soot, SO2, Pb };
enum class HeavyMetal { Cd, Cu, Cr, Ni, Se, Zn };

inline constexpr std::size_t kGroups = 5;
inline constexpr std::size_t kCountFuels = 4;
inline constexpr std::size_t kFuelKinds = 5;
inline constexpr std::size_t kPollutants = 6;
inline constexpr std::size_t kHeavyMetals = 6;
inline constexpr std::size_t kSummaryRows = 12;

inline constexpr std::array<VehicleGroup, kGroups> kAllGroups{
    VehicleGroup::Truck, VehicleGroup::Bus, VehicleGroup::Car, VehicleGroup::SpecialCar,
    VehicleGroup::SpecialNonCar};
inline constexpr std::array<CountFuel, kCountFuels> kAllCountFuels{
    CountFuel::Petrol, CountFuel::Diesel, CountFuel::LiquefiedGas, CountFuel::CompressedGas};
inline constexpr std::array<FuelKind, kFuelKinds> kAllFuelKinds{
    FuelKind::PetrolUnleaded, FuelKind::PetrolLeaded, FuelKind::Diesel, FuelKind::LiquefiedGas,
    FuelKind::CompressedGas};
inline constexpr std::array<Pollutant, kPollutants> kAllPollutants{
    Pollutant::CO, Pollutant::CmHm, Pollutant::NOx, Pollutant::Soot, Pollutant::SO2, Pollutant::Pb};
inline constexpr std::array<HeavyMetal, kHeavyMetals> kAllHeavyMetals{
    HeavyMetal::Cd, HeavyMetal::Cu, HeavyMetal::Cr, HeavyMetal::Ni, HeavyMetal::Se, HeavyMetal::Zn};

template <typename E>
constexpr std::size_t Index(E e) {
  return static_cast<std::size_t>(e);
}

// Both kinds of petrol take the petrol count.
constexpr CountFuel CountColumnOf(FuelKind fk) {
  switch (fk) {
    case FuelKind::PetrolUnleaded:
    case FuelKind::PetrolLeaded:
      return CountFuel::Petrol;
    case FuelKind::Diesel:
      return CountFuel::Diesel;
    case FuelKind::LiquefiedGas:
      return CountFuel::LiquefiedGas;
    case FuelKind::CompressedGas:
      return CountFuel::CompressedGas;
  }
  return CountFuel::Petrol;
}

// Identifiers as they appear in field names, e.g. VehicleCount[Truck][Petrol].
std::string_view Identifier(VehicleGroup);
std::string_view Identifier(CountFuel);
std::string_view Identifier(FuelKind);
std::string_view Identifier(TransportKind);
std::string_view Identifier(Pollutant);
std::string_view Identifier(HeavyMetal);

// Captions of the pages (UTF-8).
std::string_view Caption(VehicleGroup);                   // row caption of every group table
std::array<std::string_view, 2> HeadingLines(CountFuel);  // second line empty if one line
std::string_view Caption(FuelKind);                       // row caption in the fuel table
std::array<std::string_view, 2> HeadingLines(FuelKind);   // column heading in group tables
std::string_view Caption(TransportKind);                  // radio button caption
std::string_view Caption(HeavyMetal);                     // "Кадмий", ...

// FuelUnit drop-down list, in order: "кг", "т", "л", "м.куб".
inline constexpr std::array<std::string_view, 4> kFuelUnits{"кг", "т", "л", "м.куб"};

}  // namespace karbex
