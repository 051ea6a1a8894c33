#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "base/replace_file.h"
#include "base/system_cause.h"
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

void WriteAll(int fd, std::string_view text, const std::string& what) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n == 0 ? ENOSPC : errno;
      throw OutputError("не удалось записать " + what + ": " +
                        SystemCause(error, FileAccess::Write));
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
void WriteInPlace(const std::string& path, const std::function<void(int fd)>& write) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0)
    throw OutputError("не удалось создать " + Quoted(path) + ": " +
                      SystemCause(errno, FileAccess::Write));
  try {
    write(fd);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0)
    throw OutputError("не удалось записать " + Quoted(path) + ": " +
                      SystemCause(errno, FileAccess::Write));
}

}  // namespace

bool IsSpecialFile(const std::string& path) {
  struct stat old {};
  return ::stat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode);
}

void WriteFile(const std::string& path, std::string_view text) {
  if (IsSpecialFile(path))
    return WriteInPlace(path, [&](int fd) { WriteAll(fd, text, Quoted(path)); });
  // A failed write (a full disk) leaves the table of the last run as it was, never half a table.
  if (const auto fault = ReplaceFile(path, text)) {
    const bool created = fault->step == ReplaceFault::Step::Write;
    throw OutputError((created ? "не удалось записать " : "не удалось создать ") + Quoted(path) +
                      ": " + fault->cause);
  }
}

Spool::Spool(std::string what) : what_(std::move(what)), file_(std::tmpfile()) {
  if (file_ == nullptr)
    throw OutputError("не удалось записать " + what_ +
                      ": временный файл не создан: " + SystemCause(errno, FileAccess::Write));
}

Spool::~Spool() { std::fclose(file_); }

void Spool::Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    throw OutputError("не удалось записать " + what_ + ": " +
                      SystemCause(errno, FileAccess::Write));
}

void Spool::CopyTo(int fd, const std::string& what) {
  if (std::fflush(file_) != 0)
    throw OutputError("не удалось записать " + what_ + ": " +
                      SystemCause(errno, FileAccess::Write));
  if (std::fseek(file_, 0, SEEK_SET) != 0)
    throw OutputError("не удалось записать " + what_ +
                      ": временный файл не прочитан: " + SystemCause(errno, FileAccess::Read));
  std::string buffer(1 << 16, '\0');
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file_)) > 0)
    WriteAll(fd, std::string_view(buffer.data(), n), what);
  if (std::ferror(file_))
    throw OutputError("не удалось записать " + what_ +
                      ": временный файл не прочитан: " + SystemCause(errno, FileAccess::Read));
}

void Spool::DeliverToStdout() { CopyTo(STDOUT_FILENO, "стандартный вывод"); }

void Spool::DeliverToFile(const std::string& path) {
  if (IsSpecialFile(path)) return WriteInPlace(path, [&](int fd) { CopyTo(fd, Quoted(path)); });
  StagedFile staged;
  if (const auto fault = staged.Open(path))
    throw OutputError("не удалось создать " + Quoted(path) + ": " + fault->cause);
  CopyTo(staged.Descriptor(), Quoted(path));
  if (const auto fault = staged.Commit())
    throw OutputError("не удалось записать " + Quoted(path) + ": " + fault->cause);
}

}  // namespace karbex::cli
