// The payment options of inventory and fee: --year, --rates, --category, --protected-area.
#pragma once

#include "cli/args.h"
#include "paperwork/inventory_workbook.h"

namespace karbex::cli {

// Whether any of them was given.
bool PaymentAsked(const CommandArgs& args);

// The rates and terms they ask for; a bad value or rates file throws InputError.
PaymentSetup PaymentOf(const CommandArgs& args);

}  // namespace karbex::cli
