// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/in_place_route.h"

#include <cstring>
#include <exception>
#include <span>
#include <utility>

namespace kv {
namespace {

// The cut's message, with the system's reason for it that the cut carries
// nested, for standard error.
[[noreturn]] void ThrowPartlyTaken(const WadWriteFault& cut,
                                   std::size_t fieldsTaken) {
  PartlyTakenFault fault(cut, fieldsTaken);
  try {
    std::rethrow_if_nested(cut);
  } catch (...) {
    std::throw_with_nested(std::move(fault));
  }
  throw fault;
}

}  // namespace

SummaryWords InPlaceRoute::Words() {
  return {"", " rewritten", "changed", "", true, "the levels were rewritten"};
}

// The file's own bytes between the written fields, as read, go back over
// themselves with the fields in one write, as nearly always; but not over a
// hole of a sparse file among them, whose NUL bytes would make the disk
// find storage for them, which a full disk has not got.
void InPlaceRoute::TakeWalked(const WalkedStretch& stretch) {
  const std::size_t count = stretch.written.size();
  if (count == 0) return;
  if (IsStored(stretch, 0, count - 1)) {
    WriteFields(stretch, 0, count);
  } else {
    WriteAroundHoles(stretch);
  }
}

// Each stretch of the fields that no hole parts is written at once. A field
// that itself reaches into a hole, a short name's NULs in it, is written
// alone, where its name changed at all.
void InPlaceRoute::WriteAroundHoles(const WalkedStretch& stretch) {
  const std::span<const WrittenField> written = stretch.written;
  for (std::size_t first = 0; first < written.size();) {
    if (!IsStored(stretch, first, first)) {
      const WrittenField& field = written[first];
      if (std::memcmp(field.old.data(), stretch.walked.data() + field.at,
                      kTextureNameWidth) != 0) {
        WriteFields(stretch, first, first + 1);
      }
      ++first;
      continue;
    }
    std::size_t end = first + 1;
    while (end < written.size() && IsStored(stretch, first, end)) ++end;
    WriteFields(stretch, first, end);
    first = end;
  }
}

// Whether the bytes from the first field's start to the last one's end all
// have storage.
bool InPlaceRoute::IsStored(const WalkedStretch& stretch, std::size_t first,
                            std::size_t last) {
  const std::span<const WrittenField> written = stretch.written;
  return wad_.IsStored(
      stretch.offset + written[first].at,
      written[last].at + kTextureNameWidth - written[first].at);
}

void InPlaceRoute::WriteFields(const WalkedStretch& stretch, std::size_t first,
                               std::size_t end) {
  const std::span<const WrittenField> written = stretch.written;
  const std::size_t begin = written[first].at;
  const std::size_t stop = written[end - 1].at + kTextureNameWidth;
  try {
    wad_.WriteAt(stretch.offset + begin,
                 stretch.walked.subspan(begin, stop - begin));
  } catch (const WadWriteFault& fault) {
    ThrowPartlyTaken(fault,
                     PutBackCutField(stretch, begin + fault.bytesWritten()));
  }
}

// A file system that must find room to overwrite (a hole in a sparse file,
// a full disk, copy-on-write) or a limit on the size of files may take part
// of a write and then fail. The field the cut fell in would keep the first
// bytes of its new name, which no engine knows; those bytes lie in storage
// that exists, as the rest just written did, so its old bytes go back over
// them. Returns how many of the written fields stand whole in the file:
// those wholly before the cut, whose new bytes, or where none were written
// for a name drawn for itself, its old ones, are all one.
std::size_t InPlaceRoute::PutBackCutField(const WalkedStretch& stretch,
                                          std::size_t cut) {
  const std::span<const WrittenField> written = stretch.written;
  std::size_t whole = 0;
  while (whole < written.size() &&
         written[whole].at + kTextureNameWidth <= cut) {
    ++whole;
  }
  if (whole < written.size() && written[whole].at < cut) {
    const WrittenField& field = written[whole];
    wad_.WriteAt(stretch.offset + field.at, {field.old.data(), cut - field.at});
  }
  return whole;
}

}  // namespace kv
