// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/file_contents.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kv::testing {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so that a failure to flush the last buffered bytes also throws.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Any failure to open gives nothing, not just a missing file; an empty file gives an empty
  // string.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

}  // namespace kv::testing
