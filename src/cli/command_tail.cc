// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/command_tail.h"

#include <algorithm>

namespace kv {

// Joins the words with single blanks, then strips the leading blanks once, so empty first words
// leave no trace.
std::string FormCommandTail(std::span<const std::string> words) {
  std::string tail;
  for (const std::string& word : words) {
    if (&word != &words.front()) tail += ' ';
    tail += word;
  }
  // With no words, or blanks only, find_first_not_of gives npos; min cuts that to the size and the
  // tail comes out empty.
  tail.erase(0, std::min(tail.find_first_not_of(' '), tail.size()));
  return tail;
}

}  // namespace kv
