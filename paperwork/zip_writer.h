// A minimal ZIP archive writer for the OpenDocument package: stored or deflated entries, each
// written in pieces, sizes and CRC in a data descriptor, so no entry is held whole in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace karbex {

class ZipWriter {
 public:
  // Writes into `file` (opened for writing, not owned), deflating at `level` (zlib's 1 to 9).
  // Throws WorkbookError on failures, naming `target`, the file the archive becomes, and why.
  ZipWriter(std::FILE* file, std::string target, int level);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void Begin(std::string_view name, bool deflate);
  void Write(std::string_view data);
  void End();
  // The central directory; the file is complete after it.
  void Close();

 private:
  struct Entry {
    std::string name;
    bool deflate = false;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0, size = 0, offset = 0;
  };
  void Put(const void* data, std::size_t n);
  void Deflate(std::string_view data, int flush);
  [[noreturn]] void Failed(const std::string& cause) const;
  [[noreturn]] void FailedWrite() const;  // errno says why
  std::uint32_t Fits32(std::uint64_t v) const;

  std::FILE* file_;
  std::string target_;
  int level_;
  std::uint64_t written_ = 0;
  std::vector<Entry> entries_;
  bool open_ = false;
  z_stream z_{};
  bool zInit_ = false;
};

}  // namespace karbex
