#include "base/errors.h"

namespace karbex {

std::string WithFullStop(std::string_view message) {
  std::string s(message);
  if (s.empty()) return s;
  // A sentence that already ends ('.', '!', '?', '…') or trails a blank or a line break is left
  // alone; one ending in ")" or a quote gets its stop like any other.
  const bool ended = s.back() == '.' || s.back() == '!' || s.back() == '?' || s.back() == ' ' ||
                     s.back() == '\n' ||
                     (s.size() >= 3 && s.compare(s.size() - 3, 3, "\u2026") == 0);
  if (!ended) s.push_back('.');
  return s;
}

}  // namespace karbex
