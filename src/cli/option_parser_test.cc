// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/option_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kv {
namespace {

// A flag, an option with a value and one whose value a function reads, as
// the parser meets them in any table.
struct TestFields {
  bool flag = false;
  std::optional<std::string> output;
  std::optional<int> digit;
  std::string tags;
};

void ReadDigit(std::string_view value, TestFields& fields) {
  if (value.size() != 1 || value[0] < '0' || value[0] > '9') {
    ThrowUsageFault("not a digit: ", value, "");
  }
  fields.digit = value[0] - '0';
}

void AddTag(std::string_view value, TestFields& fields) {
  fields.tags.append(value);
}

void SetFlagAndTag(TestFields& fields) {
  fields.flag = true;
  fields.tags.append("both");
}

constexpr Option<TestFields> kTestTable[] = {
    {"flag", 'f', &TestFields::flag},
    {"output", 'o', &TestFields::output},
    {"long-only", '\0', &TestFields::flag},
    {"digit", 'd', ReadDigit},
    {"tag", 't', AddTag, true},
    {"both", 'b', SetFlagAndTag},
};

struct Read {
  TestFields fields;
  std::size_t taken = 0;
};

Read ReadTestOptions(const std::vector<std::string>& words) {
  Read read;
  read.taken = ReadOptions(
      words, std::span<const Option<TestFields>>(kTestTable), read.fields);
  return read;
}

struct ParseCase {
  std::vector<std::string> words;
  bool flag;
  std::optional<std::string> output;
  std::size_t taken;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  for (const std::string& word : c.words) *os << '[' << word << ']';
}

class ReadOptionsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReadOptionsTest, TakesTheOptionsInFrontAndStopsAtTheFirstOtherWord) {
  const ParseCase& c = GetParam();
  const Read read = ReadTestOptions(c.words);
  EXPECT_EQ(read.fields.flag, c.flag);
  EXPECT_EQ(read.fields.output, c.output);
  EXPECT_EQ(read.taken, c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ReadOptionsTest,
    ::testing::Values(
        ParseCase{{}, false, std::nullopt, 0},
        ParseCase{{"-LS11", "-LE11", "x.wad"}, false, std::nullopt, 0},
        ParseCase{{"-f", "-LS11"}, true, std::nullopt, 1},
        ParseCase{{"--flag", "--long-only"}, true, std::nullopt, 2},
        // The three ways to give a value; the value may be anything.
        ParseCase{{"--output=a.wad", "-LS11"}, false, "a.wad", 1},
        ParseCase{{"--output", "a.wad", "-LS11"}, false, "a.wad", 2},
        ParseCase{{"-o", "a.wad", "-LS11"}, false, "a.wad", 2},
        ParseCase{{"--output=x=y"}, false, "x=y", 1},
        // A short option's value may be glued to it, as getopt takes it.
        ParseCase{{"-oa.wad", "-LS11"}, false, "a.wad", 1},
        ParseCase{{"-o-LS11", "x"}, false, "-LS11", 1},
        ParseCase{{"-o=a"}, false, "=a", 1},
        ParseCase{{"-o", "--"}, false, "--", 2},
        ParseCase{{"-o", "-f"}, false, "-f", 2},
        // A flag may stand twice, and means what it means once.
        ParseCase{{"-f", "--flag", "-f"}, true, std::nullopt, 3},
        // "--" ends the options and is taken with them.
        ParseCase{{"--", "--flag"}, false, std::nullopt, 1},
        ParseCase{{"-f", "--", "-o"}, true, std::nullopt, 2},
        // A word after the first other word is never an option.
        ParseCase{{"-LS11", "--flag"}, false, std::nullopt, 0},
        // Single-dash words that are no short option start the rest: the
        // fixed switches begin with one dash.
        ParseCase{{"-x", "-f"}, false, std::nullopt, 0},
        ParseCase{{"-fo", "x"}, false, std::nullopt, 0},
        // A flag takes nothing glued to it.
        ParseCase{{"-fx"}, false, std::nullopt, 0},
        ParseCase{{"-F"}, false, std::nullopt, 0},
        ParseCase{{"-"}, false, std::nullopt, 0},
        ParseCase{{"/H"}, false, std::nullopt, 0}));

// Given in any of the three ways, the value reaches the function, and a
// value it cannot read is a usage error.
TEST(ReadOptions, GivesAValueToItsFunction) {
  const std::pair<std::vector<std::string>, std::size_t> cases[] = {
      {{"--digit=7", "-LS11"}, 1},
      {{"--digit", "7", "-LS11"}, 2},
      {{"-d", "7"}, 2}};
  for (const auto& [words, taken] : cases) {
    const Read read = ReadTestOptions(words);
    EXPECT_EQ(read.fields.digit, 7) << words.front();
    EXPECT_EQ(read.taken, taken) << words.front();
  }
  EXPECT_THROW(ReadTestOptions({"-d", "12"}), UsageFault);
}

// A flag that stands for others sets them, and is a flag: nothing glued to
// it, no value.
TEST(ReadOptions, SetsTheFlagsAFlagStandsFor) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--both", "-LS11"},
        std::vector<std::string>{"-b", "-LS11"}}) {
    const Read read = ReadTestOptions(words);
    EXPECT_TRUE(read.fields.flag) << words.front();
    EXPECT_EQ(read.fields.tags, "both") << words.front();
    EXPECT_EQ(read.taken, 1u) << words.front();
  }
  EXPECT_EQ(ReadTestOptions({"-bx"}).taken, 0u);
  EXPECT_THROW(ReadTestOptions({"--both=yes"}), UsageFault);
}

// An option whose values add up may stand as often as it is given.
TEST(ReadOptions, TakesEveryValueOfAnOptionThatAddsThem) {
  const Read read = ReadTestOptions({"-ta", "--tag=b", "-o", "x", "-t", "c"});
  EXPECT_EQ(read.fields.tags, "abc");
  EXPECT_EQ(read.fields.output, "x");
  EXPECT_EQ(read.taken, 6u);
}

TEST(ReadOptions, RefusesWhatNoOptionMeans) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"--frob=x", "-LS11"}, "unknown option '--frob'"},
      {{"-f", "--frob"}, "unknown option '--frob'"},
      // Long names are whole and case-sensitive.
      {{"--out", "a.wad"}, "unknown option '--out'"},
      {{"--FLAG"}, "unknown option '--FLAG'"},
      {{"---flag"}, "unknown option '---flag'"},
      {{"--=x"}, "unknown option '--'"},
      {{"--output"}, "option '--output' needs a value"},
      {{"-f", "-o"}, "option '-o' needs a value"},
      {{"--flag=1"}, "option '--flag' takes no value"},
      {{"--flag="}, "option '--flag' takes no value"},
      {{"--digit"}, "option '--digit' needs a value"},
      {{"--digit=77"}, "not a digit: '77'"},
      {{"--digit="}, "option '--digit' has an empty value"},
      // An empty value names nothing.
      {{"--output="}, "option '--output' has an empty value"},
      {{"--output", ""}, "option '--output' has an empty value"},
      {{"-o", "", "x.wad"}, "option '-o' has an empty value"},
      // A value given twice, under any of its names: which one should win?
      {{"-o", "a", "--output=b"}, "option '--output' is given twice"},
      {{"--output", "a", "-ob"}, "option '-o' is given twice"},
      {{"-d", "1", "-f", "--digit", "1"}, "option '--digit' is given twice"},
  };
  for (const auto& [words, message] : cases) {
    try {
      ReadTestOptions(words);
      ADD_FAILURE() << "accepted " << words.front();
    } catch (const UsageFault& fault) {
      EXPECT_EQ(fault.what(), message);
    }
  }
}

}  // namespace
}  // namespace kv
