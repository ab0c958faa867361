// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

std::string TailOf(const std::vector<std::string>& words) {
  return FormCommandTail(words);
}

TEST(FormCommandTail, JoinsTheArgumentsAsTyped) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, ""},
      {{"-LS11", "-LE21", "doom.wad"}, "-LS11 -LE21 doom.wad"},
      {{"  -LS11", "-LE21", "Doom.WAD"}, "-LS11 -LE21 Doom.WAD"},
      {{"", "", "-LS11"}, "-LS11"},
      // Blanks inside and at the end of an argument belong to it.
      {{"-LS11", "-LE11", "my doom.wad "}, "-LS11 -LE11 my doom.wad "},
      // A carriage return is part of a Linux name: the tail goes on.
      {{"-LS11", "-LE11", "v.wad\rold"}, "-LS11 -LE11 v.wad\rold"},
      {{"-LS11\r", "-LE11"}, "-LS11\r -LE11"},
  };
  for (const auto& [arguments, tail] : cases) {
    EXPECT_EQ(TailOf(arguments), tail) << tail;
  }
}

}  // namespace
}  // namespace kv
