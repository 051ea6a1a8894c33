// LibreOffice killed in the middle of a save: the error, nothing of the save left beside the
// target (its lock file, temporary files, a report cut short), and the report that was there
// before stays as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <limits.h>

#include <atomic>
#include <string>
#include <thread>

#include "export/template_paths.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

namespace fs = std::filesystem;

struct Created {
  int watch = -1;  // -1: nothing within the time
  std::string name;
};

Created NextCreated(int inotify, int timeoutMs) {
  pollfd ready{inotify, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) != 1) return {};
  alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
  if (read(inotify, buffer, sizeof buffer) < static_cast<ssize_t>(sizeof(inotify_event))) return {};
  const auto* event = reinterpret_cast<const inotify_event*>(buffer);
  return {event->wd, event->len > 0 ? std::string(event->name) : std::string()};
}

TEST(KilledDuringSave, TheSaveFailsAndLeavesNothingBehind) {
  const auto options = PrivateOfficeOptions("killed-save");
  LibreOfficeProcessor office(options);
  office.StartNew()->FileNew(std::string(TemplatePath(5)));
  const int group = office.StartedProcessId();
  const auto folder = TestFolder() / "killed-save";
  fs::create_directories(folder);
  const auto report = WriteFile("killed-save/report.pdf", "the report of yesterday");

  // The first file the save creates is the moment to kill, wherever the instance writes it:
  // beside the target, or in a folder the save makes in the instance's profile.
  const int inotify = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(inotify, 0);
  const int beside = inotify_add_watch(inotify, folder.c_str(), IN_CREATE);
  const int profile = inotify_add_watch(inotify, options.profileFolder.c_str(), IN_CREATE);
  ASSERT_GE(beside, 0);
  ASSERT_GE(profile, 0);
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    for (auto created = NextCreated(inotify, 30000); created.watch >= 0;
         created = NextCreated(inotify, 30000)) {
      if (created.watch == profile) {
        if (!created.name.starts_with("karbex-save-")) continue;
        const auto staging = options.profileFolder / created.name;
        inotify_add_watch(inotify, staging.c_str(), IN_CREATE);
        if (fs::is_empty(staging)) continue;  // else the file came before the watch
      }
      kill(-group, SIGKILL);
      killed = true;
      return;
    }
  });
  EXPECT_THROW(office.SaveActiveDocument(report), WordError);
  killer.join();
  close(inotify);
  ASSERT_TRUE(killed);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"report.pdf"});
  EXPECT_EQ(ReadFile(report), "the report of yesterday");
  office.ShutDown();
}

}  // namespace
}  // namespace karbex::test
