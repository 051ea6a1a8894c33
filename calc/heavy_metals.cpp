// Heavy metals from the petrol and diesel fuel: one factor per metal, no vehicle groups.
#include <array>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

namespace {

// Emission factors in mg per kg of fuel, in HeavyMetal order.
constexpr std::array<Real, kHeavyMetals> kFactor{0.01L, 1.7L, 0.05L, 0.07L, 0.01L, 1.0L};

}  // namespace

Real HeavyMetalTonnesPerYear(const Worksheet& ws, HeavyMetal m) {
  const Real fuel = ws.Number(field::HmFuelTonnes);
  const Real factor = ws.Number(field::HmFactor(m));
  // Tonnes of fuel times mg/kg gives grams, hence 0.000001 for tonnes.
  return Multiply(Multiply(fuel, factor), 0.000001L);
}

Real HeavyMetalGramsPerSecond(const Worksheet& ws, HeavyMetal m) {
  const Real hours = ws.Number(field::HmHours);
  // The rate starts from the tonnes as shown.
  const Real shownTonnes = ws.Number(field::HmTonnesPerYear(m));
  return hours == 0 ? 0 : Divide(shownTonnes, Multiply(hours, kTonnesPerHourOfOneGramPerSecond));
}

void CalculateHeavyMetals(Worksheet& ws) {
  for (auto m : kAllHeavyMetals) {
    ws.WriteResult(field::HmFactor(m), kFactor[Index(m)], TextRule::General);
  }
  ws.CopyText(field::HmFuelTonnes, field::PetrolDieselFuelTotal);
  ws.CopyText(field::HmVehicleCount, field::CountPetrolDiesel);
  ws.CopyText(field::HmHours, field::AnnualDrivingHoursPetrolDiesel);

  // Unreadable fuel or hours stop the page before any metal is written.
  ws.Number(field::HmFuelTonnes);
  ws.Number(field::HmHours);
  for (auto m : kAllHeavyMetals) {
    const FieldId tonnes = field::HmTonnesPerYear(m);
    ws.WriteResult(tonnes, HeavyMetalTonnesPerYear(ws, m), TextRule::Result);
    const FieldId grams = field::HmGramsPerSecond(m);
    ws.WriteResult(grams, HeavyMetalGramsPerSecond(ws, m), TextRule::Result);

    const std::size_t row = SummaryRowOf(m);
    ws.CopyText(field::SummaryTonnesPerYear(row), tonnes);
    ws.CopyText(field::SummaryGramsPerSecond(row), grams);
  }
}

}  // namespace karbex
