// The enterprise's inventory workbook: "Выбросы", "Источники выделения", "Источники", "Итоги по
// веществам", "Передвижные источники", "2-ТП (воздух)" and "Плата", filled one source at a time;
// only the enterprise's totals are kept between sources. Every sheet opens with the enterprise, its
// ИНН, the year and the methodologies the figures follow.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paperwork/emissions.h"
#include "paperwork/paperwork_output.h"
#include "paperwork/payment.h"
#include "paperwork/sheet_writer.h"

namespace karbex {

// The lines of section 1 of the 2-ТП (воздух) form (приказ Росстата от 08.11.2018 № 661) that a
// pollutant of the summary goes to: 102 solids, 104 sulphur dioxide, 105 carbon monoxide, 106
// nitrogen oxides, 107 hydrocarbons without volatile organic compounds.
int AirFormLineOf(std::size_t summaryRow);

class InventoryWorkbook : public PaperworkOutput {
 public:
  InventoryWorkbook(SheetWriter& writer, PaymentSetup payment);
  struct SheetRows {
    std::string_view sheet;
    std::uint64_t rows = 0;
  };
  // The sheet that can be longest for `sources` sources and the most rows it can take (of
  // "Передвижные источники", as many as when each source holds every kind of vehicle).
  static SheetRows LongestSheet(std::uint64_t sources);
  // The longest of the sheets whose length does not depend on what the sources hold, and its
  // rows exactly: a workbook beyond kSheetRows there is refused before any depot runs.
  static SheetRows LongestFixedSheet(std::uint64_t sources);
  void Add(const SourceEmissions& source) override;
  // The totals, the 2-ТП figures and the payment's sums; then the file is written.
  void Finish() override;

 private:
  // The title rows and headings of every sheet, once the first source names the enterprise.
  void Begin(const DepotDetails& enterprise);
  void AirForm();
  void Vehicles(const SourceEmissions& source);
  void Chart(Real tonnes);  // the value axis's range

  SheetWriter& writer_;
  PaymentSetup payment_;
  EmissionTotals totals_;
  PaymentTotals payments_;
  bool begun_ = false;
  std::vector<std::string> charted_;  // the chart's sources' numbers
  Real smallest_ = 0, largest_ = 0;   // of the t/year charted
  int emissions_ = 0, releases_ = 0, sources_ = 0, substances_ = 0, vehicles_ = 0, airForm_ = 0,
      fee_ = 0;
  int emissionsRows_ = 0, sourcesRows_ = 0, feeRows_ = 0;
  int firstEmissionRow_ = 0, firstFeeRow_ = 0;
};

}  // namespace karbex
