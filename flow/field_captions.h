// The captions users see beside the cells they type into, for messages that name a field of a
// depot file: "Годовой расход топлива, количество (Дизельное топливо)" rather than
// "FuelQuantity[Diesel]".
#pragma once

#include <string>

#include "worksheet/fields.h"

namespace karbex {

// The caption of a cell of the window; the field's name for a cell without one of its own (the
// pollutant sheets' cells).
std::string FieldCaption(FieldId id);

}  // namespace karbex
