#include "paperwork/fee_table.h"

#include <algorithm>

#include "base/text_width.h"
#include "paperwork/methodology.h"

namespace karbex {

namespace {

constexpr std::string_view kNoRate = "ставка не установлена";

// The columns: source, code, name, t/year, rate, payment; with the blanks between them, 79.
constexpr std::size_t kSource = 8, kCode = 4, kName = 30, kTonnes = 9, kRate = 11, kFee = 12;
constexpr std::size_t kWidth = 80;

void Column(std::string& out, std::string_view text, std::size_t width, bool right) {
  const std::size_t chars = Chars(text);
  const std::size_t pad = chars < width ? width - chars : 0;
  if (right) out.append(pad, ' ');
  out += text;
  if (!right) out.append(pad, ' ');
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

std::string MoneyText(Real roubles, char separator, bool grouped) {
  std::string text = FormatNumber(roubles, {NumberForm::Fixed, 18, 2, separator});
  if (!grouped) return text;
  const std::size_t point = text.find(separator);
  const std::size_t start = text.front() == '-' ? 1 : 0;
  for (std::size_t at = point == std::string::npos ? text.size() : point; at > start + 3;) {
    at -= 3;
    text.insert(at, 1, ' ');
  }
  return text;
}

FeeTable::FeeTable(Sink sink, PaymentSetup payment)
    : sink_(std::move(sink)), payment_(std::move(payment)) {
  const char sep = ',';
  std::string head;
  const auto paragraph = [&](std::string_view text) {
    for (const std::string& line : WrappedText(text, kWidth)) head += line + "\n";
  };
  paragraph("Плата за негативное воздействие на окружающую среду (выбросы в атмосферный воздух), " +
            std::to_string(payment_.rates.year) + " год");
  paragraph("Ставки: " + payment_.rates.regulation);
  paragraph("Категория выброса: " + std::string(CategoryCaption(payment_.terms.category)) +
            (payment_.terms.protectedArea ? "; особо охраняемая территория" : "") +
            "; коэффициент " + GeneralText(PaymentCoefficient(payment_.terms), sep));
  for (const std::string_view line : kMethodologyLines) paragraph(line);
  head += "\n";
  sink_(head);
  Line("Источник", "Код", "Наименование", "т/год", "Ставка, руб./т", "Плата, руб.");
}

// One row of the table, its texts wrapped in their columns; numbers to the right.
void FeeTable::Line(std::string_view source, std::string_view code, std::string_view name,
                    std::string_view tonnes, std::string_view rate, std::string_view fee) {
  const bool noRate = rate == kNoRate;
  const std::vector<std::vector<std::string>> cells{
      WrappedText(source, kSource),
      WrappedText(code, kCode),
      WrappedText(name, kName),
      WrappedText(tonnes, kTonnes),
      noRate ? std::vector<std::string>{std::string(rate)} : WrappedText(rate, kRate),
      WrappedText(fee, kFee)};
  std::size_t height = 0;
  for (const auto& c : cells) height = std::max(height, c.size());
  std::string out;
  for (std::size_t i = 0; i < height; ++i) {
    const auto at = [&](std::size_t c) -> std::string_view {
      return i < cells[c].size() ? std::string_view(cells[c][i]) : std::string_view();
    };
    std::string line;
    Column(line, at(0), kSource, false);
    line += ' ';
    Column(line, at(1), kCode, false);
    line += ' ';
    Column(line, at(2), kName, false);
    line += ' ';
    Column(line, at(3), kTonnes, true);
    line += ' ';
    if (noRate) {
      Column(line, at(4), kRate + 1 + kFee, true);
    } else {
      Column(line, at(4), kRate, true);
      line += ' ';
      Column(line, at(5), kFee, true);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  sink_(out);
}

void FeeTable::Add(const SourceEmissions& source) {
  if (totals_.sources == 0) separator_ = source.decimalSeparator;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const std::string code = OfficialCode(kSummary[r].code);
    const EmissionRow& e = source.rows[r];
    if (const auto rate = payment_.rates.RateOf(code)) {
      const Real fee = *PaymentFor(e.tonnesPerYear, code, payment_.rates, payment_.terms);
      Line(source.sourceNumber, code, kSummary[r].name, e.tonnesText,
           MoneyText(*rate, separator_, true), MoneyText(fee, separator_, true));
    } else {
      Line(source.sourceNumber, code, kSummary[r].name, e.tonnesText, kNoRate, "");
    }
  }
  totals_.Add(source);
  payments_.Add(source, payment_);
}

void FeeTable::Finish() {
  sink_("\n");
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const std::string code = OfficialCode(kSummary[r].code);
    const std::string tonnes = ResultText(totals_.tonnesPerYear[r], separator_);
    if (const auto rate = payment_.rates.RateOf(code)) {
      Line("Итого", code, kSummary[r].name, tonnes, MoneyText(*rate, separator_, true),
           MoneyText(payments_.payment[r], separator_, true));
    } else {
      Line("Итого", code, kSummary[r].name, tonnes, kNoRate, "");
    }
  }
  sink_("\nВсего по предприятию: " + MoneyText(payments_.Total(), separator_, true) + " руб.\n");
}

}  // namespace karbex
