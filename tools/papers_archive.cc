#include "tools/papers_archive.h"

#include <algorithm>
#include <array>
#include <memory>

namespace thb {

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kCopyBlock = 64 * 1024;
constexpr uint32_t kNoRunBits = 0666;

// The fields of a ustar header: offset and width.
struct TarField {
  size_t offset;
  size_t width;
};
constexpr TarField kName{0, 100};
constexpr TarField kMode{100, 8};
constexpr TarField kOwner{108, 8};
constexpr TarField kGroup{116, 8};
constexpr TarField kSize{124, 12};
constexpr TarField kTime{136, 12};
constexpr TarField kChecksum{148, 8};
constexpr size_t kTypeOffset = 156;
constexpr TarField kMagic{257, 6};
constexpr TarField kVersion{263, 2};
constexpr char kRegularFile = '0';

void Put(std::string& header, TarField field, std::string_view text) {
  header.replace(field.offset, std::min(text.size(), field.width), text.substr(0, field.width));
}

// A number in octal, as wide as the field less its closing NUL, led by zeros.
std::string Octal(uint64_t value, size_t width) {
  std::string digits(width - 1, '0');
  for (size_t i = digits.size(); i > 0 && value > 0; --i, value >>= 3) {
    digits[i - 1] = static_cast<char>('0' + (value & 7));
  }
  return digits;
}

Status WriteText(WritableFile& file, std::string_view text) {
  return WriteAll(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Zeros up to the next whole block behind `size` bytes.
Status Pad(WritableFile& file, uint64_t size) {
  const size_t rest = static_cast<size_t>(size % kBlock);
  return rest == 0 ? Status::Ok() : WriteText(file, std::string(kBlock - rest, '\0'));
}

Status CopyMember(FileSystem& fs, WritableFile& file, const ArchiveMember& member, int64_t seconds,
                  uint32_t mode) {
  if (member.source.empty()) {
    Status status = WriteText(file, TarHeader(member.name, member.bytes.size(), seconds, mode));
    if (status.ok()) status = WriteText(file, member.bytes);
    if (status.ok()) status = Pad(file, member.bytes.size());
    return status;
  }
  FileInfo info;
  Status status = fs.Inspect(member.source, &info);
  if (!status.ok()) return status;
  std::unique_ptr<ReadableFile> in;
  if (status = fs.OpenForReading(member.source, &in); !status.ok()) return status;
  // The header says the size before the bytes come: a file that changes meanwhile is refused
  // rather than written as a broken archive.
  if (status = WriteText(file, TarHeader(member.name, info.size, seconds, mode)); !status.ok()) {
    return status;
  }
  std::array<uint8_t, kCopyBlock> block;
  uint64_t copied = 0;
  for (;;) {
    size_t read = 0;
    if (status = in->Read(block.data(), block.size(), &read); !status.ok()) return status;
    if (read == 0) break;
    copied += read;
    if (copied > info.size) break;
    if (status = WriteAll(file, block.data(), read); !status.ok()) return status;
  }
  if (copied != info.size) return Status::IoError(member.source + " changed while it was copied");
  return Pad(file, info.size);
}

}  // namespace

std::string TarHeader(const std::string& name, uint64_t size, int64_t seconds, uint32_t mode) {
  std::string header(kBlock, '\0');
  Put(header, kName, name);
  Put(header, kMode, Octal(mode & 0777, kMode.width));
  Put(header, kOwner, Octal(0, kOwner.width));
  Put(header, kGroup, Octal(0, kGroup.width));
  Put(header, kSize, Octal(size, kSize.width));
  Put(header, kTime, Octal(static_cast<uint64_t>(std::max<int64_t>(seconds, 0)), kTime.width));
  header[kTypeOffset] = kRegularFile;
  Put(header, kMagic, std::string_view("ustar\0", 6));
  Put(header, kVersion, "00");
  // The checksum is the sum of the header's bytes with its own field taken as blanks.
  Put(header, kChecksum, std::string(kChecksum.width, ' '));
  uint64_t sum = 0;
  for (const char c : header) sum += static_cast<unsigned char>(c);
  Put(header, kChecksum, Octal(sum, 7) + std::string("\0 ", 2));
  return header;
}

Status WriteTarArchive(FileSystem& fs, const std::string& out, const FileInfo& like,
                       const std::vector<ArchiveMember>& members, int64_t seconds) {
  FileInfo made = like;
  made.mode &= kNoRunBits;
  const std::string temporary = out + ".tmp";
  fs.Remove(temporary).IgnoreError();  // one left by a run that was killed
  std::unique_ptr<WritableFile> file;
  Status status = fs.CreateNew(temporary, &made, &file);
  if (!status.ok()) return status;
  for (const ArchiveMember& member : members) {
    status = CopyMember(fs, *file, member, seconds, made.mode);
    if (!status.ok()) break;
  }
  if (status.ok()) status = WriteText(*file, std::string(2 * kBlock, '\0'));
  if (status.ok()) status = file->Sync();
  const Status closed = file->Close();
  if (status.ok()) status = closed;
  if (status.ok()) status = fs.Rename(temporary, out);
  if (!status.ok()) fs.Remove(temporary).IgnoreError();
  return status;
}

}  // namespace thb
