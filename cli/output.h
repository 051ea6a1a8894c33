// What the commands print about a run: the JSON document and the readable summary table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/scenario.h"

namespace karbex::cli {

// {"fields": {...}, "messages": [...], "completed": ...} as UTF-8; bytes that are not UTF-8
// are replaced, so the document always is.
std::string ResultJson(const Scenario& scenario);

// The twelve summary rows (code, name, g/s, t/year), one per line, then the messages.
std::string ResultTable(const Scenario& scenario);

}  // namespace karbex::cli
