// The payment for negative environmental impact from emissions into the air: t/year × the
// year's rate × the coefficient of the emission's category, doubled on specially protected
// areas.
#pragma once

#include <optional>
#include <string_view>

#include "paperwork/emissions.h"
#include "paperwork/rates.h"

namespace karbex {

enum class EmissionCategory {
  Permitted,             // within the permitted emissions
  TemporarilyPermitted,  // within a temporarily permitted emission
  Excess,                // above the permitted and the temporarily permitted emissions
};

struct PaymentTerms {
  EmissionCategory category = EmissionCategory::Permitted;
  bool protectedArea = false;  // a territory or object under special protection
};

// The category's coefficient: 1, 25 or 100 (Федеральный закон от 10.01.2002 № 7-ФЗ
// «Об охране окружающей среды», ст. 16.3; Правила исчисления и взимания платы за негативное
// воздействие на окружающую среду).
Real CategoryCoefficient(EmissionCategory category);
// The category's coefficient, times 2 on a territory or object under special protection
// (постановление Правительства РФ от 13.09.2016 № 913, п. 2; for 2024–2025 постановление от
// 17.04.2024 № 492, п. 1(1)).
Real PaymentCoefficient(const PaymentTerms& terms);

// "permitted", "temporary", "excess" as the command line names them.
std::optional<EmissionCategory> CategoryNamed(std::string_view name);
std::string_view CategoryCaption(EmissionCategory category);  // Russian

// The payment in roubles, or nothing when the code has no rate.
std::optional<Real> PaymentFor(Real tonnesPerYear, std::string_view officialCode,
                               const RateTable& rates, const PaymentTerms& terms);

struct PaymentSetup {
  RateTable rates;
  PaymentTerms terms;
};

// The enterprise's payment per summary row (of the codes with a rate), from the unrounded
// tonnes.
struct PaymentTotals {
  std::array<Real, kSummaryRows> payment{};
  void Add(const SourceEmissions& source, const PaymentSetup& setup);
  Real Total() const;
};

}  // namespace karbex
