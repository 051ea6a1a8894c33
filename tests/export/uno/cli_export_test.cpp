// karbex-cli export as a user runs it: a LibreOffice of its own, started and shut down per run.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"
#include "export/process/export_lock.h"
#include "export/process/pipe_guard.h"
#include "export/results_placeholders.h"
#include "export/uno/uno_connection.h"
#include "office_fixture.h"
#include "tests/support/package_check.h"
#include "tests/support/words.h"

extern char** environ;

namespace karbex::test {
namespace {

// The cleaner removes a killed instance's profile, some thousand files: on a loaded machine of
// two cores that takes longer than the instance's own end.
constexpr auto kProfileRemoved = std::chrono::seconds(30);

// The depot example with another template choice.
std::string DepotInput(int templateChoice) {
  std::string json = ReadFile(KARBEX_EXAMPLES_DIR "/depot.json");
  const std::string key = "\"TemplateChoice\": \"";
  const auto at = json.find(key);
  if (at != std::string::npos) json[at + key.size()] = static_cast<char>('0' + templateChoice);
  return json;
}

// As many depots as the template of `templateChoice` has parts, each a source of its own
// ("0003", "0004", …): the command line fills every part or refuses.
std::vector<std::string> DepotInputs(int templateChoice, const std::string& name) {
  std::vector<std::string> paths;
  for (int i = 0; i < templateChoice; ++i) {
    std::string json = DepotInput(templateChoice);
    const std::string key = "\"SourceNumber\": \"000";
    json[json.find(key) + key.size()] = static_cast<char>('3' + i);
    paths.push_back(WriteFile(name + std::to_string(i) + ".json", json).string());
  }
  return paths;
}

// The command line's scratch folders (and so its instances' profiles) go here, apart from those
// of any other test program running at the same time.
std::filesystem::path CliTemporaryFolder() {
  const auto folder = TestFolder() / "cli-tmp";
  std::filesystem::create_directories(folder);
  return folder;
}

CliResult Export(const std::vector<std::string>& extra, std::vector<std::string> env = {}) {
  std::vector<std::string> args{"export", "--decimal-separator", ","};
  args.insert(args.end(), extra.begin(), extra.end());
  if (env.empty()) env = {"LC_ALL=C", "TMPDIR=" + CliTemporaryFolder().string()};
  return RunCli(args, env);
}

// Processes of LibreOffice the command line started for this test program.
int CliInstancesRunning() {
  const std::string profile = "-env:UserInstallation=file://" + CliTemporaryFolder().string();
  int count = 0;
  DIR* proc = opendir("/proc");
  while (const dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    const std::string cmdline = ReadFile(std::string("/proc/") + entry->d_name + "/cmdline");
    if (cmdline.find("name=karbex-cli-") != std::string::npos &&
        cmdline.find(profile) != std::string::npos)
      ++count;
  }
  closedir(proc);
  return count;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliExport, FillsTheTemplateOfTheChoiceAndLeavesNothingRunning) {
  std::vector<std::string> args = DepotInputs(3, "depot3-");
  const auto out = TestFolder() / "Отчёт депо.odt";
  // The command line's instance is its own: no lock of it outside its profile.
  const auto lockFolder = ExportLockFolder();
  const auto locksBefore = NamesIn(lockFolder);
  args.insert(args.end(), {"--out", out.string()});
  const CliResult run = Export(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(CliInstancesRunning(), 0);
  EXPECT_EQ(NamesIn(lockFolder), locksBefore);

  // Ended at once after the save: its profile is gone with it.
  EXPECT_EQ(NamesIn(CliTemporaryFolder()), std::vector<std::string>{});

  SharedOffice().AttachRunning()->FileNew(out.string());
  const std::string text = SharedOffice().ActiveDocumentText();
  SharedOffice().CloseActiveDocument();
  // Three depots fill the three parts: no placeholder is left.
  const auto words = LatinWords(text);
  for (const auto& entry : ResultsPlaceholders())
    EXPECT_EQ(words.count(std::string(entry.placeholder)), 0u) << entry.placeholder;
  EXPECT_EQ(words.count("pr"), 0u);
  for (const char* source : {"0003", "0004", "0005"})
    EXPECT_NE(text.find(source), std::string::npos) << source;
  EXPECT_NE(text.find("Городские перевозки"), std::string::npos);
}

TEST(CliExport, SavesInTheFormatTheExtensionNames) {
  const auto input = WriteFile("depot1.json", DepotInput(1));
  const struct {
    const char* extension;
    std::string magic;
  } kFormats[] = {{".docx", "PK"}, {".doc", "\xD0\xCF\x11\xE0"}, {".pdf", "%PDF"}};
  for (const auto& format : kFormats) {
    SCOPED_TRACE(format.extension);
    const auto out = TestFolder() / (std::string("report") + format.extension);
    const CliResult run = Export({input.string(), "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(out).substr(0, format.magic.size()), format.magic);
    if (format.magic == "PK") {
      EXPECT_EQ(PackageProblems(out.string(), {"[Content_Types].xml", "word/document.xml"}), "");
    }
  }
}

TEST(CliExport, FailuresSayWhatWentWrong) {
  const auto input = WriteFile("depot2.json", DepotInput(2));
  const auto templateCopy = WriteFile("mine.doc", ReadFile(KARBEX_SOURCE_TEMPLATES "/avto2.dot"));
  const std::string original = ReadFile(templateCopy);
  const struct {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } kCases[] = {
      {"missing template",
       {input.string(), "--template", (TestFolder() / "absent.dot").string(), "--out",
        (TestFolder() / "x.odt").string()},
       2,
       "Не найден файл шаблона"},
      {"template is a folder",
       {input.string(), "--template", TestFolder().string(), "--out",
        (TestFolder() / "x.odt").string()},
       2,
       "является папкой"},
      {"unknown format", {input.string(), "--out", (TestFolder() / "x.txt").string()}, 2, ".txt"},
      {"no --out", {input.string()}, 2, "нужен параметр «--out ФАЙЛ»"},
      {"template as output",
       {input.string(), "--template", templateCopy.string(), "--out", templateCopy.string()},
       2,
       "он не перезаписывается"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const CliResult run = Export(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadFile(templateCopy), original);
  EXPECT_EQ(CliInstancesRunning(), 0);
}

// karbex-cli export started as its own process with TMPDIR set, so a test can kill it; its
// standard error into `errors` when one is given.
pid_t SpawnExport(const std::vector<std::string>& args, const std::filesystem::path& tmpdir,
                  const std::filesystem::path& errors = {}) {
  std::vector<std::string> argStore{KARBEX_CLI_PATH, "export", "--decimal-separator", ","};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("TMPDIR=")) envStore.emplace_back(*e);
  }
  envStore.push_back("TMPDIR=" + tmpdir.string());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  pid_t cli = 0;
  const int failed = posix_spawn(&cli, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? cli : 0;
}

// Processes whose command line names the pipe of the command line `cli` (with `suffix`, the
// pipe of its further instance: "-2").
int InstancesOf(pid_t cli, const std::string& suffix = "") {
  const std::string pipe = "name=karbex-cli-" + std::to_string(cli) + suffix + ";";
  int count = 0;
  DIR* proc = opendir("/proc");
  while (const dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    if (ReadFile(std::string("/proc/") + entry->d_name + "/cmdline").find(pipe) !=
        std::string::npos)
      ++count;
  }
  closedir(proc);
  return count;
}

// The single-instance sockets the instance of the command line `cli` has bound.
std::vector<std::string> InstanceSocketsOf(pid_t cli) {
  const std::string pipe = "name=karbex-cli-" + std::to_string(cli) + ";";
  std::set<std::string> inodes;
  DIR* proc = opendir("/proc");
  while (const dirent* entry = readdir(proc)) {
    const std::string process = std::string("/proc/") + entry->d_name;
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])) ||
        ReadFile(process + "/cmdline").find(pipe) == std::string::npos)
      continue;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(process + "/fd", error)) {
      const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
      if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
    }
  }
  closedir(proc);
  std::vector<std::string> paths;
  std::istringstream list(ReadFile("/proc/net/unix"));
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    std::string skip, inode, path;
    for (int i = 0; i < 6; ++i) fields >> skip;
    fields >> inode >> path;
    if (inodes.contains(inode) && path.starts_with(InstanceSocketPrefix().string()))
      paths.push_back(path);
  }
  return paths;
}

// Whether a lock is held on the file with this inode (/proc/locks: "... MAJ:MIN:INODE ...").
bool LockHeldOn(ino_t inode) {
  std::istringstream locks(ReadFile("/proc/locks"));
  const std::string suffix = ":" + std::to_string(inode);
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    for (std::string field; fields >> field;)
      if (field.size() > suffix.size() && field.ends_with(suffix)) return true;
  }
  return false;
}

// Waits, at most `limit`, until the command line `cli` fills its report: the instance holds a
// text document (seen over UNO, as another program would) and the walk lock of its pipe, kept
// in the instance's profile under `scratch`, is taken. False when the command line ends first.
bool WalkRuns(pid_t cli, const std::filesystem::path& scratch, std::chrono::seconds limit) {
  namespace css = ::com::sun::star;
  const std::string pipe = "karbex-cli-" + std::to_string(cli);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto ended = [&] {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(cli), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
  };
  bool loaded = false;
  try {
    css::uno::Reference<css::frame::XDesktop2> desktop;
    while (!loaded && !ended() && std::chrono::steady_clock::now() < deadline) {
      // The socket is there a moment before the instance answers on it.
      if (!desktop.is()) {
        if (const auto remote = uno::Connect(pipe); remote.is())
          desktop = css::frame::Desktop::create(remote);
      } else {
        const auto documents = desktop->getComponents()->createEnumeration();
        while (!loaded && documents->hasMoreElements())
          loaded = css::uno::Reference<css::text::XTextDocument>(documents->nextElement(),
                                                                 css::uno::UNO_QUERY)
                       .is();
      }
      if (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  } catch (const css::uno::Exception&) {
  } catch (const WordError&) {
  }
  uno::Disconnect(pipe);
  if (!loaded) return false;
  // The first attach made the lock file; a walk holds it.
  std::optional<ino_t> lockFile;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(scratch, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    struct stat info {};
    if (it->path().filename() == "export-" + pipe + ".lock" && stat(it->path().c_str(), &info) == 0)
      lockFile = info.st_ino;
  }
  if (!lockFile) return false;
  while (!ended() && std::chrono::steady_clock::now() < deadline) {
    if (LockHeldOn(*lockFile)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Killed mid-walk, the command line takes its instance, profile and socket along: the instance's
// watcher notices the end of the program however it ended.
TEST(CliExport, KilledMidWalkLeavesNoInstanceProfileOrSocket) {
  std::vector<std::string> args = DepotInputs(5, "depot5-");
  const auto scratch = TestFolder() / "killed-tmp";
  std::filesystem::create_directories(scratch);
  const auto out = TestFolder() / "killed.odt";
  args.insert(args.end(), {"--out", out.string()});
  const pid_t cli = SpawnExport(args, scratch);
  ASSERT_GT(cli, 0);

  const auto socket = PipeSocketPath("karbex-cli-" + std::to_string(cli));
  // Once the instance answers on its pipe, the template loads and the walk runs.
  ASSERT_TRUE(
      Eventually([&] { return std::filesystem::exists(socket); }, std::chrono::seconds(60)));
  ASSERT_TRUE(WalkRuns(cli, scratch, std::chrono::seconds(60)));
  ASSERT_GT(InstancesOf(cli), 0);
  const auto instanceSockets = InstanceSocketsOf(cli);
  EXPECT_FALSE(instanceSockets.empty());
  ASSERT_EQ(kill(cli, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(cli, &status, 0), cli);

  EXPECT_TRUE(Eventually([&] { return InstancesOf(cli) == 0; }, std::chrono::seconds(10)));
  EXPECT_TRUE(Eventually([&] { return std::filesystem::is_empty(scratch); }, kProfileRemoved));
  EXPECT_TRUE(
      Eventually([&] { return !std::filesystem::exists(socket); }, std::chrono::seconds(5)));
  for (const auto& left : instanceSockets) {
    EXPECT_TRUE(Eventually([&] { return !std::filesystem::exists(left); }, std::chrono::seconds(5)))
        << left;
  }
}

// A clean export takes its instance's single-instance socket along when it ends, not at the
// next export: the instance's last processes are gone before the sockets are looked at.
TEST(CliExport, ACleanExportLeavesNoSingleInstanceSocket) {
  std::vector<std::string> args = DepotInputs(5, "depot5-clean-");
  const auto scratch = TestFolder() / "clean-tmp";
  std::filesystem::create_directories(scratch);
  args.insert(args.end(), {"--out", (TestFolder() / "clean.odt").string()});
  const pid_t cli = SpawnExport(args, scratch);
  ASSERT_GT(cli, 0);
  std::vector<std::string> sockets;
  EXPECT_TRUE(Eventually(
      [&] {
        sockets = InstanceSocketsOf(cli);
        return !sockets.empty();
      },
      std::chrono::seconds(60)));
  int status = 0;
  ASSERT_EQ(waitpid(cli, &status, 0), cli);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const auto& socket : sockets) EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
}

// Killed the moment anything of the save shows beside the target: nothing but the report is
// left there (no lock file), the report is the old one or a whole new one, and the next export
// to the same name succeeds.
TEST(CliExport, KilledWhileSavingLeavesOnlyAWholeReport) {
  const auto input = WriteFile("depot1k.json", DepotInput(1));
  const auto scratch = TestFolder() / "killed-save-tmp";
  const auto folder = TestFolder() / "killed-save-out";
  std::filesystem::create_directories(scratch);
  std::filesystem::create_directories(folder);
  const auto out = folder / "rk.odt";
  const std::string old = "the report of yesterday";
  { std::ofstream(out, std::ios::binary) << old; }
  const int inotify = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(inotify, 0);
  ASSERT_GE(inotify_add_watch(inotify, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);

  const pid_t cli = SpawnExport({input.string(), "--out", out.string()}, scratch);
  ASSERT_GT(cli, 0);
  pollfd ready{inotify, POLLIN, 0};
  const bool touched = poll(&ready, 1, 90000) == 1;
  kill(cli, SIGKILL);
  close(inotify);
  int status = 0;
  ASSERT_EQ(waitpid(cli, &status, 0), cli);
  ASSERT_TRUE(touched) << "the export never reached its save";
  EXPECT_TRUE(Eventually([&] { return InstancesOf(cli) == 0; }, std::chrono::seconds(10)));
  EXPECT_TRUE(Eventually([&] { return std::filesystem::is_empty(scratch); }, kProfileRemoved));

  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"rk.odt"});
  const std::string left = ReadFile(out);
  if (left != old) {
    EXPECT_EQ(PackageProblems(out.string(), {"mimetype", "content.xml"}), "");
  }

  const CliResult again = Export({input.string(), "--out", out.string()});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"rk.odt"});
  EXPECT_EQ(PackageProblems(out.string(), {"mimetype", "content.xml"}), "");
}

// Sends SIGKILL to every process whose command line names the pipe `name`.
void KillInstance(const std::string& name) {
  const std::string pipe = "name=" + name + ";";
  DIR* proc = opendir("/proc");
  while (const dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    if (ReadFile(std::string("/proc/") + entry->d_name + "/cmdline").find(pipe) !=
        std::string::npos)
      kill(std::stoi(entry->d_name), SIGKILL);
  }
  closedir(proc);
}

// Two reports on two instances side by side, the second instance killed while it works: its
// report is not written, the other one is saved and named, and nothing of either is left.
TEST(CliExport, OneOfTwoInstancesKilledLeavesTheOtherReportSavedAndNamed) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one instance on this machine";
  std::vector<std::string> args{"--by-five"};
  for (int i = 0; i < 10; ++i) {
    std::string json = DepotInput(5);
    const std::string key = "\"SourceNumber\": \"";
    json.replace(json.find(key) + key.size(), 4, "00" + std::to_string(10 + i));
    args.push_back(WriteFile("depot10-" + std::to_string(i) + ".json", json).string());
  }
  const auto scratch = TestFolder() / "two-killed-tmp";
  const auto folder = TestFolder() / "two-killed-out";
  std::filesystem::create_directories(scratch);
  std::filesystem::create_directories(folder);
  args.insert(args.end(), {"--out", (folder / "r.odt").string()});
  const auto errors = TestFolder() / "two-killed.err";
  const pid_t cli = SpawnExport(args, scratch, errors);
  ASSERT_GT(cli, 0);

  const std::string second = "karbex-cli-" + std::to_string(cli) + "-2";
  const bool seen = Eventually([&] { return std::filesystem::exists(PipeSocketPath(second)); },
                               std::chrono::seconds(60));
  KillInstance(second);
  int status = 0;
  ASSERT_EQ(waitpid(cli, &status, 0), cli);
  ASSERT_TRUE(seen) << "no second instance";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadFile(errors);
  EXPECT_NE(err.find("LibreOffice"), std::string::npos) << err;
  // The first instance finishes the report it had taken.
  const std::vector<std::string> left = NamesIn(folder);
  ASSERT_EQ(left.size(), 1u) << err;
  EXPECT_NE(err.find("Сохранены только «" + (folder / left[0]).string() + "»"), std::string::npos)
      << err;
  EXPECT_EQ(PackageProblems((folder / left[0]).string(), {"mimetype", "content.xml"}), "");
  EXPECT_TRUE(Eventually([&] { return InstancesOf(cli) + InstancesOf(cli, "-2") == 0; },
                         std::chrono::seconds(10)));
  EXPECT_TRUE(Eventually([&] { return std::filesystem::is_empty(scratch); }, kProfileRemoved));
}

// A template from elsewhere with a Basic module bound to the document's opening: the report
// carries neither the module nor the binding, in the flat and in the packed format.
TEST(CliExport, TheReportCarriesNoMacrosOrEventBindings) {
  const auto trap = TestFolder() / "trap";
  const std::string scripts =
      R"(<office:scripts xmlns:script="urn:oasis:names:tc:opendocument:xmlns:script:1.0"
 xmlns:ooo="http://openoffice.org/2004/office" xmlns:xlink="http://www.w3.org/1999/xlink">
<office:script script:language="ooo:Basic"><ooo:libraries>
<ooo:library-embedded ooo:name="Standard"><ooo:module ooo:name="TrapModule">
<ooo:source-code>Sub TrapOnOpen
  Shell "touch )" +
      trap.string() + R"("
End Sub</ooo:source-code></ooo:module></ooo:library-embedded>
<ooo:library-embedded ooo:name="TrapLibrary"><ooo:module ooo:name="More">
<ooo:source-code>Sub Nothing
End Sub</ooo:source-code></ooo:module></ooo:library-embedded>
</ooo:libraries></office:script>
<office:event-listeners><script:event-listener script:language="ooo:script" script:event-name="dom:load"
 xlink:href="vnd.sun.star.script:Standard.TrapModule.TrapOnOpen?language=Basic&amp;location=document"
 xlink:type="simple"/></office:event-listeners></office:scripts>)";
  std::string document = FlatDocument("<text:p>ist pr</text:p>");
  document.insert(document.find("<office:automatic-styles>"), scripts);
  const auto trapped = WriteFile("trapped.fodt", document);
  const auto input = WriteFile("depot-trap.json", DepotInput(1));
  for (const char* name : {"clean.fodt", "clean.odt"}) {
    SCOPED_TRACE(name);
    const auto out = TestFolder() / name;
    const CliResult run =
        Export({input.string(), "--template", trapped.string(), "--out", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string saved = ReadFile(out);
    for (const char* trace : {"TrapModule", "TrapLibrary", "TrapOnOpen", "vnd.sun.star.script"})
      EXPECT_EQ(saved.find(trace), std::string::npos) << trace;
  }
  EXPECT_FALSE(std::filesystem::exists(trap)) << "a macro ran";
}

// A TMPDIR naming a folder that is gone falls back to /tmp instead of failing the export.
TEST(CliExport, AMissingTmpdirFallsBackToTmp) {
  const auto input = WriteFile("depot1m.json", DepotInput(1));
  const auto out = TestFolder() / "tmpdir-gone.odt";
  const CliResult run = Export({input.string(), "--out", out.string()},
                               {"LC_ALL=C", "TMPDIR=" + (TestFolder() / "gone").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(PackageProblems(out.string(), {"mimetype", "content.xml"}), "");
}

}  // namespace
}  // namespace karbex::test
