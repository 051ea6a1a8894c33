// Spreads each fuel kind's per-vehicle fuel over the vehicle groups (page 3, lower table).
#include <array>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

void AllocateGroupFuel(Worksheet& ws) {
  const char sep = ws.DecimalSeparator();
  std::array<Real, kFuelKinds> perVehicle{};
  for (auto fk : kAllFuelKinds) {
    perVehicle[Index(fk)] = ParseNumber(ws.Text(field::DepotFuelPerVehicle(fk)), sep);
  }

  for (auto g : kAllGroups) {
    // The whole row's counts are read before any of its cells is written.
    std::array<Real, kFuelKinds> vehicles{};
    for (auto fk : kAllFuelKinds) {
      vehicles[Index(fk)] =
          ParseNumberOrZero(ws.Text(field::VehicleCount(g, CountColumnOf(fk))), sep);
    }
    for (auto fk : kAllFuelKinds) {
      ws.SetText(field::GroupFuel(g, fk),
                 GeneralText(Multiply(vehicles[Index(fk)], perVehicle[Index(fk)]), sep));
    }
  }

  Real total = 0;
  for (auto fk : {FuelKind::PetrolUnleaded, FuelKind::PetrolLeaded, FuelKind::Diesel}) {
    for (auto g : kAllGroups) {
      total = Add(total, ParseNumber(ws.Text(field::GroupFuel(g, fk)), sep));
    }
  }
  ws.SetText(field::PetrolDieselFuelTotal, FuelResultText(total, sep));
}

}  // namespace karbex
