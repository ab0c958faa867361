#include "textures/sidedef_rewriter.h"

#include <array>
#include <string>
#include <string_view>

#include "textures/texture_list.h"

namespace kv {
namespace {

constexpr std::int64_t kRecordSize = 30;
constexpr std::size_t kOffsetsWidth = 4;  // xOffset and yOffset
// From the end of a record's lower texture field, 44 bytes pass over the
// middle texture, the sector and the whole of the next record, landing on the
// upper texture of the record after it. The original walked this way, and
// the progress bar follows it; kept on purpose.
constexpr std::int64_t kPassOverNextRecord = 44;
// A step reads at most a record's 26 bytes from its upper texture on, and
// then 4 + 2 more: that far past the lump the walk may read.
constexpr std::uint64_t kReadPastLump = 32;

using TextureField = std::array<char, kTextureNameWidth>;

bool IsEmptyTexture(const TextureField& field) { return field[0] == '-'; }

class SidedefWalk {
 public:
  SidedefWalk(FileChannel& wad, const SubstitutionTable& table,
              std::int64_t lumpStart, std::int64_t lumpSize)
      : wad_(wad),
        table_(table),
        lumpStart_(lumpStart),
        wholeRecordsEnd_(lumpStart + lumpSize / kRecordSize * kRecordSize) {}

  // One step, beginning at a record's upper texture field.
  void Step() {
    TextureField upper, lower, middle;
    wad_.Read(upper);
    if (!IsEmptyTexture(upper)) {
      SubstituteTexture(upper);
      wad_.Read(lower);
      if (!IsEmptyTexture(lower)) SubstituteTexture(lower);
      wad_.SetPosition(wad_.Position() + kPassOverNextRecord);
      return;
    }
    wad_.Read(lower);
    if (!IsEmptyTexture(lower)) {
      SubstituteTexture(lower);
      wad_.SetPosition(wad_.Position() + kPassOverNextRecord);
      return;
    }
    // The middle texture counts only when upper and lower are both empty,
    // and it is looked up whatever it holds. Then the sector number and the
    // next record's offsets are read, to reach its upper texture.
    wad_.Read(middle);
    SubstituteTexture(middle);
    std::array<char, 4> sectorAndOffset;
    std::array<char, 2> offset;
    wad_.Read(sectorAndOffset);
    wad_.Read(offset);
  }

 private:
  // The field has just been read and ends at the channel's position.
  void SubstituteTexture(const TextureField& field) {
    const std::optional<int> slot =
        table_.FindFirstSlot(std::string_view(field.data(), field.size()));
    if (!slot) return;
    const std::string& substitute = table_.substituteNames()[*slot];
    // Slots outside every group have no substitute: "SLADSKUL" stays.
    if (substitute.empty()) return;
    const std::int64_t fieldStart =
        wad_.Position() - static_cast<std::int64_t>(kTextureNameWidth);
    // The original also wrote fields that reach past the lump, over the next
    // lump or the directory. Only fields of the lump's whole records are
    // written now: a trailing part-record is no side definition to the game.
    if (wad_.Position() > wholeRecordsEnd_ || fieldStart < lumpStart_) return;
    wad_.WriteAt(fieldStart, substitute);
  }

  FileChannel& wad_;
  const SubstitutionTable& table_;
  const std::int64_t lumpStart_;
  const std::int64_t wholeRecordsEnd_;
};

}  // namespace

void RewriteSidedefs(FileChannel& wad, const SubstitutionTable& table,
                     ProgressDisplay& progress, std::int64_t offset,
                     std::int64_t lumpSize, int levelNumber) {
  const std::int64_t lumpStart = offset + 1;
  const std::int64_t lumpEnd = lumpStart + lumpSize;
  wad.Prefetch(lumpStart, static_cast<std::uint64_t>(lumpSize) + kReadPastLump);
  wad.ReadAt(lumpStart, kOffsetsWidth);
  progress.DrawFrame();
  SidedefWalk walk(wad, table, lumpStart, lumpSize);
  while (wad.Position() < lumpEnd) {
    progress.Update(levelNumber, wad.Position(), lumpStart, lumpSize);
    walk.Step();
  }
  wad.Flush();
}

}  // namespace kv
