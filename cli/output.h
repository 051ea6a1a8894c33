// What the commands print about a run, and the writes that must not fail silently.
#pragma once

#include <cstdio>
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

// An output too long to hold in memory (the inventory of thousands of depots): written to an
// unnamed temporary file as it comes, then copied whole to standard output or to a file as
// WriteFile puts it there. Until a Deliver nothing reaches either. OutputError on failures.
class Spool {
 public:
  // `what` names the output in messages: «inventory.csv», "стандартный вывод".
  explicit Spool(std::string what);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  void Write(std::string_view text);
  void DeliverToStdout();
  void DeliverToFile(const std::string& path);

 private:
  // Every byte written so far, in pieces, to `to`.
  void CopyTo(int fd, const std::string& what);
  std::string what_;
  std::FILE* file_ = nullptr;
};

// Whether `path` names a device, a pipe or a terminal: written in place, never replaced.
bool IsSpecialFile(const std::string& path);

}  // namespace karbex::cli
