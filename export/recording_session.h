// A word processor that only keeps the list of commands sent to it: for the command line's walk
// and for the tests. It can be told to be absent or to reject a command.
#pragma once

#include <cstddef>
#include <functional>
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
  // running: whether AttachRunning finds an instance. StartNew makes one run.
  explicit RecordingProcessor(bool running = true) : running_(running) {}

  std::unique_ptr<WordSession> AttachRunning() override;
  std::unique_ptr<WordSession> StartNew() override;

  // Every command accepted so far, from all sessions, in order.
  const std::vector<WordCommand>& Commands() const { return commands_; }
  void ClearCommands() { commands_.clear(); }

  bool Running() const { return running_; }
  void SetRunning(bool running) { running_ = running; }

  // StartNew throws WordError with this message.
  void FailStart(std::string message) { startFailure_ = std::move(message); }
  // The command that would be number `index` (0-based, counted over Commands()) throws WordError
  // with this message instead of being recorded; later commands are accepted again.
  void FailCommandAt(std::size_t index, std::string message);
  // Called after each accepted command, e.g. to act on the program in the middle of a walk.
  void OnCommand(std::function<void(const WordCommand&)> hook) { hook_ = std::move(hook); }

  int Attaches() const { return attaches_; }
  int Starts() const { return starts_; }
  int OpenSessions() const { return openSessions_; }
  int WalksBegun() const { return walksBegun_; }
  int WalksEnded() const { return walksEnded_; }
  // Whether a walk was ever begun inside another, or ended without one open.
  bool WalkBracketsBroken() const { return bracketsBroken_; }

 private:
  class Session;

  void Record(WordCommand command);

  bool running_;
  std::vector<WordCommand> commands_;
  std::optional<std::string> startFailure_;
  std::optional<std::size_t> failIndex_;
  std::string failMessage_;
  std::function<void(const WordCommand&)> hook_;
  int attaches_ = 0;
  int starts_ = 0;
  int openSessions_ = 0;
  int walksBegun_ = 0;
  int walksEnded_ = 0;
  int walkDepth_ = 0;
  bool bracketsBroken_ = false;
};

}  // namespace karbex
