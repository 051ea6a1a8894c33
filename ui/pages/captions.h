// The enumerations' captions and the Worksheet's UTF-8 texts as Qt strings.
#pragma once

#include <QString>
#include <string_view>

#include "worksheet/enums.h"

namespace karbex::ui {

inline QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Heading lines joined by line breaks; an empty second line is dropped.
template <typename E>
QString HeadingText(E value) {
  const auto lines = karbex::HeadingLines(value);
  return lines[1].empty() ? ToQt(lines[0]) : ToQt(lines[0]) + '\n' + ToQt(lines[1]);
}

}  // namespace karbex::ui
