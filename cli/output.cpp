#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

#include "base/replace_file.h"
#include "base/system_cause.h"
#include "base/text_width.h"
#include "cli/args.h"
#include "flow/depot_input.h"
#include "worksheet/summary_rows.h"
#include "worksheet/text_limits.h"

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
  // 80 columns: the longer names go on to the lines below, the numbers stay on the first.
  constexpr std::size_t kNameWidth = 44, kValueWidth = 12;
  auto row = [&](std::string_view code, std::string_view name, std::string_view gs,
                 std::string_view ty) {
    const std::vector<std::string> lines = WrappedText(name, kNameWidth);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      PadRight(out, i == 0 ? code : "", 6);
      if (i > 0) {
        out += lines[i];
        out += '\n';
        continue;
      }
      PadRight(out, lines[i], kNameWidth);
      out += "  ";
      PadLeft(out, gs, kValueWidth);
      out += "  ";
      PadLeft(out, ty, kValueWidth);
      out += '\n';
    }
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

std::string TerminalSafe(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto escaped = [](std::string& out, unsigned code, bool byte) {
    out += byte ? "\\x" : "\\u00";
    out += kHex[(code >> 4) & 15];
    out += kHex[code & 15];
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
        escaped(out, c, false);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const std::size_t n = Utf8SequenceLength(text.substr(i));
    if (n == 0) {
      escaped(out, c, true);
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      escaped(out, static_cast<unsigned char>(text[i + 1]), false);  // C1: U+0080 to U+009F
      i += n;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

void WriteStderr(std::string_view text) {
  const std::string safe = TerminalSafe(text);
  std::cerr.write(safe.data(), static_cast<std::streamsize>(safe.size()));
  std::cerr.flush();
}

void WriteStdout(std::string_view text) {
  if (::isatty(STDOUT_FILENO) == 1) {
    WriteAll(STDOUT_FILENO, TerminalSafe(text), "стандартный вывод");
  } else {
    WriteAll(STDOUT_FILENO, text, "стандартный вывод");
  }
}

bool IsStandardOutput(const std::string& path) {
  struct stat named {};
  struct stat out {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
         named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

Spool::Spool(const std::optional<std::string>& path) {
  if (!path || IsStandardOutput(*path)) {
    what_ = "стандартный вывод";
    held_ = std::tmpfile();
    if (held_ == nullptr)
      throw OutputError("не удалось записать " + what_ +
                        ": временный файл не создан: " + SystemCause(errno, FileAccess::Write));
    return;
  }
  what_ = Quoted(*path);
  if (const auto fault = staged_.Open(*path))
    throw OutputError("не удалось создать " + what_ + ": " + fault->cause);
}

Spool::~Spool() {
  if (held_ != nullptr) std::fclose(held_);
}

void Spool::Write(std::string_view text) {
  if (held_ != nullptr) {
    if (std::fwrite(text.data(), 1, text.size(), held_) != text.size())
      throw OutputError("не удалось записать " + what_ + ": " +
                        SystemCause(errno, FileAccess::Write));
    return;
  }
  buffer_ += text;
  if (buffer_.size() >= (std::size_t{1} << 16)) Flush();
}

void Spool::Flush() {
  WriteAll(staged_.Descriptor(), buffer_, what_);
  buffer_.clear();
}

void Spool::Deliver() {
  if (held_ == nullptr) {
    Flush();
    if (const auto fault = staged_.Commit())
      throw OutputError("не удалось записать " + what_ + ": " + fault->cause);
    return;
  }
  if (std::fflush(held_) != 0)
    throw OutputError("не удалось записать " + what_ + ": " +
                      SystemCause(errno, FileAccess::Write));
  if (std::fseek(held_, 0, SEEK_SET) != 0)
    throw OutputError("не удалось записать " + what_ +
                      ": временный файл не прочитан: " + SystemCause(errno, FileAccess::Read));
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  std::string buffer(1 << 16, '\0');
  std::size_t n = 0;
  std::string carry;  // the start of a character cut at the end of a piece
  while ((n = std::fread(buffer.data(), 1, buffer.size(), held_)) > 0) {
    if (!terminal) {
      WriteAll(STDOUT_FILENO, std::string_view(buffer.data(), n), what_);
      continue;
    }
    carry.append(buffer.data(), n);
    std::size_t whole = carry.size();  // up to the last line feed: no character is cut there
    if (const std::size_t lf = carry.rfind('\n'); lf != std::string::npos) whole = lf + 1;
    WriteAll(STDOUT_FILENO, TerminalSafe(std::string_view(carry).substr(0, whole)), what_);
    carry.erase(0, whole);
  }
  if (!carry.empty()) WriteAll(STDOUT_FILENO, TerminalSafe(carry), what_);
  if (std::ferror(held_))
    throw OutputError("не удалось записать " + what_ +
                      ": временный файл не прочитан: " + SystemCause(errno, FileAccess::Read));
}

}  // namespace karbex::cli
