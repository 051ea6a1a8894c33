#include "cli/payment_args.h"

#include <charconv>
#include <ctime>

#include "paperwork/fee_table.h"

namespace karbex::cli {

namespace {

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local.tm_year + 1900;
}

int YearOf(const std::string& text) {
  int year = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
  if (ec != std::errc() || end != text.data() + text.size() || year < 1990 || year > 2200)
    throw InputError("--year " + Quoted(text) + ": ожидался год, например 2026");
  return year;
}

}  // namespace

bool PaymentAsked(const CommandArgs& args) {
  const Enterprise* e = args.enterprise.get();
  return args.Option("--year") || args.Option("--rates") || args.Option("--category") ||
         args.Has("--protected-area") ||
         (e != nullptr && (e->year || e->category || e->protectedArea.value_or(false)));
}

PaymentSetup PaymentOf(const CommandArgs& args) {
  // An enterprise file's terms are the defaults the options override.
  const Enterprise* enterprise = args.enterprise.get();
  std::optional<int> year = enterprise != nullptr ? enterprise->year : std::nullopt;
  if (const std::string* y = args.Option("--year")) year = YearOf(*y);
  std::optional<std::string> rates;
  if (const std::string* r = args.Option("--rates")) rates = *r;
  PaymentTerms terms;
  if (enterprise != nullptr && enterprise->category) terms.category = *enterprise->category;
  if (const std::string* c = args.Option("--category")) {
    const auto category = CategoryNamed(*c);
    if (!category)
      throw InputError("--category " + Quoted(*c) + ": ожидалось permitted, temporary или excess");
    terms.category = *category;
  }
  terms.protectedArea = args.Has("--protected-area") ||
                        (enterprise != nullptr && enterprise->protectedArea.value_or(false));
  try {
    return ResolvePayment(year, rates, terms, CurrentYear());
  } catch (const RatesError& e) {
    throw InputError(e.what());
  }
}

PaymentSetup WorkbookPaymentOf(const CommandArgs& args) {
  if (PaymentAsked(args)) return PaymentOf(args);
  const int year = CurrentYear();
  if (ShippedRates(year, DefaultRatesFolders())) return PaymentOf(args);
  PaymentSetup none;
  none.rates.year = year;
  none.rates.regulation =
      "ставки на " + std::to_string(year) + " год не найдены (укажите --year или --rates)";
  return none;
}

}  // namespace karbex::cli
