// The calculations: operations without arguments or results on the Worksheet. Each reads the
// texts it needs and writes texts back; errors throw CalcError and stop at that point.
#pragma once

#include "worksheet/enums.h"
#include "worksheet/messenger.h"
#include "worksheet/worksheet.h"

namespace karbex {

void ComputeCountTotals(Worksheet& ws);
void ComputeDrivingTime(Worksheet& ws, Messenger& messenger);  // may show the over-limit message
void ComputeFuel(Worksheet& ws);
void AllocateGroupFuel(Worksheet& ws);
void CalculateSheet(Worksheet& ws, Pollutant p);  // also copies its totals into the summary
void CalculateHeavyMetals(Worksheet& ws);         // also fills the six metal rows of the summary

// The change reaction of a field, as typing into its cell runs it (nothing for most fields).
void RunChangeReaction(Worksheet& ws, Messenger& messenger, FieldId id);

}  // namespace karbex
