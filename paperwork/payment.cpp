#include "paperwork/payment.h"

namespace karbex {

Real CategoryCoefficient(EmissionCategory category) {
  switch (category) {
    case EmissionCategory::Permitted:
      return 1;
    case EmissionCategory::TemporarilyPermitted:
      return 25;
    case EmissionCategory::Excess:
      return 100;
  }
  return 1;
}

Real PaymentCoefficient(const PaymentTerms& terms) {
  return CategoryCoefficient(terms.category) * (terms.protectedArea ? 2 : 1);
}

std::optional<EmissionCategory> CategoryNamed(std::string_view name) {
  if (name == "permitted") return EmissionCategory::Permitted;
  if (name == "temporary") return EmissionCategory::TemporarilyPermitted;
  if (name == "excess") return EmissionCategory::Excess;
  return std::nullopt;
}

std::string_view CategoryCaption(EmissionCategory category) {
  switch (category) {
    case EmissionCategory::Permitted:
      return "в пределах нормативов допустимых выбросов";
    case EmissionCategory::TemporarilyPermitted:
      return "в пределах временно разрешённых выбросов";
    case EmissionCategory::Excess:
      return "сверх нормативов допустимых и временно разрешённых выбросов";
  }
  return "";
}

std::optional<Real> PaymentFor(Real tonnesPerYear, std::string_view officialCode,
                               const RateTable& rates, const PaymentTerms& terms) {
  const auto rate = rates.RateOf(officialCode);
  if (!rate) return std::nullopt;
  return tonnesPerYear * *rate * PaymentCoefficient(terms);
}

void PaymentTotals::Add(const SourceEmissions& source, const PaymentSetup& setup) {
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    if (const auto fee = PaymentFor(source.rows[r].tonnesPerYear, OfficialCode(kSummary[r].code),
                                    setup.rates, setup.terms))
      payment[r] += *fee;
  }
}

Real PaymentTotals::Total() const {
  Real sum = 0;
  for (const Real p : payment) sum += p;
  return sum;
}

}  // namespace karbex
