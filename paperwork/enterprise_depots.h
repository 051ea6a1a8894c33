// The depots of an enterprise replayed one by one for its table, totals and payment: what each
// file reached and, of a completed one, its emissions. Plain C++, so the window can run it on a
// worker thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "paperwork/emissions.h"
#include "paperwork/enterprise_file.h"
#include "paperwork/payment.h"

namespace karbex {

struct EnterpriseDepot {
  enum class State { Completed, Stopped, Unreadable };
  State state = State::Unreadable;
  // Of one that did not complete: the message its run stopped with, or why the file could not
  // be read.
  std::string message;
  std::string sourceNumber;
  std::string depotName;
  bool detailsDiffer = false;  // its own enterprise details are not the enterprise's
  DepotDetails ownDetails;     // as the depot file gives them
  SourceEmissions emissions;   // of a completed one, with the enterprise's details
};

// The file read and replayed as karbex-cli does, the enterprise's details over its own.
EnterpriseDepot RunEnterpriseDepot(const std::filesystem::path& path, const Enterprise& enterprise,
                                   char decimalSeparator);

// Of the completed depots, the one file twice or one source number twice: the later one's
// message, as the command line refuses them ("тот же файл, что в строке 2").
void MarkRepeated(const std::vector<std::filesystem::path>& paths,
                  std::vector<EnterpriseDepot>& depots);

// The totals and payment of the completed depots.
struct EnterpriseTotals {
  EmissionTotals emissions;
  PaymentTotals payment;
};
EnterpriseTotals TotalsOf(const std::vector<EnterpriseDepot>& depots, const PaymentSetup& payment);

}  // namespace karbex
