#include "export/recording_session.h"

namespace karbex {

namespace {

// Keeps one command to one line whatever the texts hold.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string CommandLine(const WordCommand& command) {
  if (!command.argument) return command.name;
  return command.name + '\t' + Escaped(*command.argument);
}

std::ostream& operator<<(std::ostream& out, const WordCommand& command) {
  return out << CommandLine(command);
}

void PrintCommands(std::ostream& out, const std::vector<WordCommand>& commands) {
  for (const WordCommand& command : commands) out << CommandLine(command) << '\n';
}

class RecordingProcessor::Session : public WordSession {
 public:
  explicit Session(RecordingProcessor& owner) : owner_(owner) {}

  void FileNew(const std::string& templatePath) override {
    owner_.Record({"FileNew", templatePath});
  }
  void AppMaximize() override { owner_.Record({"AppMaximize", std::nullopt}); }
  void AppShow() override { owner_.Record({"AppShow", std::nullopt}); }
  void StartOfDocument() override { owner_.Record({"StartOfDocument", std::nullopt}); }
  void EditFind(const std::string& text) override { owner_.Record({"EditFind", text}); }
  void Insert(const std::string& text) override { owner_.Record({"Insert", text}); }
  bool Contains(const std::string&) override { return true; }

  void BeginWalk(std::size_t) override {}
  void EndWalk() override {}

 private:
  RecordingProcessor& owner_;
};

std::unique_ptr<WordSession> RecordingProcessor::AttachRunning() {
  return std::make_unique<Session>(*this);
}

std::unique_ptr<WordSession> RecordingProcessor::StartNew() {
  return std::make_unique<Session>(*this);
}

void RecordingProcessor::Record(WordCommand command) { commands_.push_back(std::move(command)); }

}  // namespace karbex
