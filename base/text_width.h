// Texts measured and broken in characters, not bytes: the names are Cyrillic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karbex {

// The characters of a UTF-8 text.
std::size_t Chars(std::string_view text);

// `text` broken into lines of at most `width` characters, at blanks where it can.
std::vector<std::string> WrappedText(std::string_view text, std::size_t width);

}  // namespace karbex
