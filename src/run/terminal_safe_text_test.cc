// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/terminal_safe_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kv {
namespace {

TEST(TerminalSafeText, KeepsTextAndEscapesWhatATerminalWouldActOn) {
  const std::pair<std::string, std::string> cases[] = {
      {"FILE NOT FOUND a.wad", "FILE NOT FOUND a.wad"},
      {"", ""},
      // UTF-8 stays, up to four bytes a character.
      {"\xc3\xa9.wad", "\xc3\xa9.wad"},
      {"\xe2\x86\x90 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
       "\xe2\x86\x90 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
      {"a\\b.wad", "a\\b.wad"},
      // C0 controls and DEL.
      {"v.wad\rold", "v.wad\\rold"},
      {"a\tb\nc", "a\\tb\\nc"},
      {"\x1b[2J\x07\x01\x7f", "\\x1b[2J\\x07\\x01\\x7f"},
      {std::string("a\0b", 3), "a\\x00b"},
      // C1 controls, as UTF-8: CSI and NEL.
      {"\xc2\x9b\x33\x31m\xc2\x85", "\\xc2\\x9b31m\\xc2\\x85"},
      {"\xc2\xa0", "\xc2\xa0"},  // the first character after them
      // Not UTF-8: Latin-1, a cut sequence, a lone continuation, an
      // overlong form, a surrogate, past U+10FFFF, bytes no form uses.
      {"\xe9.wad", "\\xe9.wad"},
      {"\xe2\x86", "\\xe2\\x86"},
      {"\xe2\x86x", "\\xe2\\x86x"},
      {"\x80z", "\\x80z"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"\xf5\xff", "\\xf5\\xff"},
      // A bad byte does not take a good character after it along.
      {"\xe2\xc3\xa9", "\\xe2\xc3\xa9"},
  };
  for (const auto& [bytes, shown] : cases) {
    EXPECT_EQ(TerminalSafeText(bytes), shown) << shown;
  }
}

}  // namespace
}  // namespace kv
