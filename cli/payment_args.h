// What inventory and fee share: the payment that their --year, --rates, --category and
// --protected-area ask for, and the run of every depot into one paperwork output.
#pragma once

#include <string>

#include "cli/commands.h"
#include "paperwork/paperwork_output.h"
#include "paperwork/payment.h"

namespace karbex::cli {

// The options with an enterprise file's terms (of `depots`) for those not given.
PaymentOptions WithEnterpriseTerms(PaymentOptions options, const DepotFiles& depots);

// The rates and terms they ask for; a rates file that cannot be used throws InputError.
PaymentSetup PaymentOf(const PaymentOptions& options);

// The same for a workbook, whose payment is one sheet of several: when none of the options is
// given and no rates of the current year are shipped, the sheet says so instead of the whole
// workbook being refused.
PaymentSetup WorkbookPaymentOf(const PaymentOptions& options);

// Every depot into `output`, each as it completes; the output is finished only when all of them
// completed. The exit code of the first that did not, else kExitCompleted.
int AddEveryDepot(const DepotFiles& depots, const std::string& prefix, PaperworkOutput& output);

}  // namespace karbex::cli
