// The payment that inventory's and fee's --year, --rates, --category and --protected-area ask for.
#pragma once

#include "cli/commands.h"
#include "paperwork/inventory_workbook.h"

namespace karbex::cli {

// The rates and terms they ask for; a rates file that cannot be used throws InputError.
PaymentSetup PaymentOf(const PaymentOptions& options);

// The same for a workbook, whose payment is one sheet of several: when none of the options is
// given and no rates of the current year are shipped, the sheet says so instead of the whole
// workbook being refused.
PaymentSetup WorkbookPaymentOf(const PaymentOptions& options);

}  // namespace karbex::cli
