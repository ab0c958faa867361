// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/switch_slip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kv {
namespace {

// Checks the hint for a mistyped command line by comparing the whole text, not a part of it. Each
// case pairs a command tail and the OUT of -o with the slip expected, and one parameterized test
// builds the full hint from that slip and this constant. The constant spells out the expected
// usage and the help hint instead of sharing them with the code under test, so a change of wording
// in either fails every case until it is changed here too.
constexpr char kExpected[] =
    "expected -LSxy -LExy FILE in fixed columns, x the world 1-9 and y the "
    "level 1-9, or --levels LIST FILE; try 'kvellan6 --help'";

// Several cases pin the order in which slips are looked for. "-LS11 -LE11" with OUT "-LS11" must
// name the forgotten OUT, because that is tested before the words are split. "-LS111" and
// "-LE11Xok.wad" both have more than two characters after the letters: a third digit is told as a
// wrong count, anything else as a path glued on.
struct SlipCase {
  // Must not be null: it is streamed and turned into a string_view, both of which read up to the
  // NUL.
  const char* commandTail;
  // Without a value, no -o was given. A value such as "out.wad" does not look like a switch, so
  // the hint is still sought in the words.
  std::optional<std::string> output;
  // What the hint names before what was expected; "" for nothing.
  std::string slip;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SlipCase. It makes a failure show the command tail instead of the bytes of the struct.
void PrintTo(const SlipCase& c, std::ostream* os) {
  *os << '"' << c.commandTail << '"';
}

class SlipHintTest : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipHintTest, NamesTheLikelySlipThenWhatWasExpected) {
  const SlipCase& c = GetParam();
  // The separator belongs to the slip alone: "/HELP" expects the bare constant with no "; " in
  // front.
  EXPECT_EQ(SlipHint(c.commandTail, c.output), c.slip.empty()
                                                   ? std::string(kExpected)
                                                   : c.slip + "; " + kExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, SlipHintTest,
    ::testing::Values(
        // The slips players make most.
        SlipCase{"freedoom2.wad -LS11 -LE45", std::nullopt,
                 "'freedoom2.wad' stands in front of '-LS11': FILE comes last"},
        SlipCase{"-LS 11 -LE 45 x.wad", std::nullopt,
                 "'-LS 11' holds a blank: the digits follow the letters"},
        SlipCase{"-LS11 -LE 45 x.wad", std::nullopt,
                 "'-LE 45' holds a blank: the digits follow the letters"},
        SlipCase{"-LS1 -LE45 freedoom2.wad", std::nullopt,
                 "'-LS1' takes two digits, the world and the level"},
        SlipCase{"-LS11 -LE4 x.wad", std::nullopt,
                 "'-LE4' takes two digits, the world and the level"},
        SlipCase{"-LS111 -LE45 x.wad", std::nullopt,
                 "'-LS111' takes two digits, the world and the level"},
        SlipCase{"-v", std::nullopt, "unknown option '-v'"},
        SlipCase{"-O x.wad", std::nullopt, "unknown option '-O'"},
        // -o took the start switch for its OUT.
        SlipCase{"-LE11 x.wad", "-LS11",
                 "-o took '-LS11' for OUT, the PWAD to write: OUT is missing"},
        // What else a slip can be told by.
        SlipCase{"-LS10 -LE45 x.wad", std::nullopt,
                 "'-LS10': the world and the level are digits from 1 to 9"},
        SlipCase{"-ls11 -leA5 x.wad", std::nullopt,
                 "'-leA5': the world and the level are digits from 1 to 9"},
        SlipCase{"-LS11 -LE11Xok.wad", std::nullopt,
                 "'-LE11Xok.wad': a blank goes after '-LE11'"},
        SlipCase{"-LS11 -LE11", "-LS11",
                 "-o took '-LS11' for OUT, the PWAD to write: OUT is missing"},
        SlipCase{"-LE11 -LS21 x.wad", std::nullopt,
                 "'-LE11' stands first: the start switch -LSxy comes before "
                 "it"},
        SlipCase{"-LS21 -LE11 x.wad", std::nullopt,
                 "'-LS21' comes after '-LE11' in play order"},
        SlipCase{"-LS11 x.wad", std::nullopt,
                 "the end switch -LExy is missing after '-LS11'"},
        SlipCase{"-LS11", std::nullopt,
                 "the end switch -LExy is missing after '-LS11'"},
        SlipCase{"-LS11 x.wad -LE45", std::nullopt,
                 "'x.wad' stands in front of '-LE45': FILE comes last"},
        SlipCase{"-LS11 -LS21 x.wad", std::nullopt,
                 "'-LS21' is a second start switch: the end switch is -LExy"},
        // The path alone: every level is what a player wants, named in a
        // line the shell takes back as it stands.
        SlipCase{"freedoom1.wad", std::nullopt,
                 "'freedoom1.wad' stands alone, with no level chosen: "
                 "kvellan6 --levels all freedoom1.wad changes every level of "
                 "it"},
        SlipCase{"/usr/share/games/doom/freedoom2.wad", std::nullopt,
                 "'/usr/share/games/doom/freedoom2.wad' stands alone, with no "
                 "level chosen: kvellan6 --levels all "
                 "/usr/share/games/doom/freedoom2.wad changes every level of "
                 "it"},
        SlipCase{"Tom's$maps.wad", std::nullopt,
                 "'Tom's$maps.wad' stands alone, with no level chosen: "
                 "kvellan6 --levels all 'Tom'\\''s$maps.wad' changes every "
                 "level of it"},
        // Nothing to tell: what was expected alone.
        SlipCase{"", std::nullopt, ""},
        SlipCase{"x.wad y.wad", std::nullopt, ""},
        SlipCase{"/H x", std::nullopt, ""}, SlipCase{"/HELP", std::nullopt, ""},
        SlipCase{"-LE11 x.wad", "out.wad",
                 "'-LE11' stands first: the start switch -LSxy comes before "
                 "it"}),
    [](const auto& info) {
      // Named by position, because GoogleTest allows no blanks, dashes or dots in a test name and
      // the command tails are full of them. Inserting a case renumbers those after it.
      return std::string("Slip").append(std::to_string(info.index));
    });

}  // namespace
}  // namespace kv
