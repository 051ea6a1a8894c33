// Where the fixed template paths "C:\Karbex\avtoN.dot" are found on this system: first the
// user's own forms in ~/Karbex/, then the templates installed with the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "export/template_paths.h"

namespace karbex {

// A path under "C:\Karbex\" (any letter case) is looked up by its file name in the folders, in
// order; any other path names a local file. Empty when no such regular file exists.
std::optional<std::filesystem::path> LocateTemplate(
    std::string_view path, const std::vector<std::filesystem::path>& folders);

// The file a template path stands for, checked as far as can be before anything is started:
// there, a regular file one may read, and looking like a document. Throws WordError otherwise.
std::filesystem::path CheckedTemplate(std::string_view path,
                                      const std::vector<std::filesystem::path>& folders);

// Whether the file can be a document for Writer: an ODF or OOXML package, a Word 97 file, RTF,
// XML or HTML, or text without control characters. Anything else (random bytes) may keep
// LibreOffice's type detection busy for minutes; such a file is refused before loading.
bool LooksLikeDocument(const std::filesystem::path& file);

}  // namespace karbex
