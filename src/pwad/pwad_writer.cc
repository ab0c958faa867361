// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/pwad_writer.h"

#include <cstdint>
#include <exception>
#include <limits>

#include "base/fault.h"
#include "wad/wad_directory.h"

namespace kv {
namespace {

constexpr char kCannotWriteText[] = "CANNOT WRITE OUTPUT FILE";
constexpr char kWriteErrorText[] = "WRITE ERROR ON OUTPUT FILE";
constexpr char kTooLargeText[] = "OUTPUT FILE IS TOO LARGE";

// The engines read a lump's offset and size as signed 32-bit numbers
// (chocolate-doom's filelump_t), so nothing may reach past 2 GiB.
constexpr std::uint64_t kMaxPwadSize = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kNameSize = 8;

// Lowest byte first: 300, which is 0x12C, gives 2C 01 00 00. Bits above the 32nd are dropped, so
// callers pass values already held within kMaxPwadSize.
std::string LittleEndian32(std::uint64_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// A view of text's own bytes, valid only as long as they are.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::unique_ptr<OutputFile> StartOutput(FileSystem& files,
                                        const std::string& path) {
  try {
    return files.CreateOutputFile(path);
  } catch (const FileOpenFault&) {
    std::throw_with_nested(UserFault(kCannotWriteText));
  }
}

}  // namespace

void PwadContents::AddLump(std::uint64_t size) {
  ++lumps;
  // Compared before adding, since an unsigned sum would wrap to a small number and seem to fit.
  // With 10 left below the maximum, a size of 10 is added and a size of 11 sets bytes to the
  // maximum.
  bytes = size > std::numeric_limits<std::uint64_t>::max() - bytes
              ? std::numeric_limits<std::uint64_t>::max()
              : bytes + size;
}

void RequirePwadFits(const PwadContents& contents) {
  const std::uint64_t header = static_cast<std::uint64_t>(kWadHeaderSize);
  const std::uint64_t entry = static_cast<std::uint64_t>(kDirectoryEntrySize);
  // The lump count is checked first so that the subtraction cannot wrap: at most 2147483647 / 16 =
  // 134217727 lumps pass, whose entries take 2147483632 bytes and, with the 12 of the header,
  // still leave 3.
  if (contents.lumps > kMaxPwadSize / entry ||
      contents.bytes > kMaxPwadSize - header - entry * contents.lumps) {
    throw UserFault(kTooLargeText);
  }
}

PwadWriter::PwadWriter(FileSystem& files, const std::string& path)
    : file_(StartOutput(files, path)),
      end_(static_cast<std::uint64_t>(kWadHeaderSize)) {}

void PwadWriter::RequireCanBegin(FileSystem& files, const std::string& path) {
  try {
    files.RequireOutputFileCanBeMade(path);
  } catch (const FileOpenFault&) {
    std::throw_with_nested(UserFault(kCannotWriteText));
  }
}

void PwadWriter::BeginLump(std::string_view name) {
  if (committed_) throw Fault("lump added to a PWAD already written");
  if (name.size() > kNameSize) {
    throw Fault("lump name " + std::string(name) + " is longer than 8 bytes");
  }
  std::string field(name);
  field.resize(kNameSize, '\0');
  // A WAD's directory has a 32-bit count, and each entry takes 16 bytes of
  // the room checked below; the count cannot pass what the file may hold.
  RequireRoomFor(kDirectoryEntrySize * (directory_.size() + 1));
  directory_.push_back({static_cast<std::uint32_t>(end_), 0, std::move(field)});
}

void PwadWriter::AddToLump(std::string_view bytes) {
  if (directory_.empty() || committed_) {
    throw Fault("bytes added to a PWAD outside any lump");
  }
  // Keeps room for the directory that Commit writes after the lumps. With 1000 bytes in a first
  // lump and a second one begun, end_ is 1012 and the entries take 32, so 2147482603 more bytes
  // fit.
  RequireRoomFor(bytes.size() + kDirectoryEntrySize * directory_.size());
  Write(end_, bytes);
  // Moved on only after the write has succeeded.
  end_ += bytes.size();
  directory_.back().size += static_cast<std::uint32_t>(bytes.size());
}

void PwadWriter::Commit() {
  if (committed_) throw Fault("PWAD written twice");
  // Set before the writes, so a Commit that fails cannot be tried again.
  committed_ = true;
  const std::uint64_t directoryOffset = end_;
  Write(directoryOffset, EncodeDirectory());
  // The header goes in last, into the 12 bytes the constructor skipped, as the lump count and
  // directory offset are final only now.
  Write(0, "PWAD" + LittleEndian32(directory_.size()) +
               LittleEndian32(directoryOffset));
  try {
    file_->Commit();
  } catch (const FileWriteFault&) {
    std::throw_with_nested(UserFault(kWriteErrorText));
  }
}

void PwadWriter::Write(std::uint64_t offset, std::string_view bytes) {
  try {
    file_->WriteAt(offset, AsBytes(bytes));
  } catch (const FileWriteFault&) {
    std::throw_with_nested(UserFault(kWriteErrorText));
  }
}

// size more bytes after end_ must still fit, the directory included.
void PwadWriter::RequireRoomFor(std::uint64_t size) const {
  // The first test keeps kMaxPwadSize - size from wrapping in the second.
  if (size > kMaxPwadSize || end_ > kMaxPwadSize - size) {
    throw UserFault(kTooLargeText);
  }
}

std::string PwadWriter::EncodeDirectory() const {
  std::string bytes;
  bytes.reserve(directory_.size() * kDirectoryEntrySize);
  for (const Entry& entry : directory_) {
    // Each name was filled to 8 bytes by BeginLump, so an entry comes to 4 + 4 + 8 = 16.
    bytes +=
        LittleEndian32(entry.filepos) + LittleEndian32(entry.size) + entry.name;
  }
  return bytes;
}

}  // namespace kv
