// The payment as a text table for the terminal, one source at a time: the terms, a row per
// source and code, the sums per code and the enterprise's total, in 80 columns.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "paperwork/paperwork_output.h"
#include "paperwork/payment.h"

namespace karbex {

// The rates and terms of a payment as the user asks for them: the file given, or the shipped
// one of `year`. A file given for another year than `year` is refused. Throws RatesError.
PaymentSetup ResolvePayment(std::optional<int> year, const std::optional<std::string>& ratesFile,
                            PaymentTerms terms, int currentYear);

// Roubles and kopecks: "1234,56"; grouped, "1 234,56".
std::string MoneyText(Real roubles, char separator, bool grouped = false);

class FeeTable : public PaperworkOutput {
 public:
  using Sink = std::function<void(std::string_view)>;
  FeeTable(Sink sink, PaymentSetup payment);
  void Add(const SourceEmissions& source) override;
  void Finish() override;

 private:
  void Line(std::string_view source, std::string_view code, std::string_view name,
            std::string_view tonnes, std::string_view rate, std::string_view fee);
  Sink sink_;
  PaymentSetup payment_;
  EmissionTotals totals_;
  PaymentTotals payments_;
  char separator_ = ',';
};

}  // namespace karbex
