// What inventory and fee share: the payment options (--year, --rates, --category,
// --protected-area) and the run of every depot into one paperwork output.
#pragma once

#include "cli/args.h"
#include "cli/commands.h"
#include "paperwork/paperwork_output.h"
#include "paperwork/payment.h"

namespace karbex::cli {

// Whether any of them was given.
bool PaymentAsked(const CommandArgs& args);

// The rates and terms they ask for; a bad value or rates file throws InputError.
PaymentSetup PaymentOf(const CommandArgs& args);

// The same for a workbook, whose payment is one sheet of several: when none of the options is
// given and no rates of the current year are shipped, the sheet says so instead of the whole
// workbook being refused.
PaymentSetup WorkbookPaymentOf(const CommandArgs& args);

// Every depot of `call` into `output`, each as it completes; the output is finished only when
// all of them completed. The exit code of the first that did not, else kExitCompleted.
int AddEveryDepot(const Invocation& call, PaperworkOutput& output);

}  // namespace karbex::cli
