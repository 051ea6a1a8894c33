// The words of a document's text, for asking whether a placeholder code is left in it.
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace karbex::test {

// Each run of Latin letters and digits, as often as it stands in the text.
inline std::multiset<std::string> LatinWords(std::string_view text) {
  std::multiset<std::string> words;
  std::string word;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  if (!word.empty()) words.insert(word);
  return words;
}

}  // namespace karbex::test
