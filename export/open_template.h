// Opening a new document from the chosen template in a word processor of our own.
#pragma once

#include <string_view>

#include "base/messenger.h"
#include "export/word_session.h"
#include "worksheet/worksheet.h"

namespace karbex {

inline constexpr std::string_view kWordRunningWarning =
    "Обнаружена работающая программа Word. Перед экспортированнием данных нужно закрыть все "
    "работающие Word.";

// A running word processor, the program's or the user's own, gets the warning and nothing else;
// a way to it blocked by something else gets a WordError. Otherwise a new one is started
// with a document from the template of the current choice, maximised and shown. A template the
// processor refuses, failures of StartNew and of the commands throw WordError; a refused
// template starts nothing.
void OpenTemplate(WordProcessor& processor, const Worksheet& worksheet, Messenger& messenger);

}  // namespace karbex
