// The 605 steps of the results export: each placeholder of the templates with the text it gets.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "worksheet/worksheet.h"

namespace karbex {

inline constexpr std::size_t kResultsPlaceholderCount = 605;

enum class SourceKind {
  Field,             // the display text of the field
  TransportCaption,  // the caption of the selected transport kind
};

struct ResultsEntry {
  std::string_view placeholder;
  SourceKind kind;
  FieldId field;
};

// In walk order; the field names of the table are resolved once, at the first call.
std::span<const ResultsEntry> ResultsPlaceholders();

// The text the entry sends, read from the Worksheet as it stands now.
std::string SourceText(const Worksheet& worksheet, const ResultsEntry& entry);

}  // namespace karbex
