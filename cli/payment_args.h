// The payment options of inventory and fee: --year, --rates, --category, --protected-area.
#pragma once

#include "cli/args.h"
#include "paperwork/inventory_workbook.h"

namespace karbex::cli {

// Whether any of them was given.
bool PaymentAsked(const CommandArgs& args);

// The rates and terms they ask for; a bad value or rates file throws InputError.
PaymentSetup PaymentOf(const CommandArgs& args);

// The same for a workbook, whose payment is one sheet of several: when none of the options is
// given and no rates of the current year are shipped, the sheet says so instead of the whole
// workbook being refused.
PaymentSetup WorkbookPaymentOf(const CommandArgs& args);

}  // namespace karbex::cli
