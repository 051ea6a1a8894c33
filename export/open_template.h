// Opening a new document from the chosen template in the word processor the exports reach.
#pragma once

#include <string_view>

#include "base/messenger.h"
#include "export/word_session.h"
#include "worksheet/worksheet.h"

namespace karbex {

inline constexpr std::string_view kWordRunningWarning =
    "Обнаружена работающая программа Word. Перед экспортированнием данных нужно закрыть все "
    "работающие Word.";

// The instance the exports reach (AttachRunning) takes a new document from the template of the
// current choice; with none, a new one is started with it. Either way the document is
// maximised and shown. A word processor of the user's that no export reaches gets the warning
// and nothing else; a way to it blocked by something else gets a WordError. A template the
// processor refuses, failures of StartNew and of the commands throw WordError; a refused
// template starts nothing.
void OpenTemplate(WordProcessor& processor, const Worksheet& worksheet, Messenger& messenger);

}  // namespace karbex
