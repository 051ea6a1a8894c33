// file:// URLs for local paths, as LibreOffice expects them.
#pragma once

#include <filesystem>
#include <string>

namespace karbex {

// The absolute form of the path, every byte outside A-Z a-z 0-9 - . _ ~ / percent-encoded.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace karbex
