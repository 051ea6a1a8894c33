// What a change of an input cell sets off, as typing into it does.
#include <algorithm>
#include <array>

#include "calc/calculations.h"
#include "worksheet/number_text.h"

namespace karbex {

namespace {

bool IsVehicleCount(FieldId id) {
  for (auto g : kAllGroups)
    for (auto cf : kAllCountFuels)
      if (id == field::VehicleCount(g, cf)) return true;
  return false;
}

bool IsTimeInput(FieldId id) {
  return std::find(kTimeInputs.begin(), kTimeInputs.end(), id) != kTimeInputs.end();
}

bool IsFuelInput(FieldId id) {
  for (auto fk : kAllFuelKinds) {
    if (id == field::FuelUnit(fk) || id == field::FuelQuantity(fk) ||
        id == field::FuelDensity(fk) || id == field::DepotSharePercent(fk)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void RunChangeReaction(Worksheet& ws, Messenger& messenger, FieldId id) {
  if (IsVehicleCount(id)) {
    ComputeCountTotals(ws);
  } else if (IsTimeInput(id)) {
    // The value is not used: only a text that cannot be read stops the reaction here.
    ws.NumberOrZero(id);
    ComputeDrivingTime(ws, messenger);
  } else if (IsFuelInput(id)) {
    ComputeFuel(ws);
    AllocateGroupFuel(ws);
  }
}

}  // namespace karbex
