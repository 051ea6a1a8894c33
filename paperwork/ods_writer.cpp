// The .ods workbook: an OpenDocument spreadsheet package written by hand. Each sheet's rows are
// kept in a temporary file of their own until the end, then streamed into content.xml.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/system_cause.h"
#include "paperwork/output_file.h"
#include "paperwork/sheet_writer.h"
#include "paperwork/zip_writer.h"

namespace karbex {

namespace {

std::string Escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML 1.0 has no place for the other control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
          out += "\xEF\xBF\xBD";
        else
          out += c;
    }
  }
  return out;
}

std::string Value(Real x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(x));
  return buf;
}

constexpr const char* kContentHead =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2">)"
    R"(<office:automatic-styles>)"
    // The summary's rule: "0", d,dE±n below 0.001, else three decimals.
    R"(<number:number-style style:name="NZero"><number:number number:decimal-places="0")"
    R"( number:min-integer-digits="1"/></number:number-style>)"
    R"(<number:number-style style:name="NExp"><number:scientific-number)"
    R"( number:decimal-places="1" number:min-integer-digits="1")"
    R"( number:min-exponent-digits="1"/></number:number-style>)"
    R"(<number:number-style style:name="NResult"><number:number number:decimal-places="3")"
    R"( number:min-decimal-places="3" number:min-integer-digits="1"/>)"
    R"(<style:map style:condition="value()=0" style:apply-style-name="NZero"/>)"
    R"(<style:map style:condition="value()&lt;0.001" style:apply-style-name="NExp"/>)"
    R"(</number:number-style>)"
    R"(<number:number-style style:name="NMoney"><number:number number:decimal-places="2")"
    R"( number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>)"
    R"(</number:number-style>)"
    R"(<number:number-style style:name="NTonnes"><number:number number:decimal-places="3")"
    R"( number:min-decimal-places="3" number:min-integer-digits="1"/></number:number-style>)"
    // Printed on landscape A4, every column on the page: the table of sources is wide.
    R"(<style:style style:name="tLandscape" style:family="table")"
    R"( style:master-page-name="Landscape"><style:table-properties table:display="true"/>)"
    R"(</style:style>)"
    R"(<style:style style:name="cBold" style:family="table-cell">)"
    R"(<style:text-properties fo:font-weight="bold"/></style:style>)"
    R"(<style:style style:name="cResult" style:family="table-cell")"
    R"( style:data-style-name="NResult"/>)"
    R"(<style:style style:name="cMoney" style:family="table-cell")"
    R"( style:data-style-name="NMoney"/>)"
    R"(<style:style style:name="cTonnes" style:family="table-cell")"
    R"( style:data-style-name="NTonnes"/>)"
    R"(<style:style style:name="cHeader" style:family="table-cell">)"
    R"(<style:table-cell-properties fo:wrap-option="wrap" style:vertical-align="middle")"
    R"( fo:border="0.5pt solid #000000"/><style:paragraph-properties fo:text-align="center"/>)"
    R"(<style:text-properties fo:font-weight="bold"/></style:style>)";

constexpr const char* kManifest =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0")"
    R"( manifest:version="1.2">)"
    R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.2")"
    R"( manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
    R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
    R"(<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>)"
    R"(<manifest:file-entry manifest:full-path="settings.xml" manifest:media-type="text/xml"/>)"
    R"(</manifest:manifest>)";

constexpr const char* kStyles =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( office:version="1.3"><office:styles/><office:automatic-styles>)"
    R"(<style:page-layout style:name="pLandscape"><style:page-layout-properties)"
    R"( fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape")"
    R"( style:scale-to-X="1" style:scale-to-Y="0"/></style:page-layout>)"
    R"(</office:automatic-styles><office:master-styles>)"
    R"(<style:master-page style:name="Landscape" style:page-layout-name="pLandscape"/>)"
    R"(</office:master-styles></office:document-styles>)";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

class Ods : public SheetWriter {
 public:
  Ods(const std::string& path, char separator, int level)
      : file_(path), path_(path), separator_(separator), level_(level) {}

  int AddSheet(std::string_view name, const SheetLayout& layout) override {
    Sheet s;
    s.name = name;
    s.widths = layout.widths;
    s.frozenRows = layout.frozenRows;
    s.frozenColumns = layout.frozenColumns;
    s.rows.reset(std::tmpfile());
    if (!s.rows) SheetFileFailed(s, "создать");
    sheets_.push_back(std::move(s));
    return static_cast<int>(sheets_.size() - 1);
  }

  void AppendRow(int sheet, std::span<const WorkbookCell> cells) override {
    Sheet& s = sheets_.at(static_cast<std::size_t>(sheet));
    // Calc drops the rows past its last without a word, the totals among them.
    if (s.count >= kSheetRows) throw SheetFullError(path_, s.name);
    ++s.count;
    row_.clear();
    row_ += "<table:table-row>";
    for (std::size_t c = 0; c < cells.size(); ++c) AppendCell(cells[c], static_cast<int>(c));
    row_ += "</table:table-row>";
    if (std::fwrite(row_.data(), 1, row_.size(), s.rows.get()) != row_.size())
      SheetFileFailed(s, "записать");
  }

  void Finish() override {
    ZipWriter zip(file_.Stream(), path_, level_);
    const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    zip.Begin("mimetype", false);
    zip.Write(mimetype);
    zip.End();
    zip.Begin("META-INF/manifest.xml", true);
    zip.Write(kManifest);
    zip.End();
    zip.Begin("styles.xml", true);
    zip.Write(kStyles);
    zip.End();
    zip.Begin("settings.xml", true);
    zip.Write(Settings());
    zip.End();
    zip.Begin("content.xml", true);
    std::string head = kContentHead;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
      for (std::size_t c = 0; c < sheets_[i].widths.size(); ++c) {
        char width[32];
        // A character of the default font is about 0.21 cm wide.
        std::snprintf(width, sizeof width, "%.2fcm", sheets_[i].widths[c] * 0.21);
        head += "<style:style style:name=\"co" + std::to_string(i) + "_" + std::to_string(c) +
                "\" style:family=\"table-column\"><style:table-column-properties"
                " style:column-width=\"" +
                width + "\"/></style:style>";
      }
    }
    head += "</office:automatic-styles><office:body><office:spreadsheet>";
    zip.Write(head);
    std::vector<char> buffer(1 << 16);
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
      Sheet& s = sheets_[i];
      std::string open =
          "<table:table table:name=\"" + Escaped(s.name) + "\" table:style-name=\"tLandscape\">";
      for (std::size_t c = 0; c < s.widths.size(); ++c)
        open += "<table:table-column table:style-name=\"co" + std::to_string(i) + "_" +
                std::to_string(c) + "\"/>";
      zip.Write(open);
      if (std::fflush(s.rows.get()) != 0 || std::fseek(s.rows.get(), 0, SEEK_SET) != 0)
        SheetFileFailed(s, "записать");
      std::size_t n = 0;
      while ((n = std::fread(buffer.data(), 1, buffer.size(), s.rows.get())) > 0)
        zip.Write(std::string_view(buffer.data(), n));
      if (std::ferror(s.rows.get())) SheetFileFailed(s, "прочитать");
      zip.Write("</table:table>");
      s.rows.reset();
    }
    zip.Write("</office:spreadsheet></office:body></office:document-content>");
    zip.End();
    zip.Close();
    file_.Commit();
  }

 private:
  struct Sheet {
    std::string name;
    std::vector<double> widths;
    int frozenRows = 0, frozenColumns = 0;
    std::unique_ptr<std::FILE, FileCloser> rows;
    std::uint64_t count = 0;  // rows so far
  };

  // The view: each sheet's frozen rows and columns.
  std::string Settings() const {
    std::string x =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document-settings xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
        R"( xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0")"
        R"( xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:ooo="http://openoffice.org/2004/office")"
        R"( office:version="1.3">)"
        R"(<office:settings><config:config-item-set config:name="ooo:view-settings">)"
        R"(<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>)"
        R"(<config:config-item config:name="ViewId" config:type="string">view1</config:config-item>)"
        R"(<config:config-item-map-named config:name="Tables">)";
    const auto item = [&](const char* name, const char* type, const std::string& value) {
      x += std::string("<config:config-item config:name=\"") + name + "\" config:type=\"" + type +
           "\">" + value + "</config:config-item>";
    };
    const auto number = [&](const char* name, const char* type, int value) {
      item(name, type, std::to_string(value));
    };
    // Calc takes a sheet's split only with the view's zoom and grid beside it.
    const auto view = [&] {
      number("ZoomType", "short", 0);
      number("ZoomValue", "int", 100);
      number("PageViewZoomValue", "int", 60);
      item("ShowGrid", "boolean", "true");
    };
    for (const Sheet& s : sheets_) {
      x += "<config:config-item-map-entry config:name=\"" + Escaped(s.name) + "\">";
      number("CursorPositionX", "int", 0);
      number("CursorPositionY", "int", s.frozenRows);
      number("HorizontalSplitMode", "short", s.frozenColumns > 0 ? 2 : 0);
      number("VerticalSplitMode", "short", s.frozenRows > 0 ? 2 : 0);
      number("HorizontalSplitPosition", "int", s.frozenColumns);
      number("VerticalSplitPosition", "int", s.frozenRows);
      number("ActiveSplitRange", "short", s.frozenColumns > 0 ? 3 : 2);
      number("PositionLeft", "int", 0);
      number("PositionRight", "int", s.frozenColumns);
      number("PositionTop", "int", 0);
      number("PositionBottom", "int", s.frozenRows);
      view();
      x += "</config:config-item-map-entry>";
    }
    x += "</config:config-item-map-named>";
    if (!sheets_.empty()) item("ActiveTable", "string", Escaped(sheets_.front().name));
    view();
    item("HasColumnRowHeaders", "boolean", "true");
    item("ShowZeroValues", "boolean", "true");
    x += "</config:config-item-map-entry>"
         "</config:config-item-map-indexed></config:config-item-set></office:settings>"
         "</office:document-settings>";
    return x;
  }

  // A formula of the .xlsx syntax in OpenFormula's: "SUM(E2:E9)" as "of:=SUM([.E2:.E9])", ';'
  // between arguments. Texts in quotes are kept.
  static std::string OpenFormula(std::string_view f) {
    std::string out = "of:=";
    for (std::size_t i = 0; i < f.size();) {
      const char c = f[i];
      if (c == '"') {
        const std::size_t end = f.find('"', i + 1);
        const std::size_t stop = end == std::string_view::npos ? f.size() : end + 1;
        out += f.substr(i, stop - i);
        i = stop;
      } else if (c == ',') {
        out += ';';
        ++i;
      } else if (c >= 'A' && c <= 'Z') {
        std::size_t j = i;
        while (j < f.size() && f[j] >= 'A' && f[j] <= 'Z') ++j;
        std::size_t k = j;
        while (k < f.size() && f[k] >= '0' && f[k] <= '9') ++k;
        if (k > j && (k == f.size() || f[k] != '(')) {
          // A reference, or the first of a range.
          const std::string first(f.substr(i, k - i));
          if (k < f.size() && f[k] == ':') {
            std::size_t m = k + 1;
            while (m < f.size() && ((f[m] >= 'A' && f[m] <= 'Z') || (f[m] >= '0' && f[m] <= '9')))
              ++m;
            out += "[." + first + ":." + std::string(f.substr(k + 1, m - k - 1)) + "]";
            i = m;
          } else {
            out += "[." + first + "]";
            i = k;
          }
        } else {
          out += f.substr(i, j - i);
          i = j;
        }
      } else {
        out += c;
        ++i;
      }
    }
    return out;
  }

  // "1 234,56": grouped as the number style asks, with the run's separator.
  std::string MoneyShown(Real x) const {
    std::string text = FormatNumber(x, {NumberForm::Fixed, 18, 2, separator_});
    const std::size_t point = text.find(separator_);
    const std::size_t start = text.front() == '-' ? 1 : 0;
    for (std::size_t at = point == std::string::npos ? text.size() : point; at > start + 3;) {
      at -= 3;
      text.insert(at, "\xC2\xA0");
    }
    return text;
  }

  // A sheet's rows wait in a temporary file (in TMPDIR): `what` failed there.
  [[noreturn]] void SheetFileFailed(const Sheet& s, const char* what) const {
    const int error = errno;
    throw WorkbookError("книга «" + path_ + "»: не удалось " + what + " временный файл листа «" +
                        s.name + "»" +
                        (error != 0 ? ": " + SystemCause(error, FileAccess::Write) : ""));
  }

  std::string Shown(const WorkbookCell& cell) const {
    std::string s;
    switch (cell.style) {
      case NumberStyle::Result:
        s = ResultText(cell.number, separator_);
        break;
      case NumberStyle::Money:
        s = MoneyShown(cell.number);
        break;
      case NumberStyle::Tonnes:
        s = FormatNumber(cell.number, {NumberForm::Fixed, 18, 3, separator_});
        break;
      case NumberStyle::Plain:
        s = GeneralText(cell.number, separator_);
        break;
    }
    return s;
  }

  void AppendCell(const WorkbookCell& cell, int column) {
    const char* style = cell.style == NumberStyle::Result   ? " table:style-name=\"cResult\""
                        : cell.style == NumberStyle::Money  ? " table:style-name=\"cMoney\""
                        : cell.style == NumberStyle::Tonnes ? " table:style-name=\"cTonnes\""
                                                            : "";
    switch (cell.kind) {
      case WorkbookCell::Kind::Empty:
        row_ += "<table:table-cell/>";
        break;
      case WorkbookCell::Kind::Text:
        row_ += cell.header ? "<table:table-cell table:style-name=\"cHeader\""
                : cell.bold ? "<table:table-cell table:style-name=\"cBold\""
                            : "<table:table-cell";
        row_ += " office:value-type=\"string\"><text:p>" + Escaped(cell.text) +
                "</text:p></table:table-cell>";
        break;
      case WorkbookCell::Kind::Number:
        row_ += std::string("<table:table-cell") + style +
                " office:value-type=\"float\" office:value=\"" + Value(cell.number) +
                "\"><text:p>" + Shown(cell) + "</text:p></table:table-cell>";
        break;
      case WorkbookCell::Kind::ColumnSum: {
        const std::string col = ColumnName(column);
        row_ += std::string("<table:table-cell") + style + " table:formula=\"of:=SUM([." + col +
                std::to_string(cell.firstRow + 1) + ":." + col + std::to_string(cell.lastRow + 1) +
                "])\" office:value-type=\"float\" office:value=\"" + Value(cell.number) +
                "\"><text:p>" + Shown(cell) + "</text:p></table:table-cell>";
        break;
      }
      case WorkbookCell::Kind::Formula:
        row_ += std::string("<table:table-cell") + style + " table:formula=\"" +
                Escaped(OpenFormula(cell.text)) + "\" office:value-type=\"float\" office:value=\"" +
                Value(cell.number) + "\"><text:p>" + Shown(cell) + "</text:p></table:table-cell>";
        break;
    }
  }

  OutputFile file_;
  std::string path_;
  char separator_;
  int level_;
  std::vector<Sheet> sheets_;
  std::string row_;
};

}  // namespace

std::unique_ptr<SheetWriter> OdsWriter(const std::string& path, char separator, int level) {
  return std::make_unique<Ods>(path, separator, level);
}

}  // namespace karbex
