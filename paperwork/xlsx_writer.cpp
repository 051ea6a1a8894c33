// The .xlsx workbook through libxlsxwriter in its constant-memory mode: each sheet's rows go to
// its own temporary file as they come, so the memory does not grow with the inventory. The
// library (and the crypto library it pulls in) is opened only when a workbook is written, so
// that every other command starts as fast as without it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/system_cause.h"
#include "base/text_width.h"
#include "paperwork/output_file.h"
#include "paperwork/sheet_writer.h"
#include "worksheet/text_limits.h"

namespace karbex {

namespace {

// The functions of libxlsxwriter this writer calls, looked up once.
struct XlsxApi {
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::format_set_bold) format_set_bold;
  decltype(&::format_set_num_format) format_set_num_format;
  decltype(&::format_set_text_wrap) format_set_text_wrap;
  decltype(&::format_set_align) format_set_align;
  decltype(&::format_set_border) format_set_border;
  decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
  decltype(&::worksheet_set_row) worksheet_set_row;
  decltype(&::workbook_add_chart) workbook_add_chart;
  decltype(&::chart_add_series) chart_add_series;
  decltype(&::chart_series_set_name) chart_series_set_name;
  decltype(&::chart_series_set_categories) chart_series_set_categories;
  decltype(&::chart_series_set_values) chart_series_set_values;
  decltype(&::chart_title_set_name) chart_title_set_name;
  decltype(&::chart_axis_set_name) chart_axis_set_name;
  decltype(&::chart_axis_set_log_base) chart_axis_set_log_base;
  decltype(&::chart_axis_set_min) chart_axis_set_min;
  decltype(&::chart_axis_set_max) chart_axis_set_max;
  decltype(&::chart_axis_set_num_format) chart_axis_set_num_format;
  decltype(&::chart_legend_set_position) chart_legend_set_position;
  decltype(&::worksheet_insert_chart_opt) worksheet_insert_chart_opt;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::worksheet_set_landscape) worksheet_set_landscape;
  decltype(&::worksheet_set_paper) worksheet_set_paper;
  decltype(&::worksheet_fit_to_pages) worksheet_fit_to_pages;
  decltype(&::worksheet_write_string) worksheet_write_string;
  decltype(&::worksheet_write_number) worksheet_write_number;
  decltype(&::worksheet_write_formula_num) worksheet_write_formula_num;
  decltype(&::workbook_close) workbook_close;
  decltype(&::lxw_strerror) lxw_strerror;
};

template <typename F>
void Bind(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(library, name));
  if (f == nullptr)
    throw WorkbookError(std::string("в библиотеке " KARBEX_XLSXWRITER_SONAME " нет функции ") +
                        name + ": книга .xlsx не записывается");
}

const XlsxApi& Api() {
  static const XlsxApi api = [] {
    void* library = ::dlopen(KARBEX_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      throw WorkbookError("не найдена библиотека " KARBEX_XLSXWRITER_SONAME
                          " (пакет libxlsxwriter4): книга .xlsx не записывается");
    XlsxApi a{};
    Bind(library, "workbook_new_opt", a.workbook_new_opt);
    Bind(library, "workbook_add_format", a.workbook_add_format);
    Bind(library, "format_set_bold", a.format_set_bold);
    Bind(library, "format_set_num_format", a.format_set_num_format);
    Bind(library, "format_set_text_wrap", a.format_set_text_wrap);
    Bind(library, "format_set_align", a.format_set_align);
    Bind(library, "format_set_border", a.format_set_border);
    Bind(library, "worksheet_freeze_panes", a.worksheet_freeze_panes);
    Bind(library, "worksheet_set_row", a.worksheet_set_row);
    Bind(library, "workbook_add_chart", a.workbook_add_chart);
    Bind(library, "chart_add_series", a.chart_add_series);
    Bind(library, "chart_series_set_name", a.chart_series_set_name);
    Bind(library, "chart_series_set_categories", a.chart_series_set_categories);
    Bind(library, "chart_series_set_values", a.chart_series_set_values);
    Bind(library, "chart_title_set_name", a.chart_title_set_name);
    Bind(library, "chart_axis_set_name", a.chart_axis_set_name);
    Bind(library, "chart_axis_set_log_base", a.chart_axis_set_log_base);
    Bind(library, "chart_axis_set_min", a.chart_axis_set_min);
    Bind(library, "chart_axis_set_max", a.chart_axis_set_max);
    Bind(library, "chart_axis_set_num_format", a.chart_axis_set_num_format);
    Bind(library, "chart_legend_set_position", a.chart_legend_set_position);
    Bind(library, "worksheet_insert_chart_opt", a.worksheet_insert_chart_opt);
    Bind(library, "workbook_add_worksheet", a.workbook_add_worksheet);
    Bind(library, "worksheet_set_column", a.worksheet_set_column);
    Bind(library, "worksheet_set_landscape", a.worksheet_set_landscape);
    Bind(library, "worksheet_set_paper", a.worksheet_set_paper);
    Bind(library, "worksheet_fit_to_pages", a.worksheet_fit_to_pages);
    Bind(library, "worksheet_write_string", a.worksheet_write_string);
    Bind(library, "worksheet_write_number", a.worksheet_write_number);
    Bind(library, "worksheet_write_formula_num", a.worksheet_write_formula_num);
    Bind(library, "workbook_close", a.workbook_close);
    Bind(library, "lxw_strerror", a.lxw_strerror);
    return a;
  }();
  return api;
}

// What went wrong, in Russian: the library's own texts are English. `error` is errno as the
// failed call left it.
std::string CauseOf(lxw_error rc, int error, const XlsxApi& api) {
  const std::string system = error != 0 ? ": " + SystemCause(error, FileAccess::Write) : "";
  switch (rc) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return "не хватило памяти";
    case LXW_ERROR_CREATING_XLSX_FILE:
      return "файл не создан" + system;
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return "не записан временный файл листа" + system;
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return "не записан архив книги" + system;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return "текст длиннее " + std::to_string(kSpreadsheetCellCharacters) +
             " знаков, которые вмещает ячейка";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return "строк больше, чем вмещает лист (" + std::to_string(kSheetRows) + ")";
    default:
      return std::string("ошибка библиотеки libxlsxwriter (") + api.lxw_strerror(rc) + ")";
  }
}

// The library prints its own English lines ("[ERROR] workbook_close(): …") on stderr before it
// returns the error, which this writer then says in Russian: the close runs with stderr on
// /dev/null. The command line writes a workbook on its only thread.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The summary's rule as a number format: "0", "8,4E-9" below 0.001, else three decimals.
constexpr const char* kResultFormat = "[=0]0;[<0.001]0.0E+0;0.000";

class Xlsx : public SheetWriter {
 public:
  explicit Xlsx(const std::string& path) : api_(Api()), file_(path) {
    // libxlsxwriter opens the path itself at close: the writer's own file stays unused.
    file_.CloseStream();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = api_.workbook_new_opt(file_.TemporaryPath().c_str(), &options);
    if (!workbook_) throw WorkbookError("не удалось начать книгу «" + path + "»");
    bold_ = api_.workbook_add_format(workbook_);
    api_.format_set_bold(bold_);
    result_ = api_.workbook_add_format(workbook_);
    api_.format_set_num_format(result_, kResultFormat);
    money_ = api_.workbook_add_format(workbook_);
    api_.format_set_num_format(money_, "#,##0.00");
    tonnes_ = api_.workbook_add_format(workbook_);
    api_.format_set_num_format(tonnes_, "0.000");
    header_ = api_.workbook_add_format(workbook_);
    api_.format_set_bold(header_);
    api_.format_set_text_wrap(header_);
    api_.format_set_align(header_, LXW_ALIGN_CENTER);
    api_.format_set_align(header_, LXW_ALIGN_VERTICAL_CENTER);
    api_.format_set_border(header_, LXW_BORDER_THIN);
    path_ = path;
  }
  ~Xlsx() override {
    // A workbook never finished is still freed; its temporary file goes with OutputFile.
    if (workbook_) {
      const QuietStderr quiet;
      api_.workbook_close(workbook_);
    }
  }

  int AddSheet(std::string_view name, const SheetLayout& layout) override {
    lxw_worksheet* ws = api_.workbook_add_worksheet(workbook_, std::string(name).c_str());
    if (!ws) throw WorkbookError("не удалось добавить лист «" + std::string(name) + "»");
    for (std::size_t c = 0; c < layout.widths.size(); ++c)
      api_.worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                layout.widths[c], nullptr);
    if (layout.frozenRows > 0 || layout.frozenColumns > 0)
      api_.worksheet_freeze_panes(ws, static_cast<lxw_row_t>(layout.frozenRows),
                                  static_cast<lxw_col_t>(layout.frozenColumns));
    // Printed on landscape A4, every column on the page: the table of sources is wide.
    api_.worksheet_set_landscape(ws);
    api_.worksheet_set_paper(ws, 9);
    api_.worksheet_fit_to_pages(ws, 1, 0);
    sheets_.push_back({ws, 0, std::string(name), layout.widths});
    return static_cast<int>(sheets_.size() - 1);
  }

  void AppendRow(int sheet, std::span<const WorkbookCell> cells) override {
    Sheet& s = sheets_.at(static_cast<std::size_t>(sheet));
    if (s.row >= kSheetRows) throw SheetFullError(path_, s.name);
    FitHeadings(s, cells);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const WorkbookCell& cell = cells[c];
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error rc = LXW_NO_ERROR;
      switch (cell.kind) {
        case WorkbookCell::Kind::Empty:
          break;
        case WorkbookCell::Kind::Text:
          rc = api_.worksheet_write_string(s.ws, s.row, col, cell.text.c_str(),
                                           cell.header ? header_
                                           : cell.bold ? bold_
                                                       : nullptr);
          break;
        case WorkbookCell::Kind::Number:
          rc = api_.worksheet_write_number(s.ws, s.row, col, static_cast<double>(cell.number),
                                           FormatOf(cell.style));
          break;
        case WorkbookCell::Kind::ColumnSum: {
          const std::string f =
              "=SUM(" + ColumnName(static_cast<int>(c)) + std::to_string(cell.firstRow + 1) + ":" +
              ColumnName(static_cast<int>(c)) + std::to_string(cell.lastRow + 1) + ")";
          rc = api_.worksheet_write_formula_num(s.ws, s.row, col, f.c_str(), FormatOf(cell.style),
                                                static_cast<double>(cell.number));
          break;
        }
        case WorkbookCell::Kind::Formula:
          rc = api_.worksheet_write_formula_num(s.ws, s.row, col, ("=" + cell.text).c_str(),
                                                FormatOf(cell.style),
                                                static_cast<double>(cell.number));
          break;
      }
      if (rc != LXW_NO_ERROR)
        throw WorkbookError("не удалось записать книгу «" + path_ + "»: " + CauseOf(rc, 0, api_));
    }
    ++s.row;
  }

  void AddChart(int sheet, const BarChart& bar) override {
    Sheet& s = sheets_.at(static_cast<std::size_t>(sheet));
    lxw_chart* chart = api_.workbook_add_chart(workbook_, LXW_CHART_COLUMN);
    if (!chart) throw WorkbookError("не удалось добавить диаграмму в книгу «" + path_ + "»");
    for (const BarChart::Series& one : bar.series) {
      lxw_chart_series* series = api_.chart_add_series(chart, nullptr, nullptr);
      if (!series) throw WorkbookError("не удалось добавить диаграмму в книгу «" + path_ + "»");
      api_.chart_series_set_name(series, one.name.c_str());
      api_.chart_series_set_categories(series, s.name.c_str(), static_cast<lxw_row_t>(bar.firstRow),
                                       static_cast<lxw_col_t>(bar.categoryColumn),
                                       static_cast<lxw_row_t>(bar.lastRow),
                                       static_cast<lxw_col_t>(bar.categoryColumn));
      api_.chart_series_set_values(series, s.name.c_str(), static_cast<lxw_row_t>(one.firstRow),
                                   static_cast<lxw_col_t>(one.column),
                                   static_cast<lxw_row_t>(one.lastRow),
                                   static_cast<lxw_col_t>(one.column));
    }
    api_.chart_title_set_name(chart, bar.title.c_str());
    api_.chart_axis_set_name(chart->y_axis, bar.valueAxis.c_str());
    // From 1E-9 t to tonnes: only a logarithmic axis shows both.
    api_.chart_axis_set_log_base(chart->y_axis, 10);
    api_.chart_axis_set_num_format(chart->y_axis, "0E+0");
    if (bar.minimum > 0 && bar.maximum > bar.minimum) {
      api_.chart_axis_set_min(chart->y_axis, bar.minimum);
      api_.chart_axis_set_max(chart->y_axis, bar.maximum);
    }
    api_.chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    lxw_chart_options options{};
    options.x_scale = 2;
    options.y_scale = 1.5;
    const lxw_error rc = api_.worksheet_insert_chart_opt(
        s.ws, static_cast<lxw_row_t>(bar.row), static_cast<lxw_col_t>(bar.column), chart, &options);
    if (rc != LXW_NO_ERROR)
      throw WorkbookError("не удалось добавить диаграмму в книгу «" + path_ +
                          "»: " + api_.lxw_strerror(rc));
  }

  void Finish() override {
    lxw_error rc = LXW_NO_ERROR;
    int error = 0;
    {
      const QuietStderr quiet;
      errno = 0;
      rc = api_.workbook_close(workbook_);
      error = errno;
    }
    workbook_ = nullptr;
    if (rc != LXW_NO_ERROR)
      throw WorkbookError("не удалось записать книгу «" + path_ + "»: " + CauseOf(rc, error, api_));
    file_.Commit();
  }

 private:
  struct Sheet {
    lxw_worksheet* ws;
    lxw_row_t row;
    std::string name;
    std::vector<double> widths;
  };
  // A spreadsheet does not grow a row of the .xlsx for its wrapped text: a row of headings
  // is made as high as its longest heading's lines.
  void FitHeadings(const Sheet& s, std::span<const WorkbookCell> cells) const {
    std::size_t lines = 0;
    for (std::size_t c = 0; c < cells.size() && c < s.widths.size(); ++c) {
      if (!cells[c].header) continue;
      const auto width = static_cast<std::size_t>(s.widths[c]);
      lines = std::max(lines, WrappedText(cells[c].text, width > 0 ? width : 1).size());
    }
    if (lines > 1) api_.worksheet_set_row(s.ws, s.row, 15.0 * static_cast<double>(lines), nullptr);
  }
  lxw_format* FormatOf(NumberStyle style) const {
    switch (style) {
      case NumberStyle::Result:
        return result_;
      case NumberStyle::Money:
        return money_;
      case NumberStyle::Tonnes:
        return tonnes_;
      case NumberStyle::Plain:
        return nullptr;
    }
    return nullptr;
  }

  const XlsxApi& api_;
  OutputFile file_;
  std::string path_;
  lxw_workbook* workbook_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* result_ = nullptr;
  lxw_format* money_ = nullptr;
  lxw_format* tonnes_ = nullptr;
  lxw_format* header_ = nullptr;
  std::vector<Sheet> sheets_;
};

}  // namespace

WorkbookError SheetFullError(const std::string& path, std::string_view sheet) {
  return WorkbookError("книга «" + path + "»: на листе «" + std::string(sheet) +
                       "» больше строк, чем вмещает лист (" + std::to_string(kSheetRows) +
                       "); ничего не записано");
}

std::string ColumnName(int column) {
  std::string name;
  for (int c = column + 1; c > 0; c = (c - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

std::string CellName(int row, int column) { return ColumnName(column) + std::to_string(row + 1); }

std::string RangeName(int column, int firstRow, int lastRow) {
  return CellName(firstRow, column) + ":" + CellName(lastRow, column);
}

std::unique_ptr<SheetWriter> XlsxWriter(const std::string& path) {
  return std::make_unique<Xlsx>(path);
}

}  // namespace karbex
