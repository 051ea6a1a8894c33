#include <gtest/gtest.h>

#include <string>

#include "export/process/file_url.h"
#include "export/process/save_format.h"

namespace karbex {
namespace {

TEST(FileUrl, EncodesEverythingButPlainCharacters) {
  EXPECT_EQ(FileUrl("/tmp/a b/отчёт #1%.odt"),
            "file:///tmp/a%20b/%D0%BE%D1%82%D1%87%D1%91%D1%82%20%231%25.odt");
  EXPECT_EQ(FileUrl("/tmp/x/../y.odt"), "file:///tmp/y.odt");
  EXPECT_EQ(FileUrl("rel.odt"), FileUrl(std::filesystem::current_path() / "rel.odt"));
}

TEST(SaveFilter, FollowsTheExtension) {
  const struct {
    const char* file;
    const char* filter;
  } kCases[] = {
      {"r.odt", "writer8"},           {"r.fodt", "OpenDocument Text Flat XML"},
      {"r.doc", "MS Word 97"},        {"R.DOCX", "MS Word 2007 XML"},
      {"r.pdf", "writer_pdf_Export"}, {"dir.odt/r.Pdf", "writer_pdf_Export"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SaveFilterFor(c.file), c.filter) << c.file;
  for (const char* none : {"r.txt", "r", "r.odt.bak", ".odt", "r.dot"})
    EXPECT_EQ(SaveFilterFor(none), std::nullopt) << none;
}

}  // namespace
}  // namespace karbex
