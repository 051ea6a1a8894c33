// The enumerations' captions as Qt strings.
#pragma once

#include <QString>
#include <string_view>

#include "worksheet/enums.h"

namespace karbex::ui {

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Heading lines joined by line breaks; an empty second line is dropped.
template <typename E>
QString HeadingText(E value) {
  const auto lines = karbex::HeadingLines(value);
  return lines[1].empty() ? Q(lines[0]) : Q(lines[0]) + '\n' + Q(lines[1]);
}

}  // namespace karbex::ui
