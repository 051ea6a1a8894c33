#include "paperwork/zip_writer.h"

#include <array>
#include <cerrno>
#include <limits>

#include "base/system_cause.h"
#include "paperwork/sheet_writer.h"

namespace karbex {

namespace {

// Little-endian fields, as the ZIP format stores them.
struct Bytes {
  std::string s;
  void U16(std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
};

// 1 January 1980, the earliest DOS date: the package's files carry no real time.
constexpr std::uint32_t kDosTime = 0;
constexpr std::uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint32_t kDataDescriptorFlag = 1 << 3;
constexpr std::uint32_t kUtf8NameFlag = 1 << 11;

}  // namespace

ZipWriter::ZipWriter(std::FILE* file, std::string target, int level)
    : file_(file), target_(std::move(target)), level_(level) {}

void ZipWriter::Failed(const std::string& cause) const {
  throw WorkbookError("не удалось записать «" + target_ + "»: " + cause);
}

void ZipWriter::FailedWrite() const { Failed(SystemCause(errno, FileAccess::Write)); }

std::uint32_t ZipWriter::Fits32(std::uint64_t v) const {
  if (v > std::numeric_limits<std::uint32_t>::max())
    Failed("документ больше 4 ГиБ: так много данных в одну книгу не помещается");
  return static_cast<std::uint32_t>(v);
}

ZipWriter::~ZipWriter() {
  if (zInit_) deflateEnd(&z_);
}

void ZipWriter::Put(const void* data, std::size_t n) {
  if (n != 0 && std::fwrite(data, 1, n, file_) != n) FailedWrite();
  written_ += n;
}

void ZipWriter::Begin(std::string_view name, bool deflate) {
  Entry e;
  e.name = name;
  e.deflate = deflate;
  e.offset = written_;
  Bytes h;
  h.U32(0x04034b50);
  h.U16(20);
  // The mimetype entry must be readable at a fixed offset: stored, sizes in the header.
  h.U16((deflate ? kDataDescriptorFlag : 0) | kUtf8NameFlag);
  h.U16(deflate ? 8 : 0);
  h.U16(kDosTime);
  h.U16(kDosDate);
  h.U32(0);
  h.U32(0);
  h.U32(0);
  h.U16(static_cast<std::uint32_t>(name.size()));
  h.U16(0);
  h.s += name;
  Put(h.s.data(), h.s.size());
  entries_.push_back(e);
  open_ = true;
  if (deflate) {
    z_ = {};
    if (const int rc = deflateInit2(&z_, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        rc != Z_OK)
      Failed(std::string("сжатие не начато (zlib: ") + zError(rc) + ")");
    zInit_ = true;
  }
}

void ZipWriter::Deflate(std::string_view data, int flush) {
  std::array<unsigned char, 1 << 15> out{};
  z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z_.avail_in = static_cast<uInt>(data.size());
  do {
    z_.next_out = out.data();
    z_.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z_, flush);
    if (rc == Z_STREAM_ERROR) Failed(std::string("ошибка сжатия (zlib: ") + zError(rc) + ")");
    const std::size_t n = out.size() - z_.avail_out;
    Put(out.data(), n);
    entries_.back().compressed += n;
  } while (z_.avail_out == 0 || (flush == Z_FINISH && z_.avail_in != 0));
}

void ZipWriter::Write(std::string_view data) {
  Entry& e = entries_.back();
  e.crc = static_cast<std::uint32_t>(
      crc32(e.crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  e.size += data.size();
  if (e.deflate) {
    // zlib takes at most 4 GiB at a time; the pieces written here are far smaller.
    Deflate(data, Z_NO_FLUSH);
  } else {
    Put(data.data(), data.size());
    e.compressed += data.size();
  }
}

void ZipWriter::End() {
  Entry& e = entries_.back();
  if (e.deflate) {
    Deflate({}, Z_FINISH);
    deflateEnd(&z_);
    zInit_ = false;
    Bytes d;
    d.U32(0x08074b50);
    d.U32(e.crc);
    d.U32(Fits32(e.compressed));
    d.U32(Fits32(e.size));
    Put(d.s.data(), d.s.size());
  } else {
    // Patch the stored entry's header: CRC and sizes at offset 14.
    Bytes d;
    d.U32(e.crc);
    d.U32(Fits32(e.compressed));
    d.U32(Fits32(e.size));
    if (std::fflush(file_) != 0 || std::fseek(file_, static_cast<long>(e.offset + 14), SEEK_SET))
      FailedWrite();
    if (std::fwrite(d.s.data(), 1, d.s.size(), file_) != d.s.size()) FailedWrite();
    if (std::fseek(file_, 0, SEEK_END) != 0) FailedWrite();
  }
  open_ = false;
}

void ZipWriter::Close() {
  const std::uint64_t start = written_;
  for (const Entry& e : entries_) {
    Bytes c;
    c.U32(0x02014b50);
    c.U16(20);
    c.U16(20);
    c.U16((e.deflate ? kDataDescriptorFlag : 0) | kUtf8NameFlag);
    c.U16(e.deflate ? 8 : 0);
    c.U16(kDosTime);
    c.U16(kDosDate);
    c.U32(e.crc);
    c.U32(Fits32(e.compressed));
    c.U32(Fits32(e.size));
    c.U16(static_cast<std::uint32_t>(e.name.size()));
    c.U16(0);
    c.U16(0);
    c.U16(0);
    c.U16(0);
    c.U32(0);
    c.U32(Fits32(e.offset));
    c.s += e.name;
    Put(c.s.data(), c.s.size());
  }
  Bytes end;
  end.U32(0x06054b50);
  end.U16(0);
  end.U16(0);
  end.U16(static_cast<std::uint32_t>(entries_.size()));
  end.U16(static_cast<std::uint32_t>(entries_.size()));
  end.U32(Fits32(written_ - start));
  end.U32(Fits32(start));
  end.U16(0);
  Put(end.s.data(), end.s.size());
}

}  // namespace karbex
