/*
 * Joins the split arguments into one text, whose columns then count from its first non-blank.
 */
#include "run/command_tail.h"

namespace kv {

std::string FormCommandTail(int argc, const char* const argv[]) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // A text of blanks alone becomes empty; "  -LS11" loses two characters.
  tail.erase(0, tail.find_first_not_of(' ') == std::string::npos
                    ? tail.size()
                    : tail.find_first_not_of(' '));
  return tail;
}

}  // namespace kv
