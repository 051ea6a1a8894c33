// A spreadsheet written row by row, several sheets at once, so that a long inventory never has
// to be held whole: each sheet's rows go out as they come. The .xlsx and .ods writers share it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "worksheet/number_text.h"

namespace karbex {

// How a number is shown.
enum class NumberStyle {
  Result,  // as the summary writes results: 0 as "0", below 0.001 "8,4E-9", else "0,123"
  Money,   // roubles and kopecks: "1234,56"
  Plain,   // as many digits as it has (coefficients, years, coordinates)
};

struct WorkbookCell {
  enum class Kind { Empty, Text, Number, ColumnSum };
  Kind kind = Kind::Empty;
  std::string text;
  Real number = 0;  // of a Number; of a ColumnSum, the sum as the program computed it
  NumberStyle style = NumberStyle::Plain;
  bool bold = false;
  // A ColumnSum: the sum of this column over the sheet's rows first..last (0-based), written as
  // a formula that the spreadsheet recomputes.
  int firstRow = 0, lastRow = 0;

  static WorkbookCell Text(std::string_view s, bool bold = false) {
    WorkbookCell c;
    c.kind = Kind::Text;
    c.text = s;
    c.bold = bold;
    return c;
  }
  static WorkbookCell Number(Real x, NumberStyle style) {
    WorkbookCell c;
    c.kind = Kind::Number;
    c.number = x;
    c.style = style;
    return c;
  }
  static WorkbookCell Sum(int first, int last, Real value, NumberStyle style) {
    WorkbookCell c = Number(value, style);
    c.kind = Kind::ColumnSum;
    c.firstRow = first;
    c.lastRow = last;
    return c;
  }
};

// A write that failed (disk full, folder missing); the message is Russian.
class WorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows a sheet holds in either format; a longer sheet is refused, never cut.
inline constexpr std::uint64_t kSheetRows = 1048576;

class SheetWriter {
 public:
  virtual ~SheetWriter() = default;
  // Sheets are added before any row; their order is the workbook's.
  virtual int AddSheet(std::string_view name, std::span<const double> columnWidths) = 0;
  // The sheet's next row; past kSheetRows a WorkbookError.
  virtual void AppendRow(int sheet, std::span<const WorkbookCell> cells) = 0;
  // Writes the file whole; until then nothing is at the path.
  virtual void Finish() = 0;
};

// The WorkbookError of a row past kSheetRows on sheet `sheet` of `path`.
WorkbookError SheetFullError(const std::string& path, std::string_view sheet);

// "A1"-style name of a 0-based column ("A", "B", ..., "AA").
std::string ColumnName(int column);

std::unique_ptr<SheetWriter> XlsxWriter(const std::string& path);
// The deflate level of the .ods package (zlib's 1 to 9): chosen by bench/ods_level_bench, time
// against size (bench/README.md).
inline constexpr int kOdsDeflateLevel = 6;
// `separator` writes the texts shown until the spreadsheet recomputes them.
std::unique_ptr<SheetWriter> OdsWriter(const std::string& path, char separator,
                                       int level = kOdsDeflateLevel);

}  // namespace karbex
