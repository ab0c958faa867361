#ifndef KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_
#define KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textures/clock.h"
#include "textures/name_hash.h"
#include "textures/random_source.h"
#include "textures/texture_list.h"
#include "wad/texture_definitions.h"

namespace kv {

// Tells whether a texture name, an 8-byte text filled with NUL characters,
// may be drawn as a substitute: the texture list that counts defines it, and
// it is not the list's first texture, which the engines never draw. An
// empty filter means that no list is known, so every table name may be
// drawn.
using TextureFilter = std::function<bool(std::string_view name)>;

// The width and height that the texture list that counts gives the texture
// of a name; nothing where it defines none.
using TextureSizeOf =
    std::function<std::optional<TextureSize>(std::string_view name)>;

// The texture names of the table and, for each slot, the substitute drawn for
// the level being rewritten.
class SubstitutionTable {
 public:
  // sourceNames as LoadTextureNames gives them. The table draws from
  // randomSource, re-seeding it from clock before every slot; both must
  // outlive the table. The slots of the kept groups are drawn as every
  // other, so that the draws stay those of a run that keeps none, but the
  // walk is given no substitute for them.
  SubstitutionTable(const TextureNames& sourceNames, RandomSource& randomSource,
                    Clock& clock, const TextureGroupSet& kept = {});

  // Asks the filters about every slot, once: their answers hold for every
  // later BuildSubstitutionTable, since they are the same for every level of
  // a run. Names that the filter rejects are never drawn. Given sizeOf, a
  // slot is given only a name of the size of its own, and a slot whose name
  // has no size none. Until it is called, every name may be drawn anywhere.
  void MarkDrawableNames(const TextureFilter& isDrawable,
                         const TextureSizeOf& sizeOf = nullptr);

  // Draws a fresh substitute for every slot of the ten groups, among the
  // names marked drawable. A slot for which its group holds no name it may
  // be given gets no substitute.
  void BuildSubstitutionTable();

  // Draws the substitutes of slots first to last, a range with
  // 0 <= first <= last <= 210, among the names of that range.
  void ShuffleGroup(int first, int last);

  // The first slot whose name is exactly field, byte for byte, if any. The
  // first is the one that counts, because the walk writes the substitute of
  // the first slot of a repeated name. A scan in slot order, as the original
  // looked every field up; the walk asks FindSubstitute.
  std::optional<int> FindFirstSlot(std::string_view field) const;

  // What the walk does with a field: whether it writes over it, and the 8
  // bytes it writes.
  struct FieldSubstitute {
    bool replaced;
    const char* name;
  };

  // For the 8 bytes at field: replaced where the first slot whose name they
  // are has a substitute, even one equal to the name, since a drawn name is
  // always written. The walk asks this for every field it looks up.
  // Kept from the original (exact-bytes): the 8 bytes are compared whole, so
  // a name in small letters, or one with other bytes after its NUL, is no
  // name of the table.
  FieldSubstitute FindSubstitute(const std::uint8_t* field) const {
    const std::uint64_t word = NameHash::WordOf(field);
    const WalkBucket& bucket = walkBuckets_[hash_.BucketOf(word)];
    return {bucket.name == word, bucket.substitute.data()};
  }

  const TextureNames& sourceNames() const { return sourceNames_; }

  // The empty text for a slot without a substitute ("SLADSKUL"'s, and
  // slots that have not been drawn).
  const TextureNames& substituteNames() const { return substituteNames_; }

 private:
  bool MayGive(int slot, int substituteSlot) const {
    return drawable_[substituteSlot] &&
           (!sameSize_ ||
            (sizes_[slot] && sizes_[substituteSlot] == sizes_[slot]));
  }
  bool HasChoice(int first, int last, int slot) const;
  int DrawSlot(int first, int last, int slot);
  void ShowToWalk(int slot);

  // A name's bucket of the walk's lookup: where its first slot has a
  // substitute, the name and the substitute; otherwise a word that no field
  // that falls into the bucket can hold.
  struct WalkBucket {
    std::uint64_t name;
    std::array<char, kTextureNameWidth> substitute;
  };

  TextureNames sourceNames_;
  TextureNames substituteNames_;
  std::array<bool, kTextureCount> drawable_;
  // Each slot's name's size, for a draw that keeps it.
  bool sameSize_ = false;
  std::array<std::optional<TextureSize>, kTextureCount> sizes_{};
  NameHash hash_;
  std::vector<WalkBucket> walkBuckets_;
  // Whether no earlier slot holds the slot's name.
  std::array<bool, kTextureCount> firstOfItsName_;
  // Whether the walk leaves the slot's name as it is.
  std::array<bool, kTextureCount> kept_;
  RandomSource& randomSource_;
  Clock& clock_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_
