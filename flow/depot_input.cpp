#include "flow/depot_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "base/system_cause.h"
#include "worksheet/text_limits.h"
#include "worksheet/worksheet.h"

namespace karbex {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 5> kStageKeys{"None", "Counts", "DrivingTime", "Fuel",
                                                     "Summary"};

// The parser echoes the bytes it stopped at; those that are not UTF-8 are shown as \xNN.
std::string Printable(std::string_view rest) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  while (!rest.empty()) {
    const std::size_t n = Utf8SequenceLength(rest);
    if (n == 0) {
      const auto c = static_cast<unsigned char>(rest[0]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      rest.remove_prefix(1);
    } else {
      out.append(rest.substr(0, n));
      rest.remove_prefix(n);
    }
  }
  return out;
}

// "строка L, знак C" of the character at `position` (both from 1; characters, not bytes).
std::string Place(std::string_view text, std::size_t position) {
  const std::string_view before = text.substr(0, std::min(position, text.size()));
  const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 is 0
  const auto line = std::count(before.begin(), before.end(), '\n');
  // Continuation bytes of UTF-8 do not count.
  const auto column = std::count_if(before.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                    before.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return "строка " + std::to_string(line + 1) + ", знак " +
         std::to_string(std::max<long>(column, 1));
}

enum class ValueKind { String, Integer, Other };

struct Entry {
  std::string key;
  ValueKind kind = ValueKind::Other;
  std::string text;       // of a string
  std::int64_t number{};  // of an integer
};

// Collects the top-level members in file order. A SAX reader, so that a number out of range is
// reported with its key and nothing nested is ever built.
class TopLevelReader : public nlohmann::json_sax<json> {
 public:
  explicit TopLevelReader(std::string_view text) : text_(text) {}
  std::vector<Entry> entries;
  bool isObject = false;

  bool null() override { return Value(ValueKind::Other); }
  bool boolean(bool) override { return Value(ValueKind::Other); }
  bool number_integer(number_integer_t n) override { return Integer(n); }
  bool number_unsigned(number_unsigned_t n) override {
    return n <= static_cast<number_unsigned_t>(INT64_MAX) ? Integer(static_cast<std::int64_t>(n))
                                                          : Value(ValueKind::Other);
  }
  bool number_float(number_float_t, const string_t&) override { return Value(ValueKind::Other); }
  bool string(string_t& s) override {
    if (depth_ == 0) throw DepotInputError("файл должен содержать один объект JSON");
    if (depth_ == 1) {
      entries.back().kind = ValueKind::String;
      entries.back().text = std::move(s);
    }
    return true;
  }
  bool binary(binary_t&) override { return Value(ValueKind::Other); }
  bool start_object(std::size_t) override { return Open(true); }
  bool key(string_t& k) override {
    if (depth_ == 1) {
      if (!seen_.insert(k).second) throw DepotInputError("ключ " + JsonQuoted(k) + " повторяется");
      entries.push_back(Entry{std::move(k), ValueKind::Other, {}, 0});
    }
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    // 406: a number beyond the range of double, which no cell could hold anyway.
    if (e.id == 406 && depth_ == 1 && !entries.empty()) {
      throw DepotInputError("значение " + JsonQuoted(entries.back().key) + " не строка");
    }
    // The parser's own detail is English; the place and the text there say enough.
    std::string where = "текст не является JSON: " + Place(text_, position);
    if (!token.empty())
      where += ", рядом с «" + Printable(std::string_view(token).substr(0, 40)) + "»";
    throw DepotInputError(where);
  }

 private:
  bool Value(ValueKind kind) {
    if (depth_ == 0) throw DepotInputError("файл должен содержать один объект JSON");
    if (depth_ == 1) entries.back().kind = kind;
    return true;
  }
  bool Integer(std::int64_t n) {
    Value(ValueKind::Integer);
    if (depth_ == 1) entries.back().number = n;
    return true;
  }
  bool Open(bool object) {
    if (depth_ == 0 && !object) throw DepotInputError("файл должен содержать один объект JSON");
    if (depth_ == 0) isObject = true;
    if (depth_ == 1) entries.back().kind = ValueKind::Other;
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }

  std::string_view text_;
  std::size_t depth_ = 0;
  std::set<std::string> seen_;
};

void CheckChoice(FieldId id, const std::string& text) {
  if (id == field::TransportKindChoice && text != "City" && text != "Rural") {
    throw DepotInputError("TransportKind: \"City\" или \"Rural\", а не " + JsonQuoted(text));
  }
  if (id == field::TemplateChoice && !(text.size() == 1 && text[0] >= '1' && text[0] <= '5')) {
    throw DepotInputError("TemplateChoice: от \"1\" до \"5\", а не " + JsonQuoted(text));
  }
}

const std::string& StringOf(const Entry& e) {
  if (e.kind != ValueKind::String)
    throw DepotInputError("значение " + JsonQuoted(e.key) + " не строка");
  return e.text;
}

// A string every output can carry whole (worksheet/text_limits.h); NUL, which no cell or
// document could hold, is named as such.
const std::string& TextOf(const Entry& e, TextLimit limit) {
  const std::string& s = StringOf(e);
  if (s.find('\0') != std::string::npos)
    throw DepotInputError("значение " + JsonQuoted(e.key) + " содержит нулевой символ");
  if (const auto problem = TextProblem(s, limit))
    throw DepotInputError("значение " + JsonQuoted(e.key) + " " + *problem);
  return s;
}

// The optional keys of a saved file; false for a field name.
bool ReadFileKey(const Entry& e, DepotInput& input) {
  if (e.key == "Format") {
    if (StringOf(e) != kDepotFormat)
      throw DepotInputError("Format: " + JsonQuoted(std::string(kDepotFormat)) + ", а не " +
                            JsonQuoted(e.text));
    return true;
  }
  if (e.key == "Version") {
    if (e.kind != ValueKind::Integer || e.number < 1)
      throw DepotInputError("Version: целое число 1, а не другое значение");
    if (e.number > kDepotVersion)
      throw DepotInputError("файл записан более новой версией программы (Version " +
                            std::to_string(e.number) + ")");
    return true;
  }
  if (e.key == "DecimalSeparator") {
    if (!ValidDecimalSeparator(StringOf(e)))
      throw DepotInputError(
          "DecimalSeparator: один знак ASCII, не цифра, не знак числа, не E и "
          "не пробел, а не " +
          JsonQuoted(e.text));
    input.decimalSeparator = e.text[0];
    return true;
  }
  if (e.key == "Stage") {
    for (std::size_t i = 0; i < kStageKeys.size(); ++i) {
      if (StringOf(e) == kStageKeys[i]) {
        input.confirmedStages = i;
        return true;
      }
    }
    throw DepotInputError(
        "Stage: \"None\", \"Counts\", \"DrivingTime\", \"Fuel\" или \"Summary\", а не " +
        JsonQuoted(e.text));
  }
  return false;
}

// Closes the descriptor whatever happens.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool IsTypableField(FieldId id) {
  static const std::vector<bool> typable = [] {
    const Worksheet fresh;
    std::vector<bool> v(field::kCount);
    for (FieldId f = 0; f < field::kCount; ++f) v[f] = fresh.At(f).kind != CellKind::Result;
    return v;
  }();
  return typable[id];
}

bool IsCountField(FieldId id) {
  for (auto g : kAllGroups)
    for (auto cf : kAllCountFuels)
      if (id == field::VehicleCount(g, cf)) return true;
  return false;
}

bool IsDecimalField(FieldId id) {
  using namespace field;
  if (!IsTypableField(id) || IsCountField(id)) return false;
  for (auto fk : kAllFuelKinds)
    if (id == FuelUnit(fk)) return false;
  return id != TransportKindChoice && id != TemplateChoice && id != SourceNumber &&
         id != ApplicationNumber;
}

std::string_view StageKey(std::size_t confirmedStages) { return kStageKeys.at(confirmedStages); }

bool ValidDecimalSeparator(std::string_view s) {
  if (s.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(s[0]);
  // A separator that could be read as part of a number would make every text ambiguous.
  return c > ' ' && c < 0x7f && std::strchr("0123456789+-Ee", c) == nullptr;
}

std::string JsonQuoted(std::string_view s) {
  return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

DepotInput ParseDepotInput(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    throw DepotInputError("файл пуст");
  // The parser would stop at a NUL byte and take the object before it for the whole file.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    throw DepotInputError("текст не является JSON: нулевой байт, " + Place(text, nul + 1));
  }
  TopLevelReader reader(text);
  json::sax_parse(text.begin(), text.end(), &reader);
  if (!reader.isObject) throw DepotInputError("файл должен содержать один объект JSON");

  DepotInput input;
  for (const Entry& e : reader.entries) {
    if (ReadFileKey(e, input)) continue;
    if (const std::optional<Detail> detail = FindDetail(e.key)) {
      input.details.Set(*detail, TextOf(e, LimitOf(*detail)));
      continue;
    }
    const std::optional<FieldId> id = FindField(e.key);
    if (!id) throw DepotInputError("неизвестный ключ " + JsonQuoted(e.key));
    if (!IsTypableField(*id))
      throw DepotInputError("в поле " + JsonQuoted(e.key) + " пользователь ничего не вводит");
    const std::string& s = TextOf(e, LimitOf(*id));
    CheckChoice(*id, s);
    input.texts[*id] = s;
  }
  return input;
}

std::string ReadDepotText(const std::string& path) {
  // Non-blocking: a FIFO, with or without a writer, must not hang the open or the read.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) throw DepotInputError(SystemCause(errno, FileAccess::Read));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw DepotInputError(SystemCause(errno, FileAccess::Read));
  if (S_ISDIR(st.st_mode)) throw DepotInputError("является папкой, а не файлом");
  // A pipe, a device or a socket may never end or may give something else each time.
  if (!S_ISREG(st.st_mode))
    throw DepotInputError("это не обычный файл (канал, устройство или сокет)");
  if (static_cast<std::uintmax_t>(st.st_size) > kDepotFileCap)
    throw DepotInputError("файл больше 64 МиБ");

  std::string text;
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd.Get(), chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DepotInputError(SystemCause(errno, FileAccess::Read));
    if (n == 0) break;
    // A file that grows while it is read: the cap holds while reading too.
    if (text.size() + static_cast<std::size_t>(n) > kDepotFileCap)
      throw DepotInputError("файл больше 64 МиБ");
    text.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return text;
}

DepotInput LoadDepotInput(const std::string& path) {
  try {
    return ParseDepotInput(ReadDepotText(path));
  } catch (const DepotInputError& e) {
    throw DepotInputError(path + ": " + e.what());
  }
}

DepotInput WithDecimalSeparator(const DepotInput& input, char to) {
  DepotInput out = input;
  out.decimalSeparator = to;
  if (!input.decimalSeparator || *input.decimalSeparator == to) return out;
  const char from = *input.decimalSeparator;
  const auto swap = [&](std::string& text) {
    for (char& c : text) {
      if (c == from) {
        c = to;
      } else if (c == to) {
        c = from;
      }
    }
  };
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (out.texts[id] && IsDecimalField(id)) swap(*out.texts[id]);
  }
  for (Detail d : kAllDetails) {
    if (!IsDecimalDetail(d)) continue;
    std::string text = out.details.Text(d);
    swap(text);
    out.details.Set(d, std::move(text));
  }
  return out;
}

}  // namespace karbex
