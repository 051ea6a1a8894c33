#include "flow/depot_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "flow/depot_input.h"
#include "worksheet/system_cause.h"

namespace karbex {

namespace {

// Each round adds the fields a replay still got wrong or drops one it could not type; a few
// rounds settle any state reached by forward steps, the bound keeps odd ones from looping.
constexpr int kMaxRounds = 64;

DepotInput InputOf(const Workbench& bench) {
  const Worksheet& ws = bench.Sheet();
  const char separator = ws.DecimalSeparator();
  DepotInput input;
  input.decimalSeparator = separator;
  input.confirmedStages = ConfirmedStages(bench);
  input.details = ws.Details();
  // The inputs that differ from a started window's first; results typed over are found by the
  // replays below.
  ReplayMessenger quiet;
  Workbench started(quiet, separator);
  started.Activate([] { return true; });
  const Worksheet& fresh = started.Sheet();
  for (FieldId id = 0; id < field::kCount; ++id) {
    const CellKind kind = fresh.At(id).kind;
    if ((kind == CellKind::Input || kind == CellKind::Choice) && ws.Text(id) != fresh.Text(id))
      input.texts[id] = ws.Text(id);
  }
  std::vector<bool> dropped(field::kCount, false);
  for (int round = 0; round < kMaxRounds; ++round) {
    ReplayMessenger messenger;
    Workbench replay(messenger, separator);
    const ReplayResult result = ReplayDepot(replay, input);
    if (result.status == RunStatus::InputFault) {
      // A text the flow itself put into a cell it then locked: the replay puts it there too.
      input.texts[result.faultField].reset();
      dropped[result.faultField] = true;
      continue;
    }
    bool added = false;
    for (FieldId id = 0; id < field::kCount; ++id) {
      if (!IsTypableField(id) || dropped[id] || replay.Sheet().Text(id) == ws.Text(id)) continue;
      if (input.texts[id] == ws.Text(id)) continue;
      input.texts[id] = ws.Text(id);
      added = true;
    }
    if (!added) break;
  }
  return input;
}

[[noreturn]] void SaveFailed(const std::string& path, const std::string& problem) {
  throw DepotFileError("Не удалось сохранить файл «" + path + "»: " + problem);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string DepotJson(const Workbench& bench) {
  const DepotInput input = InputOf(bench);
  std::string out = "{\n";
  auto member = [&](std::string_view key, const std::string& valueJson) {
    if (out.size() > 2) out += ",\n";
    out += "  ";
    out += JsonQuoted(key);
    out += ": ";
    out += valueJson;
  };
  member("Format", JsonQuoted(kDepotFormat));
  member("Version", std::to_string(kDepotVersion));
  member("DecimalSeparator", JsonQuoted(std::string(1, *input.decimalSeparator)));
  member("Stage", JsonQuoted(StageKey(input.confirmedStages)));
  for (Detail d : kAllDetails) {
    if (!input.details.Text(d).empty()) member(DetailKey(d), JsonQuoted(input.details.Text(d)));
  }
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (input.texts[id]) member(FieldName(id), JsonQuoted(*input.texts[id]));
  }
  out += "\n}\n";
  return out;
}

void SaveDepotFile(const Workbench& bench, const std::string& path) {
  namespace fs = std::filesystem;
  const std::string text = DepotJson(bench);
  std::error_code ec;
  fs::path target(path);
  // A link is kept: the file it points to is the one replaced.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (fs::is_directory(target, ec)) SaveFailed(path, "является папкой");
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) SaveFailed(path, SystemCause(errno, FileAccess::Write));
  // The new file keeps the permissions of the one it replaces.
  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const int error = written ? errno : writeError;
    ::unlink(temporary.c_str());
    SaveFailed(path, SystemCause(error, FileAccess::Write));
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    SaveFailed(path, SystemCause(error, FileAccess::Write));
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

DepotReplay OpenDepotFile(const std::string& path, char decimalSeparator) {
  const std::string lead = "Не удалось открыть файл «" + path + "»: ";
  DepotInput input;
  try {
    input = ParseDepotInput(ReadDepotText(path));
  } catch (const DepotInputError& e) {
    throw DepotFileError(lead + e.what());
  }
  DepotReplay out;
  out.messenger = std::make_unique<ReplayMessenger>();
  out.bench = std::make_unique<Workbench>(*out.messenger, decimalSeparator);
  const ReplayResult result = ReplayDepot(*out.bench, input);
  if (result.status == RunStatus::InputFault) throw DepotFileError(lead + result.fault);
  out.status = result.status;
  for (const RecordedMessage& m : out.messenger->Messages()) {
    if (std::find(out.messages.begin(), out.messages.end(), m) == out.messages.end())
      out.messages.push_back(m);
  }
  return out;
}

}  // namespace karbex
