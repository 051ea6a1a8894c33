// Spreads each fuel kind's per-vehicle fuel over the vehicle groups (page 3, lower table).
#include <array>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

void AllocateGroupFuel(Worksheet& ws) {
  std::array<Real, kFuelKinds> perVehicle{};
  for (auto fk : kAllFuelKinds) perVehicle[Index(fk)] = ws.Number(field::DepotFuelPerVehicle(fk));

  for (auto g : kAllGroups) {
    // The whole row's counts are read before any of its cells is written.
    std::array<Real, kFuelKinds> vehicles{};
    for (auto fk : kAllFuelKinds) {
      vehicles[Index(fk)] = ws.NumberOrZero(field::VehicleCount(g, CountColumnOf(fk)));
    }
    for (auto fk : kAllFuelKinds) {
      ws.WriteResult(field::GroupFuel(g, fk), Multiply(vehicles[Index(fk)], perVehicle[Index(fk)]),
                     TextRule::General);
    }
  }

  Real total = 0;
  for (auto fk : {FuelKind::PetrolUnleaded, FuelKind::PetrolLeaded, FuelKind::Diesel}) {
    for (auto g : kAllGroups) {
      total = Add(total, ws.Number(field::GroupFuel(g, fk)));
    }
  }
  ws.WriteResult(field::PetrolDieselFuelTotal, total, TextRule::FuelResult);
}

}  // namespace karbex
