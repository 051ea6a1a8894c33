#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"
#include "cli/payment_args.h"
#include "paperwork/fee_table.h"

namespace karbex::cli {

// The payment of every depot as a table on stdout, once all of them complete.
int RunFee(const FeeOptions& options, const Call& call) {
  const PaymentSetup payment = PaymentOf(WithEnterpriseTerms(options.payment, options.depots));
  Spool spool(std::nullopt);
  FeeTable table([&](std::string_view s) { spool.Write(s); }, payment);
  const int exitCode = AddEveryDepot(options.depots, call.prefix, table);
  if (exitCode != kExitCompleted) return exitCode;
  spool.Deliver();
  return kExitCompleted;
}

}  // namespace karbex::cli
