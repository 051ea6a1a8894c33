// One headless LibreOffice for the whole test program, on a profile and pipe of its own and
// always shut down; plus the helpers the bridge tests share.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/libreoffice/libreoffice_processor.h"

namespace karbex::test {

// The shared instance; started before the first test, shut down after the last.
LibreOfficeProcessor& SharedOffice();

// Options for an instance of a test's own: private profile under the test folder, own pipe.
LibreOfficeOptions PrivateOfficeOptions(const std::string& tag);

// A fresh folder for this test program, removed at its end.
std::filesystem::path TestFolder();
std::filesystem::path WriteFile(const std::string& name, std::string_view content);
std::string ReadFile(const std::filesystem::path& path);

// A flat ODF text document: `body` goes into office:text, `header` into the page header.
std::string FlatDocument(std::string_view body, std::string_view header = {},
                         std::string_view footer = {});

using Steps = std::vector<std::pair<std::string, std::string>>;

// What a walk of the steps does to a main text, by the rules of the plain search: the next
// occurrence after the insertion point, any letter case; a placeholder not found leaves the
// selection where it was. `missing` collects the placeholders not found.
std::string WalkText(std::string text, const Steps& steps, std::vector<std::string>* missing);

}  // namespace karbex::test
