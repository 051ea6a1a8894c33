#include "office_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

namespace karbex::test {

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

std::unique_ptr<LibreOfficeProcessor>& Office() {
  static std::unique_ptr<LibreOfficeProcessor> office;
  return office;
}

class OfficeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Office() = std::make_unique<LibreOfficeProcessor>(PrivateOfficeOptions("shared"));
    // The first start on a new profile may take a restart; the processor copes with that.
    Office()->StartNew();
  }
  void TearDown() override {
    if (Office()) Office()->ShutDown();
    Office().reset();
    std::filesystem::remove_all(Folder());
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

bool SameLetters(std::string_view text, std::size_t at, std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
        std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

std::size_t FindFrom(std::string_view text, std::size_t from, std::string_view word) {
  for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
    if (SameLetters(text, at, word)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

LibreOfficeProcessor& SharedOffice() {
  if (!Office()) throw std::logic_error("the shared LibreOffice is not up");
  return *Office();
}

std::filesystem::path TestFolder() {
  if (Folder().empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "karbex-lo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Folder() = pattern;
  }
  return Folder();
}

LibreOfficeOptions PrivateOfficeOptions(const std::string& tag) {
  LibreOfficeOptions options;
  options.pipeName = "karbex-test-" + std::to_string(getpid()) + "-" + tag;
  options.headless = true;
  options.profileFolder = TestFolder() / ("profile-" + tag);
  options.startTimeout = std::chrono::seconds(90);
  options.templateFolders = {KARBEX_SOURCE_TEMPLATES};
  return options;
}

std::filesystem::path WriteFile(const std::string& name, std::string_view content) {
  const auto path = TestFolder() / name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FlatDocument(std::string_view body, std::string_view header, std::string_view footer) {
  std::string doc =
      R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles><style:page-layout style:name="pm1"><style:page-layout-properties
 fo:page-width="21cm" fo:page-height="29.7cm"/><style:header-style/><style:footer-style/>
</style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">)";
  if (!header.empty()) doc += "<style:header>" + std::string(header) + "</style:header>";
  if (!footer.empty()) doc += "<style:footer>" + std::string(footer) + "</style:footer>";
  doc += "</style:master-page></office:master-styles><office:body><office:text>";
  doc += body;
  doc += "</office:text></office:body></office:document>\n";
  return doc;
}

std::string WalkText(std::string text, const Steps& steps, std::vector<std::string>* missing) {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool afterInsert = false;
  for (const auto& [placeholder, value] : steps) {
    if (const auto at = FindFrom(text, end, placeholder); at != std::string::npos) {
      begin = at;
      end = at + placeholder.size();
      afterInsert = false;
    } else if (missing != nullptr) {
      missing->push_back(placeholder);
    }
    if (afterInsert) begin = end;
    const std::string inserted = value.empty() ? " " : value;
    text.replace(begin, end - begin, inserted);
    end = begin + inserted.size();
    afterInsert = true;
  }
  return text;
}

}  // namespace karbex::test
