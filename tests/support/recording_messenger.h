// Messengers for tests: one that keeps every box shown and can act while a "modal" box is up,
// one whose boxes can never be shown.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/messenger.h"

namespace karbex::test {

struct ShownMessage {
  MessageKind kind;
  std::string text;
  bool operator==(const ShownMessage&) const = default;
};

class RecordingMessenger : public Messenger {
 public:
  void Show(MessageKind kind, const std::string& text) override {
    shown.push_back({kind, text});
    if (onShow) onShow();
    if (answers.empty()) return;
    auto answer = std::move(answers.front());
    answers.pop_front();
    answer();
  }
  // Queues what the user does while the next box is up, before pressing OK.
  void Answer(std::function<void()> answer) { answers.push_back(std::move(answer)); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : shown) texts.push_back(message.text);
    return texts;
  }
  // The text of the last box, "" when none was shown.
  std::string LastText() const { return shown.empty() ? std::string() : shown.back().text; }

  std::vector<ShownMessage> shown;
  std::function<void()> onShow;  // runs while each "modal" box is open
  std::deque<std::function<void()>> answers;
};

// A messenger whose box cannot be shown (no display, a broken dialog).
class ThrowingMessenger : public Messenger {
 public:
  void Show(MessageKind, const std::string&) override { throw std::runtime_error("no box"); }
};

}  // namespace karbex::test
