// Heavy metals from the petrol and diesel fuel: one factor per metal, no vehicle groups.
#include <array>

#include "calc/arithmetic.h"
#include "calc/calculations.h"

namespace karbex {

namespace {

// Emission factors in mg per kg of fuel, in HeavyMetal order.
constexpr std::array<Real, kHeavyMetals> kFactor{0.01L, 1.7L, 0.05L, 0.07L, 0.01L, 1.0L};

}  // namespace

void CalculateHeavyMetals(Worksheet& ws) {
  const char sep = ws.DecimalSeparator();
  for (auto m : kAllHeavyMetals) {
    ws.SetText(field::HmFactor(m), GeneralText(kFactor[Index(m)], sep));
  }
  ws.SetText(field::HmFuelTonnes, ws.Text(field::PetrolDieselFuelTotal));
  ws.SetText(field::HmVehicleCount, ws.Text(field::CountPetrolDiesel));
  ws.SetText(field::HmHours, ws.Text(field::AnnualDrivingHoursPetrolDiesel));

  const Real fuel = ParseNumber(ws.Text(field::HmFuelTonnes), sep);
  const Real hours = ParseNumber(ws.Text(field::HmHours), sep);
  for (auto m : kAllHeavyMetals) {
    const Real factor = ParseNumber(ws.Text(field::HmFactor(m)), sep);
    const FieldId tonnesField = field::HmTonnesPerYear(m);
    // Tonnes of fuel times mg/kg gives grams, hence 0.000001 for tonnes.
    ws.SetText(tonnesField, ResultText(Multiply(Multiply(fuel, factor), 0.000001L), sep));
    // The rate starts from the tonnes as shown.
    const Real shownTonnes = ParseNumber(ws.Text(tonnesField), sep);
    const Real grams =
        hours == 0 ? 0 : Divide(shownTonnes, Multiply(hours, kTonnesPerHourOfOneGramPerSecond));
    const FieldId gramsField = field::HmGramsPerSecond(m);
    ws.SetText(gramsField, ResultText(grams, sep));

    const std::size_t row = SummaryRowOf(m);
    ws.SetText(field::SummaryTonnesPerYear(row), ws.Text(tonnesField));
    ws.SetText(field::SummaryGramsPerSecond(row), ws.Text(gramsField));
  }
}

}  // namespace karbex
