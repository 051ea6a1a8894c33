// Runs the built karbex-cli as a separate process and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace karbex::test {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `env` entries of the form NAME=VALUE replace the inherited environment's LC_* and LANG, and
// the inherited variables of the same names (HOME=…).
CliResult RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// The same with the command's stdout on `stdoutFd` (a closed pipe, /dev/full); `out` stays empty.
CliResult RunCliWithStdout(const std::vector<std::string>& args, int stdoutFd,
                           const std::vector<std::string>& env = {});

// The bytes of a file; empty when it cannot be read.
std::string ReadAll(const std::string& path);

// A path named `name` in this test process's private folder (removed when the process ends).
std::string TempPath(const std::string& name);

// Writes `content` byte for byte to a fresh file under the test's temporary folder.
std::string WriteTempFile(const std::string& name, const std::string& content);

}  // namespace karbex::test
