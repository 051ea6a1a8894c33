#include "worksheet/errors.h"

namespace karbex {

std::string WithFullStop(std::string_view message) {
  std::string s(message);
  if (!s.empty() && static_cast<unsigned char>(s.back()) > static_cast<unsigned char>('.')) {
    s.push_back('.');
  }
  return s;
}

}  // namespace karbex
