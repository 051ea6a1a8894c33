// What the workbook targets check of a written file: the ZIP archive read back by its central
// directory (every entry's size and CRC), and every XML part well-formed by a strict parser.
#pragma once

#include <expat.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_checks.h"

namespace karbex::fuzz {

inline std::uint32_t Le(std::string_view s, std::size_t at, int bytes) {
  Check(at + static_cast<std::size_t>(bytes) <= s.size());
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

inline std::string Inflated(std::string_view raw, std::size_t size) {
  std::string out(size, '\0');
  z_stream z{};
  Check(inflateInit2(&z, -15) == Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const bool whole = rc == Z_STREAM_END && z.avail_out == 0;
  inflateEnd(&z);
  Check(whole);
  return out;
}

// Every entry of the archive by name, in the order of the central directory; aborts on anything
// a reader would not take.
inline std::map<std::string, std::string> ZipEntries(std::string_view zip,
                                                     std::string* first = nullptr) {
  const std::size_t end = zip.rfind(std::string_view("PK\x05\x06", 4));
  Check(end != std::string_view::npos);
  const std::uint32_t count = Le(zip, end + 10, 2);
  std::size_t at = Le(zip, end + 16, 4);
  std::map<std::string, std::string> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    Check(Le(zip, at, 4) == 0x02014b50);
    const std::uint32_t method = Le(zip, at + 10, 2);
    const std::uint32_t crc = Le(zip, at + 16, 4);
    const std::uint32_t packed = Le(zip, at + 20, 4);
    const std::uint32_t size = Le(zip, at + 24, 4);
    const std::uint32_t nameLength = Le(zip, at + 28, 2);
    const std::uint32_t extra = Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    const std::uint32_t local = Le(zip, at + 42, 4);
    Check(at + 46 + nameLength <= zip.size());
    const std::string name(zip.substr(at + 46, nameLength));
    Check(Le(zip, local, 4) == 0x04034b50);
    const std::size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
    Check(data + packed <= zip.size());
    const std::string_view raw = zip.substr(data, packed);
    Check(method == 0 || method == 8);
    std::string bytes = method == 0 ? std::string(raw) : Inflated(raw, size);
    Check(bytes.size() == size);
    Check(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())) ==
          crc);
    if (i == 0 && first != nullptr) *first = name;
    Check(entries.emplace(name, std::move(bytes)).second);
    at += 46 + nameLength + extra;
  }
  return entries;
}

// Well-formed XML with namespaces, as a spreadsheet's strict parser reads it.
inline bool WellFormedXml(std::string_view xml) {
  XML_Parser parser = XML_ParserCreateNS("UTF-8", ' ');
  const bool ok =
      XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// How often `part` occurs in `text`.
inline std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++n;
  return n;
}

}  // namespace karbex::fuzz
