// A depot's inputs as a file holds them: the JSON object of field names and the texts a user
// typed, with the optional keys of a saved depot file ("Format", "Version", "DecimalSeparator",
// "Stage") and the depot's details (worksheet/depot_details.h, each under its DetailKey).
// Shared by the window's "Открыть" and every command of karbex-cli.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/depot_details.h"
#include "worksheet/fields.h"

namespace karbex {

// A fault of the file or of its content. The message is Russian and names the key, the
// position or the cause; it does not name the file (the caller knows it).
class DepotInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kDepotFormat = "karbex-depot";
inline constexpr int kDepotVersion = 1;
// Larger files are refused before they are read whole: a depot file is a few kilobytes.
inline constexpr std::size_t kDepotFileCap = std::size_t{64} << 20;

// The cells a user can type into (inputs, choices and the results one may type over).
bool IsTypableField(FieldId id);
// The cells whose texts are numbers written with the decimal separator.
bool IsDecimalField(FieldId id);
// The cells whose texts are whole counts (the vehicle counts).
bool IsCountField(FieldId id);

struct DepotInput {
  std::vector<std::optional<std::string>> texts =
      std::vector<std::optional<std::string>>(field::kCount);
  // The separator the number texts were typed with; none means the run's own.
  std::optional<char> decimalSeparator;
  // How many stages, from the first, the replay confirms ("Stage"); all four when not given.
  std::size_t confirmedStages = 4;
  // Empty texts for the details the file does not give.
  DepotDetails details;

  const std::optional<std::string>& Given(FieldId id) const { return texts[id]; }
};

// "Stage": the last confirmed stage, or "None".
std::string_view StageKey(std::size_t confirmedStages);

// Throws DepotInputError naming the key, or the position for text that is not valid JSON.
DepotInput ParseDepotInput(std::string_view json);
// The whole file, at most kDepotFileCap bytes; a folder, a missing or unreadable file and a
// larger one throw DepotInputError.
std::string ReadDepotText(const std::string& path);
// Both of the above; the message of a DepotInputError starts with the path.
DepotInput LoadDepotInput(const std::string& path);

// The number texts (of the cells and of the decimal details) rewritten for `to`: the input's
// separator and `to` trade places, so a text that was not a number with the one is not a number
// with the other either.
DepotInput WithDecimalSeparator(const DepotInput& input, char to);

// One ASCII character that cannot be read as part of a number.
bool ValidDecimalSeparator(std::string_view s);

// A text as a JSON string literal, bytes that are not UTF-8 replaced.
std::string JsonQuoted(std::string_view s);

}  // namespace karbex
