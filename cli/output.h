// What the commands print about a run, and the writes that must not fail silently.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "flow/scenario.h"

namespace karbex::cli {

// {"fields": {...}, "messages": [...], "completed": ...} as UTF-8; bytes that are not UTF-8
// are replaced, so the document always is. Every message is kept.
std::string ResultJson(const Scenario& scenario);

// A completed run: the twelve summary rows (code, name, g/s, t/year), one per line, then the
// messages. A run that did not complete: the messages and "Расчёт не завершён: <why>", no
// table. The same message shown several times in a row is printed once with its count.
std::string ResultTable(const Scenario& scenario);

// The messages one a line, each after `prefix`, a run of equal ones once with its count.
std::string MessageLines(const std::vector<RecordedMessage>& messages, std::string_view prefix);

// A write to stdout or to a file that failed or was cut short (full disk, closed pipe).
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// All of `text` to standard output, or OutputError saying why. SIGPIPE is ignored by main, so
// a closed pipe is an EPIPE here.
void WriteStdout(std::string_view text);

// `text` as the whole file `path`, checked to the close. A file is written beside it and renamed
// over it: one that could not be written whole leaves the old file as it was. A device or a
// pipe is written in place.
void WriteFile(const std::string& path, std::string_view text);

}  // namespace karbex::cli
