#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"
#include "cli/payment_args.h"
#include "paperwork/fee_table.h"

namespace karbex::cli {

// The payment of every depot as a table on stdout, once all of them complete.
int RunFee(const Invocation& call) {
  const PaymentSetup payment = PaymentOf(call.args);
  Spool spool("стандартный вывод");
  FeeTable table([&](std::string_view s) { spool.Write(s); }, payment);
  const int exitCode = AddEveryDepot(call, table);
  if (exitCode != kExitCompleted) return exitCode;
  spool.DeliverToStdout();
  return kExitCompleted;
}

}  // namespace karbex::cli
