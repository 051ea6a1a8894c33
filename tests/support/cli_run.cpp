#include "cli_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/private_folder.h"

extern char** environ;

namespace karbex::test {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

std::string FreshPath(const std::string& name) {
  static std::atomic<int> counter{0};
  return TempPath(std::to_string(counter++) + "_" + name);
}

bool IsLocaleVariable(const char* entry) {
  return std::strncmp(entry, "LC_", 3) == 0 || std::strncmp(entry, "LANG=", 5) == 0 ||
         std::strncmp(entry, "LANGUAGE=", 9) == 0;
}

}  // namespace

std::string TempPath(const std::string& name) { return ProcessFolder().Str(name); }

std::string WriteTempFile(const std::string& name, const std::string& content) {
  const std::string path = FreshPath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

CliResult RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return RunCliWithStdout(args, -1, env);
}

CliResult RunCliWithStdout(const std::vector<std::string>& args, int stdoutFd,
                           const std::vector<std::string>& env) {
  const std::string outPath = FreshPath("stdout");
  const std::string errPath = FreshPath("stderr");

  std::vector<std::string> argStore{KARBEX_CLI_PATH};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The default separator comes from the locale: pin it unless the test sets its own.
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& given) {
      return given.substr(0, given.find('=') + 1) == entry.substr(0, entry.find('=') + 1);
    });
    if (!IsLocaleVariable(*e) && !replaced) envStore.push_back(entry);
  }
  if (env.empty()) envStore.emplace_back("LC_ALL=C");
  envStore.insert(envStore.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (stdoutFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error(std::string("cannot start karbex-cli: ") + strerror(rc));

  int status = 0;
  waitpid(pid, &status, 0);
  CliResult result;
  // A crash shows as 128 + signal, like a shell would report it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadAll(outPath);
  result.err = ReadAll(errPath);
  ::unlink(outPath.c_str());
  ::unlink(errPath.c_str());
  return result;
}

}  // namespace karbex::test
