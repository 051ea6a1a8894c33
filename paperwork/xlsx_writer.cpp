// The .xlsx workbook through libxlsxwriter in its constant-memory mode: each sheet's rows go to
// its own temporary file as they come, so the memory does not grow with the inventory. The
// library (and the crypto library it pulls in) is opened only when a workbook is written, so
// that every other command starts as fast as without it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/system_cause.h"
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
    api_.format_set_num_format(money_, "0.00");
    path_ = path;
  }
  ~Xlsx() override {
    // A workbook never finished is still freed; its temporary file goes with OutputFile.
    if (workbook_) {
      const QuietStderr quiet;
      api_.workbook_close(workbook_);
    }
  }

  int AddSheet(std::string_view name, std::span<const double> widths) override {
    lxw_worksheet* ws = api_.workbook_add_worksheet(workbook_, std::string(name).c_str());
    if (!ws) throw WorkbookError("не удалось добавить лист «" + std::string(name) + "»");
    for (std::size_t c = 0; c < widths.size(); ++c)
      api_.worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c],
                                nullptr);
    // Printed on landscape A4, every column on the page: the table of sources is wide.
    api_.worksheet_set_landscape(ws);
    api_.worksheet_set_paper(ws, 9);
    api_.worksheet_fit_to_pages(ws, 1, 0);
    sheets_.push_back({ws, 0, std::string(name)});
    return static_cast<int>(sheets_.size() - 1);
  }

  void AppendRow(int sheet, std::span<const WorkbookCell> cells) override {
    Sheet& s = sheets_.at(static_cast<std::size_t>(sheet));
    if (s.row >= kSheetRows) throw SheetFullError(path_, s.name);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const WorkbookCell& cell = cells[c];
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error rc = LXW_NO_ERROR;
      switch (cell.kind) {
        case WorkbookCell::Kind::Empty:
          break;
        case WorkbookCell::Kind::Text:
          rc = api_.worksheet_write_string(s.ws, s.row, col, cell.text.c_str(),
                                           cell.bold ? bold_ : nullptr);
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
      }
      if (rc != LXW_NO_ERROR)
        throw WorkbookError("не удалось записать книгу «" + path_ + "»: " + CauseOf(rc, 0, api_));
    }
    ++s.row;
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

  const XlsxApi& api_;
  OutputFile file_;
  std::string path_;
  lxw_workbook* workbook_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* result_ = nullptr;
  lxw_format* money_ = nullptr;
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

std::unique_ptr<SheetWriter> XlsxWriter(const std::string& path) {
  return std::make_unique<Xlsx>(path);
}

}  // namespace karbex
