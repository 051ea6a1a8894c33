#include "paperwork/fee_table.h"

namespace karbex {

namespace {

constexpr std::string_view kNoRate = "ставка не установлена";

// Left-aligned in `width` characters (not bytes: the names are Cyrillic).
void Padded(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  std::size_t chars = 0;
  for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  out.append(chars < width ? width - chars : 1, ' ');
}

}  // namespace

PaymentSetup ResolvePayment(std::optional<int> year, const std::optional<std::string>& ratesFile,
                            PaymentTerms terms, int currentYear) {
  PaymentSetup setup;
  setup.terms = terms;
  if (ratesFile) {
    setup.rates = LoadRates(*ratesFile);
    if (year && *year != setup.rates.year)
      throw RatesError("файл ставок «" + *ratesFile + "» — на " + std::to_string(setup.rates.year) +
                       " год, а запрошен " + std::to_string(*year));
    return setup;
  }
  const int y = year.value_or(currentYear);
  const auto shipped = ShippedRates(y, DefaultRatesFolders());
  if (!shipped)
    throw RatesError("нет ставок платы на " + std::to_string(y) +
                     " год; укажите файл ставок (--rates ФАЙЛ)");
  setup.rates = LoadRates(*shipped);
  return setup;
}

std::string MoneyText(Real roubles, char separator) {
  return FormatNumber(roubles, {NumberForm::Fixed, 18, 2, separator});
}

FeeTable::FeeTable(Sink sink, PaymentSetup payment)
    : sink_(std::move(sink)), payment_(std::move(payment)) {
  const char sep = ',';
  std::string head =
      "Плата за негативное воздействие на окружающую среду (выбросы в атмосферный "
      "воздух), " +
      std::to_string(payment_.rates.year) + " год\n";
  head += "Ставки: " + payment_.rates.regulation + "\n";
  head += "Категория выброса: " + std::string(CategoryCaption(payment_.terms.category)) +
          (payment_.terms.protectedArea ? "; особо охраняемая территория" : "") + "; коэффициент " +
          GeneralText(PaymentCoefficient(payment_.terms), sep) + "\n\n";
  sink_(head);
  Line("Источник", "Код", "Наименование", "т/год", "Ставка, руб./т", "Плата, руб.");
}

void FeeTable::Line(std::string_view source, std::string_view code, std::string_view name,
                    std::string_view tonnes, std::string_view rate, std::string_view fee) {
  std::string line;
  Padded(line, source, 10);
  Padded(line, code, 6);
  Padded(line, name, 64);
  Padded(line, tonnes, 10);
  Padded(line, rate, 23);
  line += fee;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line += '\n';
  sink_(line);
}

void FeeTable::Add(const SourceEmissions& source) {
  if (totals_.sources == 0) separator_ = source.decimalSeparator;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const std::string code = OfficialCode(kSummary[r].code);
    const EmissionRow& e = source.rows[r];
    if (const auto rate = payment_.rates.RateOf(code)) {
      const Real fee = *PaymentFor(e.tonnesPerYear, code, payment_.rates, payment_.terms);
      Line(source.sourceNumber, code, kSummary[r].name, e.tonnesText, MoneyText(*rate, separator_),
           MoneyText(fee, separator_));
    } else {
      Line(source.sourceNumber, code, kSummary[r].name, e.tonnesText, kNoRate, "");
    }
  }
  totals_.Add(source, payment_);
}

void FeeTable::Finish() {
  sink_("\n");
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const std::string code = OfficialCode(kSummary[r].code);
    const std::string tonnes = ResultText(totals_.tonnesPerYear[r], separator_);
    if (const auto rate = payment_.rates.RateOf(code)) {
      Line("Итого", code, kSummary[r].name, tonnes, MoneyText(*rate, separator_),
           MoneyText(totals_.payment[r], separator_));
    } else {
      Line("Итого", code, kSummary[r].name, tonnes, kNoRate, "");
    }
  }
  sink_("\nВсего по предприятию: " + MoneyText(totals_.Payment(), separator_) + " руб.\n");
}

}  // namespace karbex
