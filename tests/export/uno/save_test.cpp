// A failed save says which file and why in words, and leaves nothing of LibreOffice's beside it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "export/process/messages.h"
#include "export/template_paths.h"
#include "office_fixture.h"
#include "tests/support/package_check.h"

namespace karbex::test {
namespace {

namespace fs = std::filesystem;

// A small file system of its own, for what only a real one can show; false when this user may
// not mount.
bool MountScratch(const fs::path& at, unsigned long flags) {
  fs::create_directories(at);
  return mount("tmpfs", at.c_str(), "tmpfs", flags, "size=64k") == 0;
}

void FillUp(const fs::path& folder) {
  std::ofstream out(folder / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (out.write(block.data(), block.size())) {
  }
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
       it.increment(error))
    names.push_back(it->path().filename().string());
  return names;
}

TEST(FailedSave, NamesTheFileAndTheCauseAndLeavesNothingBehind) {
  const auto root = TestFolder() / "saves";
  fs::create_directories(root / "a folder.odt");
  fs::create_directories(root / "locked");
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const bool mounted = MountScratch(root / "full", 0) && MountScratch(root / "ro", MS_RDONLY);
  if (mounted) FillUp(root / "full");
  const struct {
    const char* name;
    fs::path file;
    const char* cause;
    bool runs;
  } kCases[] = {
      {"missing folder", root / "absent" / "r.odt", "нет папки", true},
      {"a folder at its place", root / "a folder.odt", "это папка", true},
      {"name too long", root / (std::string(300, 'n') + ".odt"), "слишком длинное имя", true},
      // Root writes anywhere.
      {"no permission", root / "locked" / "r.odt", "нет прав на запись", geteuid() != 0},
      {"read-only disk", root / "ro" / "r.odt", "диск доступен только для чтения", mounted},
      {"disk full", root / "full" / "r.pdf", "нет места на диске", mounted},
  };
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(5)));
  for (const auto& c : kCases) {
    if (!c.runs) continue;
    SCOPED_TRACE(c.name);
    const std::string message =
        ErrorOf<WordError>([&] { SharedOffice().SaveActiveDocument(c.file); });
    EXPECT_TRUE(message.starts_with(SaveFailedMessage(c.file, c.cause)
                                        .substr(0, SaveFailedMessage(c.file, c.cause).size() - 1)))
        << message;
  }
  if (mounted) {
    EXPECT_EQ(NamesIn(root / "full"), std::vector<std::string>{"filler"});
    umount2((root / "full").c_str(), MNT_DETACH);
    umount2((root / "ro").c_str(), MNT_DETACH);
  }
  SharedOffice().CloseActiveDocument();
}

// A target on another file system than the instance's folder gets a copy, moved into place
// whole: nothing else beside it, and the permissions of the report it replaces kept.
TEST(Save, ReachesATargetOnAnotherFileSystem) {
  const auto folder = TestFolder() / "other-disk";
  fs::create_directories(folder);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8m") != 0)
    GTEST_SKIP() << "this user may not mount";
  const auto report = folder / "r.odt";
  { std::ofstream(report) << "old"; }
  fs::permissions(report, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  SharedOffice().SaveActiveDocument(report);
  SharedOffice().CloseActiveDocument();
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"r.odt"});
  EXPECT_EQ(PackageProblems(report.string(), {"mimetype", "content.xml"}), "");
  EXPECT_EQ(fs::status(report).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  umount2(folder.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace karbex::test
