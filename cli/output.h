// What the commands print about a run, and the writes that must not fail silently.
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/replace_file.h"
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

// All of `text` to standard output (through TerminalSafe when it is a terminal), or OutputError
// saying why. SIGPIPE is ignored by main, so a closed pipe is an EPIPE here.
void WriteStdout(std::string_view text);

// An output too long to hold in memory (the inventory of thousands of depots), held until it is
// complete: standard output's in an unnamed temporary file, copied out by Deliver; a file's
// written straight into its temporary file beside it (StagedFile), renamed over it by Deliver.
// Until then nothing reaches either; destroyed without a Deliver, no temporary file is left.
// OutputError on failures.
class Spool {
 public:
  // Standard output without `path` or when `path` names it (/dev/stdout), else the file.
  explicit Spool(const std::optional<std::string>& path);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  void Write(std::string_view text);
  void Deliver();

 private:
  void Flush();
  std::string what_;  // in messages: «inventory.csv», "стандартный вывод"
  std::FILE* held_ = nullptr;  // standard output's
  StagedFile staged_;          // a file's
  std::string buffer_;         // not yet in the staged file
};

// Whether `path` names the file standard output writes to (/dev/stdout, /proc/self/fd/1).
bool IsStandardOutput(const std::string& path);

// `text` as it may go to a terminal: control characters (C0 but tab and line feed, DEL, C1) and
// bytes that are not UTF-8 written as \u001B and \xFF, so that no text can drive the terminal.
std::string TerminalSafe(std::string_view text);

// A line on stderr, through TerminalSafe.
void WriteStderr(std::string_view text);

}  // namespace karbex::cli
