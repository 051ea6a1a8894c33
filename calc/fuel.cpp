// Fuel burnt in in-depot driving, per fuel kind and per vehicle (page 3, upper table).
#include <string_view>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

namespace {

constexpr std::string_view kKilogram = kFuelUnits[0];
constexpr std::string_view kTonne = kFuelUnits[1];
constexpr std::string_view kLitre = kFuelUnits[2];
constexpr std::string_view kCubicMetre = kFuelUnits[3];

// Tonnes of fuel for in-depot driving; a unit text that is none of the four gives 0.
Real DepotTonnes(std::string_view unit, Real quantity, Real density, Real share) {
  const Real fraction = Divide(share, 100);
  if (unit == kCubicMetre) {
    return Divide(Multiply(Multiply(quantity, density), fraction), 1000);
  }
  if (unit == kLitre) {
    // The density in kg per cubic metre is grams per litre.
    return Divide(Divide(Multiply(Multiply(quantity, density), fraction), 1000), 1000);
  }
  if (unit == kTonne) return Multiply(fraction, quantity);
  if (unit == kKilogram) return Divide(Multiply(fraction, quantity), 1000);
  return 0;
}

}  // namespace

void ComputeFuel(Worksheet& ws) {
  for (auto fk : kAllFuelKinds) {
    const Real quantity = ws.NumberOrZero(field::FuelQuantity(fk));
    const Real density = ws.NumberOrZero(field::FuelDensity(fk));
    const Real share = ws.NumberOrZero(field::DepotSharePercent(fk));
    const Real vehicles = ws.Number(field::CountByFuel(CountColumnOf(fk)));

    const Real tonnes = DepotTonnes(ws.Text(field::FuelUnit(fk)), quantity, density, share);
    ws.WriteResult(field::DepotFuelTonnes(fk), tonnes, TextRule::FuelResult);
    const Real perVehicle = vehicles != 0 ? Divide(tonnes, vehicles) : 0;
    ws.WriteResult(field::DepotFuelPerVehicle(fk), perVehicle, TextRule::FuelResult);
  }
}

}  // namespace karbex
