#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include <string>
#include <vector>

#include "export/open_template.h"
#include "export/template_paths.h"
#include "office_fixture.h"
#include "tests/support/recording_messenger.h"

extern char** environ;

namespace karbex::test {
namespace {

// "Открыть шаблон" with nothing running: an instance is started, the document made from the
// chosen template, maximised and shown; the second click makes another one in that instance.
TEST(OpenTemplate, StartsAnInstanceThenOpensTheNextDocumentInIt) {
  LibreOfficeProcessor office(PrivateOfficeOptions("open"));
  Worksheet sheet;
  sheet.SetText(field::TemplateChoice, "4");
  RecordingMessenger messenger;
  ASSERT_TRUE(RunGuarded(messenger, [&] { OpenTemplate(office, sheet, messenger); }));
  EXPECT_TRUE(messenger.shown.empty()) << messenger.LastText();
  EXPECT_NE(office.StartedProcessId(), 0);

  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(4)));
  const std::string fromTemplate = SharedOffice().ActiveDocumentText();
  SharedOffice().CloseActiveDocument();
  EXPECT_EQ(office.ActiveDocumentText(), fromTemplate);

  // The second click: a new document in the same instance.
  const int instance = office.StartedProcessId();
  office.AttachRunning()->Insert("Заполнено");
  EXPECT_TRUE(RunGuarded(messenger, [&] { OpenTemplate(office, sheet, messenger); }));
  EXPECT_TRUE(messenger.shown.empty()) << messenger.LastText();
  EXPECT_EQ(office.StartedProcessId(), instance);
  EXPECT_EQ(office.ActiveDocumentText(), fromTemplate);
  office.ShutDown();
}

// A LibreOffice the user started on the default profile takes every start request there, and
// the exports would write into the user's own documents: "Открыть шаблон" only warns.
TEST(OpenTemplate, TheUsersOwnInstanceCountsAsRunning) {
  const auto home = TestFolder() / "home";
  std::filesystem::create_directories(home);
  const auto started = TestFolder() / "started";
  auto options = PrivateOfficeOptions("beside-user");
  options.profileFolder.clear();  // the window's: the user's own profile
  options.soffice = TestFolder() / "soffice-must-not-run";
  { std::ofstream(options.soffice) << "#!/bin/sh\ntouch " << started << "\n"; }
  std::filesystem::permissions(options.soffice, std::filesystem::perms::owner_all);

  std::vector<std::string> argStore{DefaultSofficePath().string(), "--headless", "--nologo",
                                    "--norestore"};
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_CONFIG_HOME="))
      envStore.emplace_back(entry);
  }
  envStore.push_back("HOME=" + home.string());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t user = 0;
  ASSERT_EQ(posix_spawn(&user, argv[0], nullptr, &attributes, argv.data(), envp.data()), 0);
  posix_spawnattr_destroy(&attributes);

  const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfigHome = configHome != nullptr ? configHome : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(Eventually([&] { return SofficeBinOf(user) != 0; }, std::chrono::seconds(30)));
  RecordingMessenger messenger;
  LibreOfficeProcessor window(options);
  Worksheet sheet;
  EXPECT_TRUE(RunGuarded(messenger, [&] { OpenTemplate(window, sheet, messenger); }));
  setenv("HOME", savedHome.c_str(), 1);
  if (configHome != nullptr) setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
  kill(-user, SIGKILL);
  waitpid(user, nullptr, 0);

  EXPECT_EQ(messenger.Texts(), std::vector<std::string>{std::string(kWordRunningWarning)});
  EXPECT_FALSE(std::filesystem::exists(started)) << "a start request went to the user's instance";
  // The user's instance is gone with the test.
  EXPECT_TRUE(Eventually([&] { return ProcessGroup(user).empty(); }, std::chrono::seconds(5)));
}

}  // namespace
}  // namespace karbex::test
