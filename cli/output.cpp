#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "cli/args.h"
#include "flow/depot_input.h"
#include "worksheet/summary_rows.h"

namespace karbex::cli {

namespace {

// Width on a terminal: UTF-8 continuation bytes take no column.
std::size_t Columns(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void PadRight(std::string& out, std::string_view s, std::size_t width) {
  out += s;
  out.append(width - std::min(width, Columns(s)), ' ');
}

void PadLeft(std::string& out, std::string_view s, std::size_t width) {
  out.append(width - std::min(width, Columns(s)), ' ');
  out += s;
}

// "2 раза", "5 раз", "12 раз", "22 раза".
std::string TimesText(std::size_t n) {
  const bool few = n % 10 >= 2 && n % 10 <= 4 && !(n % 100 >= 12 && n % 100 <= 14);
  return std::to_string(n) + (few ? " раза" : " раз");
}

// How a message box is named in the text output; --json keeps KindName.
std::string_view KindLabel(MessageKind kind) {
  switch (kind) {
    case MessageKind::Info:
      return "Сообщение";
    case MessageKind::Error:
      return "Ошибка";
    case MessageKind::Warning:
      return "Предупреждение";
  }
  return "Сообщение";
}

// The first `end` messages, a run of equal ones as one line with its count.
void AppendMessages(std::string& out, const std::vector<RecordedMessage>& messages, std::size_t end,
                    std::string_view prefix = {}) {
  for (std::size_t i = 0; i < end;) {
    std::size_t j = i + 1;
    while (j < end && messages[j] == messages[i]) ++j;
    out += prefix;
    out += KindLabel(messages[i].kind);
    out += ": ";
    out += messages[i].text;
    if (j - i > 1) out += " (" + TimesText(j - i) + ")";
    out += '\n';
    i = j;
  }
}

// The cause of a failed write or create, as a user of this program reads it.
std::string Cause(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "нет места на диске";
    case EPIPE:
      return "читающая сторона канала закрыта";
    case EFBIG:
      return "файл слишком велик";
    case EACCES:
    case EPERM:
      return "нет прав на запись";
    case EROFS:
      return "диск только для чтения";
    case ENOENT:
    case ENOTDIR:
      return "нет такой папки";
    case EISDIR:
      return "это папка, а не файл";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case EIO:
      return "ошибка ввода-вывода";
    case EBADF:
      return "вывод закрыт";
    default:
      return "системная ошибка № " + std::to_string(error);
  }
}

void WriteAll(int fd, std::string_view text, const std::string& what) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n == 0 ? ENOSPC : errno;
      throw OutputError("не удалось записать " + what + ": " + Cause(error));
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string ResultJson(const Scenario& scenario) {
  // Written member by member: the document is as long as the fields, no lookups by name.
  const Worksheet& ws = scenario.Bench().Sheet();
  std::string out = "{\n  \"fields\": {";
  for (FieldId id = 0; id < field::kCount; ++id) {
    out += id == 0 ? "\n    " : ",\n    ";
    out += JsonQuoted(FieldName(id));
    out += ": ";
    out += JsonQuoted(ws.Text(id));
  }
  out += "\n  },\n  \"messages\": [";
  const auto& messages = scenario.Messages();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    out += i == 0 ? "\n    {\n      \"kind\": " : ",\n    {\n      \"kind\": ";
    out += JsonQuoted(KindName(messages[i].kind));
    out += ",\n      \"text\": ";
    out += JsonQuoted(messages[i].text);
    out += "\n    }";
  }
  out += messages.empty() ? "]" : "\n  ]";
  out += ",\n  \"completed\": ";
  out += scenario.Bench().Box(Stage::Summary).reopenShown ? "true" : "false";
  out += "\n}\n";
  return out;
}

std::string ResultTable(const Scenario& scenario) {
  const Worksheet& ws = scenario.Bench().Sheet();
  const auto& messages = scenario.Messages();
  std::string out;
  if (scenario.Status() != RunStatus::Completed) {
    // The box that stopped the run says why; a saved stage is no box.
    const bool stoppedByBox = scenario.Status() == RunStatus::Stopped && !messages.empty();
    AppendMessages(out, messages, stoppedByBox ? messages.size() - 1 : messages.size());
    out += "Расчёт не завершён: ";
    if (stoppedByBox) {
      out += messages.back().text;
    } else {
      out += "итоги не подтверждены, последний подтверждённый этап в файле — \"" +
             std::string(StageKey(ConfirmedStages(scenario.Bench()))) + "\"";
    }
    out += '\n';
    return out;
  }
  std::size_t nameWidth = Columns("Наименование загрязняющего вещества");
  std::size_t valueWidth = 12;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    nameWidth = std::max(nameWidth, Columns(kSummary[r].name));
    valueWidth = std::max({valueWidth, Columns(ws.Text(field::SummaryGramsPerSecond(r))),
                           Columns(ws.Text(field::SummaryTonnesPerYear(r)))});
  }
  auto row = [&](std::string_view code, std::string_view name, std::string_view gs,
                 std::string_view ty) {
    PadRight(out, code, 6);
    PadRight(out, name, nameWidth);
    out += "  ";
    PadLeft(out, gs, valueWidth);
    out += "  ";
    PadLeft(out, ty, valueWidth);
    out += '\n';
  };
  row("Код", "Наименование загрязняющего вещества", "г/с", "т/год");
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    row(kSummary[r].code, kSummary[r].name, ws.Text(field::SummaryGramsPerSecond(r)),
        ws.Text(field::SummaryTonnesPerYear(r)));
  }
  if (!messages.empty()) out += '\n';
  AppendMessages(out, messages, messages.size());
  return out;
}

std::string MessageLines(const std::vector<RecordedMessage>& messages, std::string_view prefix) {
  std::string out;
  AppendMessages(out, messages, messages.size(), prefix);
  return out;
}

void WriteStdout(std::string_view text) { WriteAll(STDOUT_FILENO, text, "стандартный вывод"); }

namespace {

// A device, a pipe or a terminal is written where it is; nothing can be put in its place.
void WriteInPlace(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw OutputError("не удалось создать " + Quoted(path) + ": " + Cause(errno));
  try {
    WriteAll(fd, text, Quoted(path));
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0)
    throw OutputError("не удалось записать " + Quoted(path) + ": " + Cause(errno));
}

}  // namespace

void WriteFile(const std::string& path, std::string_view text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  // A link is kept: the file it points to is the one replaced.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) return WriteInPlace(path, text);
  if (exists && S_ISDIR(old.st_mode))
    throw OutputError("не удалось создать " + Quoted(path) + ": " + Cause(EISDIR));

  // A new file beside the old one, renamed over it once complete: a failed write (a full disk)
  // leaves the table of the last run as it was, never half a table.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw OutputError("не удалось создать " + Quoted(path) + ": " + Cause(errno));
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  try {
    WriteAll(fd, text, Quoted(path));
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw OutputError("не удалось записать " + Quoted(path) + ": " + Cause(error));
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw OutputError("не удалось записать " + Quoted(path) + ": " + Cause(error));
  }
}

}  // namespace karbex::cli
