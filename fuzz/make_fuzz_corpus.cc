// Writes the fuzz target's seed corpus into a folder: WADs shaped like the
// test fixtures, each behind the one byte that chooses the level range.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace {

using kv::testing::Sidedef;
using kv::testing::WadBuilder;

std::vector<Sidedef> MixedSidedefs() {
  return {{.upper = "STARTAN3", .lower = "-", .middle = "STARG3"},
          {.upper = "-", .lower = "SW1BRN1"},
          {.upper = "-", .lower = "-", .middle = "BROWN1"},
          {.upper = "SLADSKUL", .lower = "DOOR1"},
          {.upper = "-", .lower = "-", .middle = "-"},
          {.upper = "LITE3", .lower = "STEP6", .middle = "SKY1"}};
}

std::string GameWad(int worlds, bool mapNames) {
  WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", std::string(64, '\0'));
  for (int n = 1; n <= 9 * worlds; ++n) {
    const std::string marker =
        mapNames ? (n < 10 ? "MAP0" : "MAP") + std::to_string(n)
                 : "E" + std::to_string((n - 1) / 9 + 1) + "M" +
                       std::to_string((n - 1) % 9 + 1);
    builder.AddLevel(marker, MixedSidedefs());
  }
  builder.AddTextureLump("TEXTURE1",
                         {"STARTAN3", "BROWN1", "SW1BRN1", "LITE3"});
  return builder.Build();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_corpus FOLDER\n";
    return 2;
  }
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"three_worlds", std::string(1, '\x00') + GameWad(3, false)},
      {"one_world", std::string(1, '\x05') + GameWad(1, false)},
      {"map_names", std::string(1, '\x30') + GameWad(3, true)},
      {"pwad_one_level",
       std::string(1, '\x00') +
           WadBuilder("PWAD").AddLevel("E1M1", MixedSidedefs()).Build()},
      {"empty", std::string(1, '\x00')},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "make_fuzz_corpus: cannot write " << name << '\n';
      return 1;
    }
  }
  return 0;
}
