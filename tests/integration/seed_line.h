// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_INTEGRATION_SEED_LINE_H_
#define KVELLAN6_TESTS_INTEGRATION_SEED_LINE_H_

#include <cstddef>
#include <string>

namespace kv {

// The seed that text ends with, in the line that a run that rewrote levels
// says last, "kvellan6: seed 12:34:56.78 (--seed 12:34:56.78 repeats this
// run)"; empty where text does not end with such a line.
inline std::string SeedAtTheEndOf(const std::string& text) {
  const std::string form = "00:00:00.00";
  const std::string before = "kvellan6: seed ";
  const std::string between = " (--seed ";
  const std::string after = " repeats this run)\n";
  const std::size_t size =
      before.size() + between.size() + after.size() + 2 * form.size();
  if (text.size() < size) return "";
  const std::size_t start = text.size() - size;
  if (start > 0 && text[start - 1] != '\n') return "";
  const std::string seed = text.substr(start + before.size(), form.size());
  std::string line = before;
  line.append(seed).append(between).append(seed).append(after);
  if (text.compare(start, size, line) != 0) return "";
  for (std::size_t at = 0; at < form.size(); ++at) {
    const bool digit = seed[at] >= '0' && seed[at] <= '9';
    if (digit != (form[at] == '0')) return "";
  }
  return seed;
}

}  // namespace kv

#endif  // KVELLAN6_TESTS_INTEGRATION_SEED_LINE_H_
