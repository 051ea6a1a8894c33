// LibreOffice killed in the middle of a save: the error, and nothing of the save left beside
// the target (its lock file, temporary files, a report cut short).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "export/template_paths.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

namespace fs = std::filesystem;

TEST(KilledDuringSave, TheSaveFailsAndLeavesNothingBehind) {
  LibreOfficeProcessor office(PrivateOfficeOptions("killed-save"));
  office.StartNew()->FileNew(std::string(TemplatePath(5)));
  const int group = office.StartedProcessId();
  const auto folder = TestFolder() / "killed-save";
  fs::create_directories(folder);

  // The first file the save creates in the folder is the moment to kill.
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 30000) == 1) {
      kill(-group, SIGKILL);
      killed = true;
    }
  });
  EXPECT_THROW(office.SaveActiveDocument(folder / "report.pdf"), WordError);
  killer.join();
  close(watch);
  ASSERT_TRUE(killed);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
  office.ShutDown();
}

}  // namespace
}  // namespace karbex::test
