#include "cli/payment_args.h"

#include <charconv>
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

int YearOf(const std::string& text) {
  int year = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
  if (ec != std::errc() || end != text.data() + text.size() || year < 1990 || year > 2200)
    throw InputError("--year " + Quoted(text) + ": ожидался год, например 2026");
  return year;
}

}  // namespace

bool PaymentAsked(const CommandArgs& args) {
  return args.Option("--year") || args.Option("--rates") || args.Option("--category") ||
         args.Has("--protected-area");
}

PaymentSetup PaymentOf(const CommandArgs& args) {
  std::optional<int> year;
  if (const std::string* y = args.Option("--year")) year = YearOf(*y);
  std::optional<std::string> rates;
  if (const std::string* r = args.Option("--rates")) rates = *r;
  PaymentTerms terms;
  if (const std::string* c = args.Option("--category")) {
    const auto category = CategoryNamed(*c);
    if (!category)
      throw InputError("--category " + Quoted(*c) + ": ожидалось permitted, temporary или excess");
    terms.category = *category;
  }
  terms.protectedArea = args.Has("--protected-area");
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

int AddEveryDepot(const Invocation& call, PaperworkOutput& output) {
  const int exitCode = ForEachDepot(call.args, call.prefix, [&](Depot&& depot) {
    output.Add(EmissionsOf(depot.Sheet(), depot.input));
  });
  if (exitCode == kExitCompleted) output.Finish();
  return exitCode;
}

}  // namespace karbex::cli
