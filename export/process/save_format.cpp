#include "export/process/save_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace karbex {

std::optional<std::string_view> SaveFilterFor(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFilters{{
      {".odt", "writer8"},
      {".fodt", "OpenDocument Text Flat XML"},
      {".doc", "MS Word 97"},
      {".docx", "MS Word 2007 XML"},
      {".pdf", "writer_pdf_Export"},
  }};
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [ext, filter] : kFilters) {
    if (extension == ext) return filter;
  }
  return std::nullopt;
}

}  // namespace karbex
