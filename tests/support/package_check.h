// An office package (.ods, .xlsx, .odt, .docx) checked as an archive: every member reads back
// with its checksum, every XML part is well-formed, an OpenDocument's mimetype comes first
// (check_package.py, run with the build's Python).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace karbex::test {

// Each problem found on a line of its own; empty when the package is sound. `required`: members
// that must be there.
inline std::string PackageProblems(const std::string& file,
                                   const std::vector<std::string>& required = {}) {
  const auto quoted = [](const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  };
  std::string command =
      quoted(KARBEX_PYTHON3) + " -B " + quoted(KARBEX_CHECK_PACKAGE) + " " + quoted(file);
  for (const std::string& member : required) command += " " + quoted(member);
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "check_package.py did not start";
  std::string out;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0 && out.empty()) return "check_package.py failed";
  return out;
}

}  // namespace karbex::test
