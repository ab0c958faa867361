// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_WALKED_BYTES_H_
#define KVELLAN6_TESTS_SUPPORT_WALKED_BYTES_H_

#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "wad/sidedef_record.h"
#include "wad/walked_stretch.h"

namespace kv::testing {

// A stretch of a file as the walk hands one to a route, made by hand: the
// file's bytes from an offset, and texture fields written over them.
// Header-only, so that the routes' tests need nothing of the walk.
class WalkedBytes {
 public:
  // The size bytes of file from offset.
  WalkedBytes(std::string_view file, std::uint64_t offset, std::uint64_t size)
      : offset_(offset), bytes_(file.substr(offset, size)) {}

  // Puts name, 8 bytes, over the field at `at` from the stretch's start, as
  // the walk writes a field: after every field written before it.
  WalkedBytes& Write(std::size_t at, std::string_view name) {
    if (name.size() != kTextureNameWidth || at + name.size() > bytes_.size() ||
        (!written_.empty() && at < written_.back().at + kTextureNameWidth)) {
      throw std::logic_error("no field the walk would write");
    }
    WrittenField& field = written_.emplace_back();
    field.at = at;
    std::memcpy(field.old.data(), bytes_.data() + at, kTextureNameWidth);
    bytes_.replace(at, kTextureNameWidth, name);
    return *this;
  }

  // The stretch, good while this lives. With held, only its first held
  // bytes are in memory, as where the walk went on past bytes it never
  // read; the rest stand in the file.
  WalkedStretch Stretch(std::optional<std::size_t> held = std::nullopt) const {
    const std::size_t inMemory = held.value_or(bytes_.size());
    return {offset_,
            bytes_.size(),
            {reinterpret_cast<const std::uint8_t*>(bytes_.data()), inMemory},
            written_};
  }

  // The stretch's bytes as the walk left them.
  const std::string& bytes() const { return bytes_; }

 private:
  std::uint64_t offset_;
  std::string bytes_;
  std::vector<WrittenField> written_;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_WALKED_BYTES_H_
