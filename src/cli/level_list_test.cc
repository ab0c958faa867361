// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/level_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/option_parser.h"

namespace kv {
namespace {

// The names a list comes to, "all" first where it is among them.
std::vector<std::string> NamesOf(const LevelList& list) {
  // The order of list.named is kept and nothing is sorted or thinned out here, so a comparison
  // with the expected names also tests the parser's own ordering and removal of repeats.
  std::vector<std::string> names;
  // The flag does not swallow the levels named beside it: "MAP07,all,MAP02" comes to all, MAP02,
  // MAP07.
  if (list.all) names.push_back("all");
  for (const NamedLevel& level : list.named) names.push_back(NameOf(level));
  return names;
}

// A list as typed and the names NamesOf must give for it: "all" first if present, then each level
// once in play order.
struct ListCase {
  const char* list;
  std::vector<std::string> names;
};

// GoogleTest finds this overload through the namespace of ListCase and uses it to show the
// parameter; without it a failure would show the struct's raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.list; }

class LevelListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(LevelListTest, NamesEachLevelOnceInPlayOrder) {
  // Whole vectors are compared, so a missing level, a repeat or a wrong order fails the case.
  EXPECT_EQ(NamesOf(ParseLevelList(GetParam().list)), GetParam().names);
}

// A range is walked by play order number: E1M8 is 8 and E2M2 is 9 + 2 = 11, so E1M8-E2M2 gives the
// four levels 8 to 11.
INSTANTIATE_TEST_SUITE_P(
    Lists, LevelListTest,
    ::testing::Values(ListCase{"MAP15", {"MAP15"}}, ListCase{"e2m3", {"E2M3"}},
                      ListCase{"Map01", {"MAP01"}}, ListCase{"E9M9", {"E9M9"}},
                      ListCase{"MAP99", {"MAP99"}},
                      ListCase{"MAP05-MAP08",
                               {"MAP05", "MAP06", "MAP07", "MAP08"}},
                      // Across worlds, in play order.
                      ListCase{"E1M8-E2M2", {"E1M8", "E1M9", "E2M1", "E2M2"}},
                      ListCase{"map09-MAP11", {"MAP09", "MAP10", "MAP11"}},
                      ListCase{"MAP80-MAP82", {"MAP80", "MAP81", "MAP82"}},
                      ListCase{"E4M4-E4M4", {"E4M4"}},
                      // Repeats and overlaps count once, and the order typed
                      // does not matter.
                      ListCase{"MAP03,MAP01,MAP03", {"MAP01", "MAP03"}},
                      ListCase{"MAP02-MAP04,MAP03-MAP05,map01",
                               {"MAP01", "MAP02", "MAP03", "MAP04", "MAP05"}},
                      // ExMy levels come before MAPnn ones.
                      ListCase{"MAP01,E1M1", {"E1M1", "MAP01"}},
                      ListCase{"all", {"all"}}, ListCase{"ALL", {"all"}},
                      ListCase{"MAP07,all,MAP02", {"all", "MAP02", "MAP07"}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must differ, which rules out
      // the lists themselves with their dashes and commas. The index gives List0, List1 and so on,
      // so a case put in the middle renames those after it.
      return std::string("List").append(std::to_string(info.index));
    });

TEST(ParseLevelList, RefusesWhatNamesNoLevel) {
  // Each message leaves out the option's prefix, which is added at the comparison. An item is
  // split at its first dash only, so MAP01-MAP02-MAP03 is refused for its second half,
  // "MAP02-MAP03".
  const std::pair<const char*, std::string> cases[] = {
      {"MAP00", "'MAP00' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"MAP100", "'MAP100' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"E0M1", "'E0M1' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"E1M0", "'E1M0' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"E10M1", "'E10M1' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"MAP5", "'MAP5' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"15", "'15' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {" MAP01", "' MAP01' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"MAP01,MAPXX", "'MAPXX' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"MAP01-", "'' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"-MAP01", "'' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"MAP01-MAP02-MAP03",
       "'MAP02-MAP03' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"all-MAP05", "'all' is no level (E1M1 to E9M9, MAP01 to MAP99)"},
      {"MAP05-E1M1", "'MAP05-E1M1' joins levels of two kinds"},
      {"E1M1-MAP05", "'E1M1-MAP05' joins levels of two kinds"},
      {"MAP12-MAP05", "'MAP12-MAP05' runs backwards"},
      {"E2M1-E1M9", "'E2M1-E1M9' runs backwards"},
  };
  for (const auto& [list, message] : cases) {
    // Both entry points are checked on the same list, so that they cannot come to disagree on what
    // is refused.
    EXPECT_FALSE(NamesLevels(list)) << list;
    try {
      ParseLevelList(list);
      // Reached only if nothing was thrown. It records a failure without leaving the test, so the
      // remaining lists are still tried.
      ADD_FAILURE() << "accepted " << list;
    } catch (const UsageFault& fault) {
      EXPECT_EQ(fault.what(), "option '--levels': " + message) << list;
    }
  }
  // Lists that must pass, or a NamesLevels that refused everything would go unnoticed.
  for (const char* list : {"all", "e1m1,MAP05-MAP07", "MAP99"}) {
    EXPECT_TRUE(NamesLevels(list)) << list;
  }
}

TEST(ParseLevelList, RefusesAnEmptyItem) {
  // In "MAP01," the comma at 5 moves the start to 6, the list's length; substr there is valid and
  // gives the empty item that is refused.
  for (const char* list : {",", "MAP01,", ",MAP01", "MAP01,,MAP03"}) {
    EXPECT_FALSE(NamesLevels(list)) << list;
    try {
      ParseLevelList(list);
      ADD_FAILURE() << "accepted " << list;
    } catch (const UsageFault& fault) {
      // The message quotes the whole list, as an empty item has nothing of its own to show.
      EXPECT_EQ(fault.what(), std::string("option '--levels' has an empty "
                                          "item: '")
                                  .append(list)
                                  .append("'"));
    }
  }
}

}  // namespace
}  // namespace kv
