// The LibreOffice export filter for the format a file's extension names.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace karbex {

// .odt, .fodt, .doc, .docx and .pdf, in any letter case; empty for any other extension.
std::optional<std::string_view> SaveFilterFor(const std::filesystem::path& file);

}  // namespace karbex
