#include "office_fixture.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "export/uno/uno_connection.h"
#include "tests/support/private_folder.h"

namespace karbex::test {

namespace {

std::unique_ptr<LibreOfficeProcessor>& Office() {
  static std::unique_ptr<LibreOfficeProcessor> office;
  return office;
}

class OfficeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // As the programs do: a pipe whose peer went away costs an error, not the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // Locks and runtime files of this program apart from any other test program's.
    const auto runtime = TestFolder() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    Office() = std::make_unique<LibreOfficeProcessor>(PrivateOfficeOptions("shared"));
    // The first start on a new profile may take a restart; the processor copes with that.
    Office()->StartNew();
  }
  void TearDown() override {
    if (Office()) Office()->ShutDown();
    Office().reset();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

bool SameLetters(std::string_view text, std::size_t at, std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
        std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

std::size_t FindFrom(std::string_view text, std::size_t from, std::string_view word) {
  for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
    if (SameLetters(text, at, word)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

LibreOfficeProcessor& SharedOffice() {
  if (!Office()) throw std::logic_error("the shared LibreOffice is not up");
  return *Office();
}

std::filesystem::path TestFolder() { return ProcessFolder().Path(); }

LibreOfficeOptions PrivateOfficeOptions(const std::string& tag) {
  LibreOfficeOptions options;
  options.pipeName = "karbex-test-" + std::to_string(getpid()) + "-" + tag;
  options.headless = true;
  options.profileFolder = TestFolder() / ("profile-" + tag);
  options.startTimeout = std::chrono::seconds(90);
  options.templateFolders = {KARBEX_SOURCE_TEMPLATES};
  return options;
}

std::filesystem::path WriteFile(const std::string& name, std::string_view content) {
  const auto path = TestFolder() / name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FlatDocument(std::string_view body, std::string_view header, std::string_view footer) {
  std::string doc =
      R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles><style:page-layout style:name="pm1"><style:page-layout-properties
 fo:page-width="21cm" fo:page-height="29.7cm"/><style:header-style/><style:footer-style/>
</style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">)";
  if (!header.empty()) doc += "<style:header>" + std::string(header) + "</style:header>";
  if (!footer.empty()) doc += "<style:footer>" + std::string(footer) + "</style:footer>";
  doc += "</style:master-page></office:master-styles><office:body><office:text>";
  doc += body;
  doc += "</office:text></office:body></office:document>\n";
  return doc;
}

namespace {

struct ProcessStat {
  int pid = 0;
  std::string name;
  char state = '?';
  int parent = 0;
  int group = 0;
};

std::vector<ProcessStat> Processes() {
  std::vector<ProcessStat> all;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return all;
  while (const dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    const std::string stat = ReadFile(std::string("/proc/") + entry->d_name + "/stat");
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    ProcessStat p;
    p.pid = std::atoi(entry->d_name);
    p.name = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    rest >> p.state >> p.parent >> p.group;
    all.push_back(p);
  }
  closedir(proc);
  return all;
}

}  // namespace

// A killed process shows as a zombie while its other threads still exit and hold its files.
bool StillHoldsFiles(const ProcessStat& p) {
  if (p.state != 'Z') return true;
  std::size_t tasks = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(p.pid) + "/task", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++tasks;
  return tasks > 1;
}

std::vector<int> ProcessGroup(int group) {
  std::vector<int> members;
  for (const auto& p : Processes()) {
    if (p.group == group && StillHoldsFiles(p)) members.push_back(p.pid);
  }
  return members;
}

int SofficeBinOf(int group) {
  for (const auto& p : Processes()) {
    if (p.group == group && p.name == "soffice.bin") return p.pid;
  }
  return 0;
}

std::vector<int> ZombieChildren() {
  std::vector<int> zombies;
  for (const auto& p : Processes()) {
    if (p.parent == getpid() && p.state == 'Z') zombies.push_back(p.pid);
  }
  return zombies;
}

std::optional<std::size_t> UnreadBytesAt(const std::filesystem::path& path) {
  const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return std::nullopt;
  struct {
    nlmsghdr header;
    unix_diag_req request;
  } ask{};
  ask.header.nlmsg_len = sizeof(ask);
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  ask.request.sdiag_family = AF_UNIX;
  ask.request.udiag_states = 1U << TCP_ESTABLISHED;
  ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_RQLEN;
  if (send(fd, &ask, sizeof(ask), 0) != static_cast<ssize_t>(sizeof(ask))) {
    close(fd);
    return std::nullopt;
  }
  const std::string name = path.string();
  std::size_t unread = 0;
  alignas(nlmsghdr) char buffer[32768];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    int left = static_cast<int>(n);
    for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left);
         h = NLMSG_NEXT(h, left)) {
      if (h->nlmsg_type == NLMSG_DONE) {
        close(fd);
        return unread;
      }
      if (h->nlmsg_type == NLMSG_ERROR) {
        close(fd);
        return std::nullopt;
      }
      auto* message = static_cast<unix_diag_msg*>(NLMSG_DATA(h));
      int attributes = static_cast<int>(h->nlmsg_len - NLMSG_LENGTH(sizeof(*message)));
      bool named = false;
      std::size_t queued = 0;
      for (auto* a = reinterpret_cast<rtattr*>(message + 1); RTA_OK(a, attributes);
           a = RTA_NEXT(a, attributes)) {
        if (a->rta_type == UNIX_DIAG_NAME)  // the bound length, perhaps with the final NUL
          named =
              std::string(static_cast<const char*>(RTA_DATA(a)),
                          strnlen(static_cast<const char*>(RTA_DATA(a)), RTA_PAYLOAD(a))) == name;
        else if (a->rta_type == UNIX_DIAG_RQLEN)
          queued = static_cast<const unix_diag_rqlen*>(RTA_DATA(a))->udiag_rqueue;
      }
      if (named) unread += queued;
    }
  }
  close(fd);
  return std::nullopt;
}

::com::sun::star::uno::Reference<::com::sun::star::script::XLibraryContainer> ApplicationBasic(
    LibreOfficeProcessor& office) {
  namespace css = ::com::sun::star;
  const auto remote = uno::Connect(office.Options().pipeName);
  return css::uno::Reference<css::script::XLibraryContainer>(
      remote->getServiceManager()->createInstanceWithContext(
          "com.sun.star.script.ApplicationScriptLibraryContainer", remote),
      css::uno::UNO_QUERY_THROW);
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool StopAllThreads(int pid) {
  if (kill(pid, SIGSTOP) != 0) return false;
  return Eventually(
      [&] {
        std::error_code error;
        for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/task",
                                                    error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
          const std::string stat = ReadFile(it->path() / "stat");
          const auto close = stat.rfind(')');
          if (close == std::string::npos || stat.substr(close + 2, 1) != "T") return false;
        }
        return true;
      },
      std::chrono::seconds(5));
}

class InterruptingProcessor::Session : public WordSession {
 public:
  Session(InterruptingProcessor& owner, std::unique_ptr<WordSession> inner)
      : owner_(owner), inner_(std::move(inner)) {}
  void FileNew(const std::string& path) override {
    Count([&] { inner_->FileNew(path); });
  }
  void AppMaximize() override {
    Count([&] { inner_->AppMaximize(); });
  }
  void AppShow() override {
    Count([&] { inner_->AppShow(); });
  }
  void StartOfDocument() override {
    Count([&] { inner_->StartOfDocument(); });
  }
  void EditFind(const std::string& text) override {
    Count([&] { inner_->EditFind(text); });
  }
  void Insert(const std::string& text) override {
    Count([&] { inner_->Insert(text); });
  }
  bool Contains(const std::string& text) override { return inner_->Contains(text); }
  bool FoundBefore(const std::string& first, const std::string& second) override {
    return inner_->FoundBefore(first, second);
  }
  bool InOneRow(const std::string& a, const std::string& b) override {
    return inner_->InOneRow(a, b);
  }
  std::vector<std::string> CellsAbove(const std::string& text) override {
    return inner_->CellsAbove(text);
  }
  void BeginWalk(std::size_t steps) override { inner_->BeginWalk(steps); }
  void EndWalk() override { inner_->EndWalk(); }

 private:
  template <typename F>
  void Count(F&& command) {
    command();
    if (--owner_.left_ == 0) owner_.action_();
  }
  InterruptingProcessor& owner_;
  std::unique_ptr<WordSession> inner_;
};

std::unique_ptr<WordSession> InterruptingProcessor::AttachRunning() {
  return std::make_unique<Session>(*this, office_.AttachRunning());
}

std::string WalkText(std::string text, const Steps& steps, std::vector<std::string>* missing) {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool afterInsert = false;
  for (const auto& [placeholder, value] : steps) {
    if (const auto at = FindFrom(text, end, placeholder); at != std::string::npos) {
      begin = at;
      end = at + placeholder.size();
      afterInsert = false;
    } else if (missing != nullptr) {
      missing->push_back(placeholder);
    }
    if (afterInsert) begin = end;
    const std::string inserted = value.empty() ? " " : value;
    text.replace(begin, end - begin, inserted);
    end = begin + inserted.size();
    afterInsert = true;
  }
  return text;
}

}  // namespace karbex::test
