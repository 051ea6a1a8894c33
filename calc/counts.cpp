// Vehicle count totals and the annual in-depot driving time (page 2).
#include <cstdint>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

namespace {

// A wrapped 32-bit total would be shown as a plausible but wrong count.
std::int32_t AddCounts(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw CalcError("Integer overflow");
  return sum;
}

// Caps one driving time at the working time, turning its cell red when it had to.
Real CapAtWorkingTime(Worksheet& ws, Messenger& messenger, FieldId cell, Real hours, Real limit) {
  if (hours > limit) {
    ws.SetColour(cell, FontColour::Red);
    messenger.Show(MessageKind::Info, std::string(kDrivingTimeOverLimit));
    return limit;
  }
  ws.SetColour(cell, FontColour::Black);
  return hours;
}

}  // namespace

void ComputeCountTotals(Worksheet& ws) {
  std::int32_t columnSums[kCountFuels] = {};
  for (auto cf : kAllCountFuels) {
    std::int32_t sum = 0;
    for (auto g : kAllGroups) {
      sum = AddCounts(sum, ws.CountOrZero(field::VehicleCount(g, cf)));
    }
    columnSums[Index(cf)] = sum;
    ws.WriteCount(field::CountByFuel(cf), sum);
  }
  const std::int32_t petrolDiesel =
      AddCounts(columnSums[Index(CountFuel::Petrol)], columnSums[Index(CountFuel::Diesel)]);
  ws.WriteCount(field::CountPetrolDiesel, petrolDiesel);
  std::int32_t total = 0;
  for (std::int32_t s : columnSums) total = AddCounts(total, s);
  ws.WriteCount(field::CountTotal, total);
}

void ComputeDrivingTime(Worksheet& ws, Messenger& messenger) {
  const Real n = ws.Number(field::CountTotal);
  const Real npd = ws.Number(field::CountPetrolDiesel);
  const Real m = ws.NumberOrZero(field::DailyDrivingMinutes);
  const Real d = ws.NumberOrZero(field::WorkDaysPerYear);
  const Real h = ws.NumberOrZero(field::WorkDayHours);
  const Real k = ws.NumberOrZero(field::ReleaseFactor);

  Real all = Divide(Multiply(Multiply(Multiply(n, m), d), k), 60);
  Real petrolDiesel = Divide(Multiply(Multiply(Multiply(npd, m), d), k), 60);
  const Real limit = Multiply(d, h);

  all = CapAtWorkingTime(ws, messenger, field::AnnualDrivingHours, all, limit);
  petrolDiesel =
      CapAtWorkingTime(ws, messenger, field::AnnualDrivingHoursPetrolDiesel, petrolDiesel, limit);

  ws.WriteResult(field::AnnualDrivingHours, all, TextRule::Hours);
  ws.WriteResult(field::AnnualDrivingHoursPetrolDiesel, petrolDiesel, TextRule::Hours);
}

}  // namespace karbex
