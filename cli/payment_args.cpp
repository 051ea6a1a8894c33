#include "cli/payment_args.h"

#include <ctime>

#include "cli/depots.h"
#include "paperwork/fee_table.h"

namespace karbex::cli {

namespace {

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace

PaymentOptions WithEnterpriseTerms(PaymentOptions options, const DepotFiles& depots) {
  if (const Enterprise* e = depots.enterprise.get()) {
    if (!options.year) options.year = e->year;
    if (!options.category) options.category = e->category;
    options.protectedArea = options.protectedArea || e->protectedArea.value_or(false);
  }
  return options;
}

PaymentSetup PaymentOf(const PaymentOptions& options) {
  PaymentTerms terms;
  if (options.category) terms.category = *options.category;
  terms.protectedArea = options.protectedArea;
  try {
    return ResolvePayment(options.year, options.rates, terms, CurrentYear());
  } catch (const RatesError& e) {
    throw InputError(e.what());
  }
}

PaymentSetup WorkbookPaymentOf(const PaymentOptions& options) {
  if (options.Asked()) return PaymentOf(options);
  const int year = CurrentYear();
  if (ShippedRates(year, DefaultRatesFolders())) return PaymentOf(options);
  PaymentSetup none;
  none.rates.year = year;
  none.rates.regulation =
      "ставки на " + std::to_string(year) + " год не найдены (укажите --year или --rates)";
  return none;
}

int AddEveryDepot(const DepotFiles& depots, const std::string& prefix, PaperworkOutput& output) {
  const int exitCode = ForEachDepot(
      depots, prefix, [&](Depot&& depot) { output.Add(EmissionsOf(depot.Sheet(), depot.input)); });
  if (exitCode == kExitCompleted) output.Finish();
  return exitCode;
}

}  // namespace karbex::cli
