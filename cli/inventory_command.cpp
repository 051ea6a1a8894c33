#include <unistd.h>

#include <algorithm>
#include <memory>

#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"
#include "cli/payment_args.h"
#include "paperwork/inventory_csv.h"
#include "paperwork/inventory_workbook.h"
#include "paperwork/sheet_writer.h"

namespace karbex::cli {

namespace {

enum class OutputKind { Xlsx, Ods, Csv };

OutputKind KindOf(const std::string& path) {
  std::string ext = path.substr(std::min(path.size(), path.rfind('.')));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == ".xlsx") return OutputKind::Xlsx;
  if (ext == ".ods") return OutputKind::Ods;
  // Standard output by its name (/dev/stdout) has no extension to tell: it gets the table.
  if (ext == ".csv" || IsStandardOutput(path)) return OutputKind::Csv;
  throw InputError("--out " + Quoted(path) + ": ожидался файл .xlsx, .ods или .csv");
}

// The workbook: each depot's rows written as it completes, its run then let go.
int WriteWorkbook(const InventoryOptions& options, const Call& call, const std::string& out,
                  OutputKind kind) {
  if (IsStandardOutput(out))
    throw InputError("--out " + Quoted(out) + ": книга записывается только в обычный файл");
  const PaymentSetup payment =
      WorkbookPaymentOf(WithEnterpriseTerms(options.payment, options.depots));
  try {
    const std::unique_ptr<SheetWriter> writer =
        kind == OutputKind::Xlsx ? XlsxWriter(out)
                                 : OdsWriter(out, options.depots.decimalSeparator);
    InventoryWorkbook book(*writer, payment);
    const int exitCode = AddEveryDepot(options.depots, call.prefix, book);
    if (exitCode != kExitCompleted) return exitCode;
  } catch (const WorkbookError& e) {
    throw OutputError(e.what());
  }
  return kExitCompleted;
}

}  // namespace

// Replays every depot; only when all of them complete, the inventory reaches --out or stdout.
int RunInventory(const InventoryOptions& options, const Call& call) {
  const std::optional<std::string>& out = options.out;
  if (out) CheckOutput(options.depots, *out);
  const OutputKind kind = out ? KindOf(*out) : OutputKind::Csv;
  if (kind != OutputKind::Csv) {
    // Refused before any depot runs where the count alone passes a sheet; where it takes the
    // depots' vehicles to tell, the writer refuses the row past the last and writes nothing.
    const auto longest = InventoryWorkbook::LongestFixedSheet(options.depots.paths.size());
    if (longest.rows > kSheetRows)
      throw InputError("--out " + Quoted(*out) + ": " +
                       std::to_string(options.depots.paths.size()) +
                       " депо не поместятся в книгу: на листе «" + std::string(longest.sheet) +
                       "» было бы " + std::to_string(longest.rows) + " строк, а лист вмещает " +
                       std::to_string(kSheetRows) + "; ничего не записано");
    return WriteWorkbook(options, call, *out, kind);
  }
  // The table has no payment, but what is asked for it must still make sense.
  if (const PaymentOptions payment = WithEnterpriseTerms(options.payment, options.depots);
      payment.Asked())
    PaymentOf(payment);
  // A terminal gets the table to read; a file or a pipe the one for a spreadsheet.
  const bool terminal = !out && ::isatty(STDOUT_FILENO) == 1;
  Spool spool(out);
  InventoryCsv csv([&](std::string_view s) { spool.Write(s); },
                   terminal ? CsvFlavour::Plain : CsvFlavour::Spreadsheet);
  const int exitCode = AddEveryDepot(options.depots, call.prefix, csv);
  if (exitCode != kExitCompleted) return exitCode;
  spool.Deliver();
  return kExitCompleted;
}

}  // namespace karbex::cli
