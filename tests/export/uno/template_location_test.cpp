#include "export/process/template_location.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "export/open_template.h"
#include "export/process/messages.h"
#include "export/uno/libreoffice_processor.h"
#include "tests/support/error_of.h"
#include "tests/support/private_folder.h"
#include "tests/support/recording_messenger.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;

class TemplateLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    own_ = root_ / "home/Karbex";
    installed_ = root_ / "share/karbex/templates";
    fs::create_directories(own_);
    fs::create_directories(installed_);
  }

  static void Touch(const fs::path& file) { std::ofstream(file) << "x"; }
  std::optional<fs::path> Locate(std::string_view path) const {
    return LocateTemplate(path, {own_, installed_});
  }

  karbex::test::PrivateFolder scratch_;
  const fs::path root_ = scratch_.Path();
  fs::path own_;
  fs::path installed_;
};

TEST_F(TemplateLocation, UsersOwnFormComesFirst) {
  Touch(installed_ / "avto1.dot");
  Touch(installed_ / "avto2.dot");
  Touch(own_ / "avto2.dot");
  EXPECT_EQ(Locate("C:\\Karbex\\avto1.dot"), installed_ / "avto1.dot");
  EXPECT_EQ(Locate("C:\\Karbex\\avto2.dot"), own_ / "avto2.dot");
  // The drive and folder are matched in any letter case, as on the original system.
  EXPECT_EQ(Locate("c:\\KARBEX\\avto2.dot"), own_ / "avto2.dot");
  EXPECT_EQ(Locate("C:\\Karbex\\avto3.dot"), std::nullopt);
}

TEST_F(TemplateLocation, NothingOutsideTheFoldersIsReached) {
  Touch(root_ / "secret.dot");
  fs::create_directories(installed_ / "sub");
  Touch(installed_ / "sub/avto1.dot");
  fs::create_directories(installed_ / "avto4.dot");  // a folder, not a file
  for (const char* path : {"C:\\Karbex\\..\\secret.dot", "C:\\Karbex\\../../../secret.dot",
                           "C:\\Karbex\\sub\\avto1.dot", "C:\\Karbex\\sub/avto1.dot",
                           "C:\\Karbex\\..", "C:\\Karbex\\", "C:\\Karbex\\avto4.dot"}) {
    EXPECT_EQ(Locate(path), std::nullopt) << path;
  }
}

TEST_F(TemplateLocation, OtherPathsNameLocalFiles) {
  const auto file = root_ / "my template.ott";
  Touch(file);
  EXPECT_EQ(Locate(file.string()), file);
  EXPECT_EQ(Locate((root_ / "absent.ott").string()), std::nullopt);
  EXPECT_EQ(Locate(root_.string()), std::nullopt);
  EXPECT_EQ(Locate(""), std::nullopt);
}

// A path of one's own naming no file says what it names instead; a pipe is not read (that
// would wait for ever).
TEST_F(TemplateLocation, AGivenPathThatIsNoFileSaysWhatItIs) {
  const auto fifo = root_ / "pipe.dot";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    fs::path path;
    std::string says;
  } kCases[] = {
      {root_, TemplateIsFolderMessage(root_.string())},
      {fifo, TemplateNotOpenedMessage(fifo.string(), "это не обычный файл.")},
      {root_ / "absent.dot", TemplateMissingMessage((root_ / "absent.dot").string(), {})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(test::ErrorOf<WordError>([&] {
                CheckedTemplate(c.path.string(), {own_, installed_});
              }),
              c.says);
  }
}

// "Открыть шаблон" with a template that would be refused: the error box, and no instance
// started (one would be left running to block the next click).
TEST_F(TemplateLocation, ARefusedTemplateStartsNothing) {
  const auto started = root_ / "started";
  LibreOfficeOptions options;
  options.pipeName = "karbex-test-" + std::to_string(getpid()) + "-refused";
  options.headless = true;
  options.soffice = root_ / "soffice";
  { std::ofstream(options.soffice) << "#!/bin/sh\ntouch " << started << "\n"; }
  fs::permissions(options.soffice, fs::perms::owner_all);
  options.templateFolders = {own_, installed_};
  const auto own = own_ / "avto1.dot";
  const struct {
    const char* name;
    std::function<void()> setUp;
    const char* says;
    std::vector<fs::path> names;  // the files tried, not "C:\\Karbex\\…"
    bool runs;
  } kCases[] = {
      {"random bytes",
       [&] { std::ofstream(own) << std::string("\x01\x02\x7f\x00\x13", 5); },
       "это не текстовый документ",
       {own},
       true},
      {"missing", [] {}, "Не найден файл шаблона", {own, installed_ / "avto1.dot"}, true},
      // Root reads anything.
      {"unreadable",
       [&] {
         Touch(own);
         fs::permissions(own, fs::perms::owner_write);
       },
       "нет прав на чтение",
       {own},
       geteuid() != 0},
  };
  for (const auto& c : kCases) {
    if (!c.runs) continue;
    SCOPED_TRACE(c.name);
    fs::remove_all(own);
    c.setUp();
    LibreOfficeProcessor office(options);
    test::RecordingMessenger messenger;
    Worksheet sheet;
    EXPECT_FALSE(RunGuarded(messenger, [&] { OpenTemplate(office, sheet, messenger); }));
    ASSERT_EQ(messenger.shown.size(), 1u);
    EXPECT_EQ(messenger.shown[0].kind, MessageKind::Error);
    EXPECT_NE(messenger.shown[0].text.find(c.says), std::string::npos) << messenger.shown[0].text;
    for (const auto& name : c.names)
      EXPECT_NE(messenger.shown[0].text.find(name.string()), std::string::npos) << name;
    EXPECT_EQ(messenger.shown[0].text.find("C:\\"), std::string::npos);
    EXPECT_EQ(office.StartedProcessId(), 0);
    EXPECT_FALSE(fs::exists(started));
  }
}

// An installation without a screen plug-in starts an instance nobody can see, which then blocks
// every later click with the running-instance warning: the window's "Открыть шаблон" refuses
// before anything starts. A headless instance (the command line's) needs no window.
TEST_F(TemplateLocation, AnInstallationWithoutWindowsIsRefusedForTheWindow) {
  const auto program = root_ / "program";
  fs::create_directories(program);
  const auto started = root_ / "started";
  LibreOfficeOptions options;
  options.pipeName = "karbex-test-" + std::to_string(getpid()) + "-nogui";
  options.soffice = program / "soffice";
  { std::ofstream(options.soffice) << "#!/bin/sh\ntouch " << started << "\n"; }
  fs::permissions(options.soffice, fs::perms::owner_all);
  options.templateFolders = {own_, installed_};
  Touch(installed_ / "avto1.dot");
  const struct {
    const char* name;
    std::vector<const char*> plugins;
    bool headless;
    bool refused;
  } kCases[] = {
      {"no plug-in", {}, false, true},
      {"only the headless one", {"libvclplug_svplo.so"}, false, true},
      {"a screen plug-in", {"libvclplug_svplo.so", "libvclplug_gtk3lo.so"}, false, false},
      {"headless instance", {}, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(program)) {
      if (entry.path().filename() != "soffice") fs::remove(entry.path());
    }
    for (const char* plugin : c.plugins) Touch(program / plugin);
    options.headless = c.headless;
    LibreOfficeProcessor office(options);
    if (!c.refused) {
      EXPECT_NO_THROW(office.CheckCanOpen("C:\\Karbex\\avto1.dot"));
      continue;
    }
    test::RecordingMessenger messenger;
    Worksheet sheet;
    EXPECT_FALSE(RunGuarded(messenger, [&] { OpenTemplate(office, sheet, messenger); }));
    EXPECT_EQ(messenger.shown,
              (std::vector<test::ShownMessage>{{MessageKind::Error, std::string(kNoWindows)}}));
    EXPECT_EQ(office.StartedProcessId(), 0);
    EXPECT_FALSE(fs::exists(started));
  }
}

TEST(DefaultTemplateFolders, HomeFirstThenTheTemplatesBesideTheProgramsFolder) {
  const char* saved = std::getenv("HOME");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("HOME", "/home/someone", 1);
  const auto folders = DefaultTemplateFolders();
  if (saved != nullptr)
    setenv("HOME", previous.c_str(), 1);
  else
    unsetenv("HOME");

  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], fs::path("/home/someone/Karbex"));
  // Found from where the program runs, never a folder compiled in.
  EXPECT_EQ(folders[1], fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
                            "share/karbex/templates");
}

}  // namespace
}  // namespace karbex
