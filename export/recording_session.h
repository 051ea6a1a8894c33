// A word processor that only keeps the list of commands sent to it: for the command line's walk
// and, with failures added by the test doubles, for the tests. It holds no document, so every
// search finds its text.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "export/word_session.h"

namespace karbex {

struct WordCommand {
  std::string name;
  std::optional<std::string> argument;

  bool operator==(const WordCommand&) const = default;
};

// "Name", or "Name<TAB>argument" with backslash, tab, newline and return escaped as \\, \t, \n
// and \r.
std::string CommandLine(const WordCommand& command);
void PrintCommands(std::ostream& out, const std::vector<WordCommand>& commands);
std::ostream& operator<<(std::ostream& out, const WordCommand& command);

class RecordingProcessor : public WordProcessor {
 public:
  std::unique_ptr<WordSession> AttachRunning() override;
  std::unique_ptr<WordSession> StartNew() override;

  // Every command accepted so far, from all sessions, in order.
  const std::vector<WordCommand>& Commands() const { return commands_; }
  void ClearCommands() { commands_.clear(); }

 private:
  class Session;

  void Record(WordCommand command);

  std::vector<WordCommand> commands_;
};

}  // namespace karbex
