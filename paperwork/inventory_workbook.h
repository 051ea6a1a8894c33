// The enterprise's inventory workbook: "Выбросы", "Источники", "2-ТП (воздух)" and "Плата",
// filled one source at a time; only the enterprise's totals are kept between sources.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "paperwork/emissions.h"
#include "paperwork/paperwork_output.h"
#include "paperwork/payment.h"
#include "paperwork/sheet_writer.h"

namespace karbex {

// The pollutants of section 1 of the 2-ТП (воздух) form: each code's group.
enum class AirFormGroup { Solid, SulphurDioxide, CarbonMonoxide, NitrogenOxides, Hydrocarbons };
AirFormGroup AirFormGroupOf(std::size_t summaryRow);

class InventoryWorkbook : public PaperworkOutput {
 public:
  InventoryWorkbook(SheetWriter& writer, PaymentSetup payment);
  // The rows of its longest sheet ("Плата") for `sources` sources: a workbook beyond kSheetRows
  // is refused before any depot runs.
  static std::uint64_t LongestSheetRows(std::uint64_t sources);
  void Add(const SourceEmissions& source) override;
  // The totals, the 2-ТП figures and the payment's sums; then the file is written.
  void Finish() override;

 private:
  SheetWriter& writer_;
  PaymentSetup payment_;
  EmissionTotals totals_;
  PaymentTotals payments_;
  int emissions_ = 0, sources_ = 0, airForm_ = 0, fee_ = 0;
  int emissionsRows_ = 0, sourcesRows_ = 0, feeRows_ = 0;
};

}  // namespace karbex
