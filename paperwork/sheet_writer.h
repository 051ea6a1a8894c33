// A spreadsheet written row by row, several sheets at once, so that a long inventory never has
// to be held whole: each sheet's rows go out as they come. The .xlsx and .ods writers share it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/number_text.h"

namespace karbex {

// How a number is shown.
enum class NumberStyle {
  Result,  // as the summary writes results: 0 as "0", below 0.001 "8,4E-9", else "0,123"
  Money,   // roubles and kopecks, thousands grouped: "1 234,56"
  Tonnes,  // as a statistics form takes tonnes: three decimals, "0,332"
  Plain,   // as many digits as it has (coefficients, years, coordinates)
};

struct WorkbookCell {
  enum class Kind { Empty, Text, Number, ColumnSum, Formula };
  Kind kind = Kind::Empty;
  // A Text's text, always written as a string; a Formula's formula without '=' in the .xlsx
  // syntax ("SUMIF(B6:B41,\"0301\",E6:E41)"), only ever made by the program.
  std::string text;
  Real number = 0;  // of a Number; of a ColumnSum or Formula, the value the program computed
  NumberStyle style = NumberStyle::Plain;
  bool bold = false;
  bool header = false;  // a column's heading: bold, wrapped, centred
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
  static WorkbookCell Heading(std::string_view s) {
    WorkbookCell c = Text(s, true);
    c.header = true;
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
  static WorkbookCell Calculated(std::string formula, Real value, NumberStyle style) {
    WorkbookCell c = Number(value, style);
    c.kind = Kind::Formula;
    c.text = std::move(formula);
    return c;
  }
};

// How a sheet opens: its columns' widths (in characters) and the rows and columns that stay in
// view when it scrolls (the title and the headings; the source's number).
struct SheetLayout {
  std::vector<double> widths;
  int frozenRows = 0;
  int frozenColumns = 0;
};

// A clustered bar chart of one sheet's ranges (0-based rows and columns, inclusive).
struct BarChart {
  struct Series {
    std::string name;
    int column = 0, firstRow = 0, lastRow = 0;
  };
  std::string title, valueAxis;
  int row = 0, column = 0;  // its top left cell
  int categoryColumn = 0, firstRow = 0, lastRow = 0;
  std::vector<Series> series;
  // The value axis is logarithmic, from `minimum` to `maximum` when both are given.
  double minimum = 0, maximum = 0;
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
  virtual int AddSheet(std::string_view name, const SheetLayout& layout) = 0;
  // The sheet's next row; past kSheetRows a WorkbookError.
  virtual void AppendRow(int sheet, std::span<const WorkbookCell> cells) = 0;
  // A chart on `sheet` (the .ods goes without). Before Finish.
  virtual void AddChart(int /*sheet*/, const BarChart& /*chart*/) {}
  // Writes the file whole; until then nothing is at the path.
  virtual void Finish() = 0;
};

// The WorkbookError of a row past kSheetRows on sheet `sheet` of `path`.
WorkbookError SheetFullError(const std::string& path, std::string_view sheet);

// "A1"-style name of a 0-based column ("A", "B", ..., "AA").
std::string ColumnName(int column);
// "E7" of 0-based row and column.
std::string CellName(int row, int column);
// "E7:E18".
std::string RangeName(int column, int firstRow, int lastRow);

std::unique_ptr<SheetWriter> XlsxWriter(const std::string& path);
// The deflate level of the .ods package (zlib's 1 to 9): chosen by bench/ods_level_bench, time
// against size (bench/README.md).
inline constexpr int kOdsDeflateLevel = 6;
// `separator` writes the texts shown until the spreadsheet recomputes them.
std::unique_ptr<SheetWriter> OdsWriter(const std::string& path, char separator,
                                       int level = kOdsDeflateLevel);

}  // namespace karbex
