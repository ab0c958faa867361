// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the WADs the benchmark runs the job on.
//
//   make_scale_wad [--levels L] [--records N] OUT.wad
//       L levels from E1M1 on (default 36, to E4M9), N side definitions in
//       each (default 65,535, the most a level can have)
//   make_scale_wad --probe OUT.wad
//       a WAD that tells whether a run reached world 4

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "scale_wad.h"

namespace {

int Usage() {
  std::cerr << "usage: make_scale_wad [--levels L] [--records N] OUT.wad\n"
               "       make_scale_wad --probe OUT.wad\n";
  return 2;
}

int Number(std::string_view text) {
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("not a number: " + std::string(text));
  }
  return value;
}

}  // namespace

int main(int argc, char* argv[]) {
  kv::bench::ScaleWadShape shape;
  bool probe = false;
  int next = 1;
  try {
    for (; next < argc - 1; ++next) {
      const std::string_view option = argv[next];
      if (option == "--probe") {
        probe = true;
      } else if (option == "--levels" && next + 2 < argc) {
        shape.levels = Number(argv[++next]);
      } else if (option == "--records" && next + 2 < argc) {
        shape.records = Number(argv[++next]);
      } else {
        return Usage();
      }
    }
    if (next != argc - 1) return Usage();
    std::ofstream out(argv[next], std::ios::binary | std::ios::trunc);
    if (probe) {
      kv::bench::WriteProbeWad(out);
    } else {
      kv::bench::WriteScaleWad(shape, out);
    }
    out.close();
    if (!out) {
      std::cerr << "make_scale_wad: cannot write " << argv[next] << ": "
                << std::strerror(errno) << '\n';
      return 1;
    }
  } catch (const std::invalid_argument& error) {
    std::cerr << "make_scale_wad: " << error.what() << '\n';
    return 2;
  }
  return 0;
}
