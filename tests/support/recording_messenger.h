// A Messenger for tests: keeps every box shown, and can act while a "modal" box is up.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "worksheet/messenger.h"

namespace karbex::test {

class RecordingMessenger : public Messenger {
 public:
  void Show(MessageKind kind, const std::string& text) override {
    shown.emplace_back(kind, text);
    if (onShow) onShow();
  }

  std::vector<std::pair<MessageKind, std::string>> shown;
  std::function<void()> onShow;  // runs while the "modal" box is open
};

}  // namespace karbex::test
