#include "export/process/template_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "base/errors.h"
#include "export/process/messages.h"
#include "export/template_paths.h"

namespace karbex {

namespace {

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::filesystem::path> LocateTemplate(
    std::string_view path, const std::vector<std::filesystem::path>& folders) {
  if (!IsWindowsTemplatePath(path)) {
    if (path.empty() || !IsRegularFile(std::filesystem::path(path))) return std::nullopt;
    return std::filesystem::path(path);
  }
  for (const auto& candidate : TemplateCandidates(path, folders)) {
    if (IsRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::filesystem::path CheckedTemplate(std::string_view path,
                                      const std::vector<std::filesystem::path>& folders) {
  // A path of its own that names something other than a file says so; reading a pipe or a
  // device would wait without end.
  struct stat info {};
  if (!IsWindowsTemplatePath(path) && !path.empty() &&
      stat(std::string(path).c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw WordError(TemplateIsFolderMessage(path));
    if (!S_ISREG(info.st_mode))
      throw WordError(TemplateNotOpenedMessage(path, "это не обычный файл."));
  }
  const auto file = LocateTemplate(path, folders);
  if (!file) throw WordError(TemplateMissingMessage(path, TemplateCandidates(path, folders)));
  if (access(file->c_str(), R_OK) != 0)
    throw WordError(TemplateNotOpenedMessage(file->string(), "нет прав на чтение файла."));
  if (!LooksLikeDocument(*file))
    throw WordError(TemplateNotOpenedMessage(file->string(), "это не текстовый документ."));
  return *file;
}

bool LooksLikeDocument(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  constexpr std::string_view kMagics[] = {
      std::string_view("PK\x03\x04", 4),                        // ODF, OOXML
      std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8),  // Word 97
  };
  for (const auto magic : kMagics) {
    if (head.starts_with(magic)) return true;
  }
  // RTF, XML, HTML and plain text in any 8-bit or UTF-8 encoding have no control characters.
  for (const char c : head) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') return false;
  }
  return true;
}

}  // namespace karbex
