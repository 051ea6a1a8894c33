// The record of the locks walks left: counted up and down per document, gone when none is
// left, and read back only as what it can be (a record someone else wrote lifts nothing more).
#include "export/uno/left_locks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/private_folder.h"

namespace karbex::uno {
namespace {

DocumentKey Document(const std::string& id) {
  DocumentKey key;
  key.socketDevice = 2049;
  key.socketInode = 77;
  key.socketMadeSeconds = 1767225600;
  key.socketMadeNanoseconds = 123456789;
  key.runtimeId = id;
  return key;
}

TEST(LeftLocks, AreCountedPerDocumentAndGoneWhenNoneIsLeft) {
  const test::PrivateFolder folder;
  const auto file = LeftLocksFile("karbex-1000", folder.Path());
  EXPECT_EQ(file, folder.Path() / "left-locks-karbex-1000");
  EXPECT_TRUE(ReadLeftLocks(file).empty());

  CountLeftLock(file, Document("3"), 1);
  CountLeftLock(file, Document("5"), 1);
  CountLeftLock(file, Document("3"), 1);
  EXPECT_EQ(ReadLeftLocks(file), (std::vector<LeftLock>{{Document("3"), 2}, {Document("5"), 1}}));
  CountLeftLock(file, Document("9"), -1);  // never recorded: nothing to take off
  CountLeftLock(file, Document("3"), -1);
  CountLeftLock(file, Document("5"), -1);
  EXPECT_EQ(ReadLeftLocks(file), (std::vector<LeftLock>{{Document("3"), 1}}));
  CountLeftLock(file, DocumentKey{}, 1);  // a document not known is never recorded
  CountLeftLock(file, Document("3"), -1);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LeftLocks, ARecordIsReadOnlyAsWhatItCanHold) {
  const test::PrivateFolder folder;
  const auto file = folder.Path() / "record";
  const std::pair<const char*, std::vector<LeftLock>> cases[] = {
      {"2049 77 1767225600 123456789 1 3\n", {{Document("3"), 1}}},
      {"2049 77 1767225600 123456789 1 3", {{Document("3"), 1}}},
      {"2049 77 1767225600 123456789 1 3 more\n", {}},
      {"2049 77 1767225600 123456789 0 3\n", {}},
      {"2049 77 1767225600 123456789 -4 3\n", {}},
      {"2049 77 1767225600 123456789 65 3\n", {}},
      {"2049 77 1767225600 123456789 99999999999999999999 3\n", {}},
      {"2049 77 x 123456789 1 3\n", {}},
      {"junk\n2049 77 1767225600 123456789 2 5\n\n", {{Document("5"), 2}}},
      {"2049 77 1767225600 123456789 1 \x1b]52\n", {}},
  };
  for (const auto& [text, locks] : cases) {
    SCOPED_TRACE(text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(ReadLeftLocks(file), locks);
  }
  // More than any record of ours holds: none of ours.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << std::string(70000, ' ') << "\n2049 77 1767225600 123456789 1 3\n";
  EXPECT_TRUE(ReadLeftLocks(file).empty());
}

}  // namespace
}  // namespace karbex::uno
