// The calculations: operations without arguments or results on the Worksheet. Each reads the
// texts it needs and writes texts back; errors throw CalcError and stop at that point.
#pragma once

#include <array>
#include <string_view>

#include "base/messenger.h"
#include "worksheet/enums.h"
#include "worksheet/number_text.h"
#include "worksheet/worksheet.h"

namespace karbex {

// The inputs of the driving time on page 2, which its stage locks.
inline constexpr std::array<FieldId, 4> kTimeInputs{
    field::DailyDrivingMinutes, field::WorkDaysPerYear, field::WorkDayHours, field::ReleaseFactor};

// One gram per second for one hour is 3600 g = 0.0036 t: tonnes per year over the hours of
// driving times this gives grams per second.
inline constexpr Real kTonnesPerHourOfOneGramPerSecond = 0.0036L;

void ComputeCountTotals(Worksheet& ws);
void ComputeDrivingTime(Worksheet& ws, Messenger& messenger);  // may show the over-limit message
// The over-limit message; its driving time cell turns red with it.
inline constexpr std::string_view kDrivingTimeOverLimit =
    "Время внутригаражных разъездов превышает годовое рабочее время.";
void ComputeFuel(Worksheet& ws);
void AllocateGroupFuel(Worksheet& ws);
void CalculateSheet(Worksheet& ws, Pollutant p);  // also copies its totals into the summary
void CalculateHeavyMetals(Worksheet& ws);         // also fills the six metal rows of the summary
// A metal's totals before they are written, from the page's cells as shown.
Real HeavyMetalTonnesPerYear(const Worksheet& ws, HeavyMetal m);
Real HeavyMetalGramsPerSecond(const Worksheet& ws, HeavyMetal m);

// The change reaction of a field, as typing into its cell runs it (nothing for most fields).
void RunChangeReaction(Worksheet& ws, Messenger& messenger, FieldId id);

}  // namespace karbex
