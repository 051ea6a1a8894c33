// Starting LibreOffice, played by small shell scripts that behave as a broken installation would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "export/process/messages.h"
#include "export/uno/libreoffice_processor.h"
#include "tests/support/private_folder.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;

class OfficeStart : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.pipeName = "karbex-start-test-" + std::to_string(getpid());
    options_.headless = true;
    options_.profileFolder = folder_ / "profile";
    options_.startTimeout = std::chrono::milliseconds(600);
  }

  // The script records its arguments, umask and pid, counts its starts, then runs `body`.
  void FakeSoffice(const std::string& body) {
    options_.soffice = folder_ / "soffice";
    std::ofstream(options_.soffice) << "#!/bin/sh\n"
                                    << "cd " << folder_ << "\n"
                                    << "printf '%s\\n' \"$@\" > args\numask > umask\n"
                                    << "echo \"$LC_ALL\" > lc_all\n"
                                    << "echo $$ > pid\necho x >> starts\n"
                                    << body << "\n";
    fs::permissions(options_.soffice, fs::perms::owner_all);
  }
  std::string Read(const char* name) const {
    std::ifstream in(folder_ / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string StartFailure() {
    LibreOfficeProcessor office(options_);
    try {
      office.StartNew();
    } catch (const WordError& e) {
      return e.what();
    }
    return "started";
  }
  bool Alive() const {
    const pid_t pid = std::stoi(Read("pid"));
    return kill(pid, 0) == 0;
  }

  karbex::test::PrivateFolder scratch_;
  const fs::path folder_ = scratch_.Path();
  LibreOfficeOptions options_;
};

TEST_F(OfficeStart, NotInstalled) {
  options_.soffice = folder_ / "no-soffice";
  EXPECT_EQ(StartFailure(), NotInstalledMessage(options_.soffice));
}

TEST_F(OfficeStart, ExitAtStartGivesItsCode) {
  FakeSoffice("exit 3");
  EXPECT_EQ(StartFailure(), ExitedAtStartMessage(3));
  EXPECT_EQ(Read("starts"), "x\n");
}

// A new profile's first start ends with 81 and wants a second one.
TEST_F(OfficeStart, ExitCode81StartsAgain) {
  FakeSoffice("[ \"$(wc -l < starts)\" -ge 2 ] && exit 5\nexit 81");
  EXPECT_EQ(StartFailure(), ExitedAtStartMessage(5));
  EXPECT_EQ(Read("starts"), "x\nx\n");
}

// A file name reaches the instance as a UTF-8 URL: its locale must be able to spell it.
TEST_F(OfficeStart, ArgumentsUmaskAndLocaleOfAnInstanceOfOurOwn) {
  FakeSoffice("exit 4");
  const char* lcAll = std::getenv("LC_ALL");
  const std::string savedLcAll = lcAll != nullptr ? lcAll : "";
  setenv("LC_ALL", "C", 1);
  const mode_t saved = umask(0);
  StartFailure();
  umask(saved);
  if (lcAll != nullptr)
    setenv("LC_ALL", savedLcAll.c_str(), 1);
  else
    unsetenv("LC_ALL");
  std::istringstream args(Read("args"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(args, line);) lines.push_back(line);
  const std::vector<std::string> expected{
      "-env:UserInstallation=file://" + (folder_ / "profile").string(),
      "--headless",
      "--norestore",
      "--nologo",
      "--nodefault",
      "--accept=pipe,name=" + options_.pipeName + ";urp;StarOffice.ComponentContext"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Read("umask"), "0022\n");
  EXPECT_EQ(Read("lc_all"), "C.UTF-8\n");
}

// An instance on a profile of our own that never answers is ended; one on the user's own profile
// may be the one the user works in and is left alone.
TEST_F(OfficeStart, NoAnswerInTimeEndsOnlyAnInstanceOfOurOwn) {
  FakeSoffice("exec sleep 30");
  EXPECT_EQ(StartFailure(), StartTimeoutMessage(options_.startTimeout));
  EXPECT_FALSE(Alive());

  options_.profileFolder.clear();
  EXPECT_EQ(StartFailure(), StartTimeoutMessage(options_.startTimeout));
  EXPECT_TRUE(Alive());
  kill(std::stoi(Read("pid")), SIGKILL);
}

}  // namespace
}  // namespace karbex
