// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_file.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace kv {
namespace {

constexpr char kWriteError[] = "WRITE ERROR ON WAD FILE";

// The largest offset a file position holds; no file has bytes past it.
constexpr std::uint64_t kMaxOffset =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

}  // namespace

WadWriteFault::WadWriteFault(std::size_t bytesWritten)
    : UserFault(kWriteError), bytesWritten_(bytesWritten) {}

// The original checked that the file opens for reading, then opened it for
// appending to learn its length, then opened it a third time for the run.
// One open gives the same answers: a file that will not open read-write is
// tried read-only only to tell the two messages apart.
WadFile WadFile::Open(FileSystem& files, const std::string& path,
                      FileAccess access, const std::string& shownPath,
                      const WadFaultTexts& texts) {
  // The screen has room for the message and the path only; standard error
  // adds why a file that is there will not open (no access, a FIFO), which
  // "not found" would otherwise hide.
  const auto notFound = [&](const FileOpenFault& cause) {
    std::string report = std::string(texts.notFound) + path;
    if (!cause.reason().empty()) report.append(": ").append(cause.reason());
    return UserFault(std::string(texts.notFound) + shownPath, report);
  };
  std::unique_ptr<File> file;
  try {
    file = files.Open(path, access);
  } catch (const FileOpenFault& fault) {
    if (access == FileAccess::kRead) throw notFound(fault);
    // Only a probe: released unread, with nothing to report.
    try {
      files.Open(path, FileAccess::kRead);
    } catch (const FileOpenFault& readFault) {
      throw notFound(readFault);
    }
    std::throw_with_nested(UserFault("CANNOT OPEN WAD FOR WRITING"));
  }
  // Mended (file-lock): a run that writes the WAD holds it alone, and one
  // that reads it keeps writers off; two runs at once on one WAD spliced
  // the halves of two names into one no engine knows. Refused at once, as
  // a run that waited would hang a script.
  try {
    file->Lock(access == FileAccess::kReadWrite ? FileLock::kExclusive
                                                : FileLock::kShared);
  } catch (const FileInUseFault&) {
    std::string report(texts.inUse);
    report.append(": another program holds a lock on ").append(path);
    throw UserFault(std::string(texts.inUse), report);
  } catch (const FileReadFault&) {
    std::throw_with_nested(UserFault(std::string(texts.readError)));
  }
  std::uint64_t size;
  try {
    size = file->Size();
  } catch (const Fault&) {
    std::throw_with_nested(UserFault(std::string(texts.readError)));
  }
  return WadFile(std::move(file), path, std::min(size, kMaxOffset), texts);
}

void WadFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t got = 0;
  if (offset < size_) {
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size(), size_ - offset));
    try {
      got = file_->ReadAt(offset, out.first(wanted));
    } catch (const FileReadFault&) {
      std::throw_with_nested(UserFault(std::string(texts_->readError)));
    }
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), 0);
}

std::string WadFile::ReadAt(std::uint64_t offset, std::size_t n) {
  std::string bytes(n, '\0');
  ReadAt(offset, {reinterpret_cast<std::uint8_t*>(bytes.data()), n});
  return bytes;
}

void WadFile::WriteAt(std::uint64_t offset,
                      std::span<const std::uint8_t> data) {
  try {
    file_->WriteAt(offset, data);
  } catch (const FileWriteFault& fault) {
    std::throw_with_nested(WadWriteFault(fault.bytesWritten()));
  }
}

bool WadFile::IsStored(std::uint64_t offset, std::uint64_t size) {
  const bool known = offset >= storedFrom_ && offset <= storedEnd_ &&
                     size <= storedEnd_ - offset;
  if (known) return true;
  try {
    storedEnd_ = file_->DataEndFrom(offset);
  } catch (const FileReadFault&) {
    std::throw_with_nested(UserFault(std::string(texts_->readError)));
  }
  storedFrom_ = offset;
  return storedEnd_ >= offset && size <= storedEnd_ - offset;
}

void WadFile::Close() {
  std::unique_ptr<File> file = std::move(file_);
  if (!file) return;
  try {
    file->Close();
  } catch (const FileWriteFault&) {
    std::throw_with_nested(WadWriteFault(0));
  }
}

}  // namespace kv
