// The .xlsx workbook through libxlsxwriter in its constant-memory mode: each sheet's rows go to
// its own temporary file as they come, so the memory does not grow with the inventory.
#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

#include "paperwork/output_file.h"
#include "paperwork/sheet_writer.h"

namespace karbex {

namespace {

// The summary's rule as a number format: "0", "8,4E-9" below 0.001, else three decimals.
constexpr const char* kResultFormat = "[=0]0;[<0.001]0.0E+0;0.000";

class Xlsx : public SheetWriter {
 public:
  explicit Xlsx(const std::string& path) : file_(path) {
    // libxlsxwriter opens the path itself at close: the writer's own file stays unused.
    file_.CloseStream();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(file_.TemporaryPath().c_str(), &options);
    if (!workbook_) throw WorkbookError("не удалось начать книгу «" + path + "»");
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    result_ = workbook_add_format(workbook_);
    format_set_num_format(result_, kResultFormat);
    money_ = workbook_add_format(workbook_);
    format_set_num_format(money_, "0.00");
    path_ = path;
  }
  ~Xlsx() override {
    // A workbook never finished is still freed; its temporary file goes with OutputFile.
    if (workbook_) workbook_close(workbook_);
  }

  int AddSheet(std::string_view name, std::span<const double> widths) override {
    lxw_worksheet* ws = workbook_add_worksheet(workbook_, std::string(name).c_str());
    if (!ws) throw WorkbookError("не удалось добавить лист «" + std::string(name) + "»");
    for (std::size_t c = 0; c < widths.size(); ++c)
      worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c],
                           nullptr);
    sheets_.push_back({ws, 0});
    return static_cast<int>(sheets_.size() - 1);
  }

  void AppendRow(int sheet, std::span<const SheetCell> cells) override {
    Sheet& s = sheets_.at(static_cast<std::size_t>(sheet));
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const SheetCell& cell = cells[c];
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error rc = LXW_NO_ERROR;
      switch (cell.kind) {
        case SheetCell::Kind::Empty:
          break;
        case SheetCell::Kind::Text:
          rc = worksheet_write_string(s.ws, s.row, col, cell.text.c_str(),
                                      cell.bold ? bold_ : nullptr);
          break;
        case SheetCell::Kind::Number:
          rc = worksheet_write_number(s.ws, s.row, col, static_cast<double>(cell.number),
                                      FormatOf(cell.style));
          break;
        case SheetCell::Kind::ColumnSum: {
          const std::string f =
              "=SUM(" + ColumnName(static_cast<int>(c)) + std::to_string(cell.firstRow + 1) + ":" +
              ColumnName(static_cast<int>(c)) + std::to_string(cell.lastRow + 1) + ")";
          rc = worksheet_write_formula_num(s.ws, s.row, col, f.c_str(), FormatOf(cell.style),
                                           static_cast<double>(cell.number));
          break;
        }
      }
      if (rc != LXW_NO_ERROR)
        throw WorkbookError("не удалось записать книгу «" + path_ + "»: " + lxw_strerror(rc));
    }
    ++s.row;
  }

  void Finish() override {
    const lxw_error rc = workbook_close(workbook_);
    workbook_ = nullptr;
    if (rc != LXW_NO_ERROR)
      throw WorkbookError("не удалось записать книгу «" + path_ + "»: " + lxw_strerror(rc));
    file_.Commit();
  }

 private:
  struct Sheet {
    lxw_worksheet* ws;
    lxw_row_t row;
  };
  lxw_format* FormatOf(NumberStyle style) const {
    switch (style) {
      case NumberStyle::Result:
        return result_;
      case NumberStyle::Money:
        return money_;
      case NumberStyle::Plain:
        return nullptr;
    }
    return nullptr;
  }

  OutputFile file_;
  std::string path_;
  lxw_workbook* workbook_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* result_ = nullptr;
  lxw_format* money_ = nullptr;
  std::vector<Sheet> sheets_;
};

}  // namespace

std::string ColumnName(int column) {
  std::string name;
  for (int c = column + 1; c > 0; c = (c - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

std::unique_ptr<SheetWriter> XlsxWriter(const std::string& path) {
  return std::make_unique<Xlsx>(path);
}

}  // namespace karbex
