// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/kept_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/option_parser.h"

namespace kv {
namespace {

// Numbered as --keep numbers them: the walls' 1 to 10, the flats' 11 to 16.
KeptGroups GroupsOf(std::initializer_list<int> numbers) {
  KeptGroups groups;
  for (const int number : numbers) {
    if (number <= 10) {
      groups.walls.set(number - 1);
    } else {
      groups.flats.set(number - 11);
    }
  }
  return groups;
}

// Each group alone, by its name and by its number, and several in any
// order, written back by name in the groups' order.
TEST(KeptGroups, ReadsNamesAndNumbersJoinedByCommas) {
  struct Case {
    std::string list;
    KeptGroups groups;
    std::string text;
  };
  const Case cases[] = {
      {"switches", GroupsOf({1}), "switches"},
      {"1", GroupsOf({1}), "switches"},
      {"big-doors", GroupsOf({2}), "big-doors"},
      {"doors", GroupsOf({3}), "doors"},
      {"key-doors", GroupsOf({4}), "key-doors"},
      {"4", GroupsOf({4}), "key-doors"},
      {"door-tracks", GroupsOf({5}), "door-tracks"},
      {"tech-walls", GroupsOf({6}), "tech-walls"},
      {"lights", GroupsOf({7}), "lights"},
      {"steps", GroupsOf({8}), "steps"},
      {"plain-walls", GroupsOf({9}), "plain-walls"},
      {"detail-walls", GroupsOf({10}), "detail-walls"},
      {"10", GroupsOf({10}), "detail-walls"},
      {"lights,key-doors", GroupsOf({4, 7}), "key-doors,lights"},
      {"9,detail-walls,6", GroupsOf({6, 9, 10}),
       "tech-walls,plain-walls,detail-walls"},
      {"steps,8,steps", GroupsOf({8}), "steps"},
      // Either case, as a level's name; the text gives the name as listed.
      {"KEY-DOORS", GroupsOf({4}), "key-doors"},
      {"Lights,plain-Walls", GroupsOf({7, 9}), "lights,plain-walls"},
      // The flats' groups, after the walls'.
      {"light-flats", GroupsOf({11}), "light-flats"},
      {"12", GroupsOf({12}), "top-flats"},
      {"step-flats", GroupsOf({13}), "step-flats"},
      {"ground-flats", GroupsOf({14}), "ground-flats"},
      {"hell-flats", GroupsOf({15}), "hell-flats"},
      {"16", GroupsOf({16}), "plain-flats"},
      {"plain-flats,lights,Light-Flats,2", GroupsOf({2, 7, 11, 16}),
       "big-doors,lights,light-flats,plain-flats"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadKeptGroups(c.list), c.groups) << c.list;
    EXPECT_EQ(KeptGroupsText(c.groups), c.text) << c.list;
  }
  EXPECT_EQ(KeptGroupsText({}), "");
}

// A name is spelt as the help lists it, in either case; a number has no
// padding.
TEST(KeptGroups, RefusesWhatNamesNoGroup) {
  for (const char* list :
       {"", "walls", "KEY_DOORS", "key_doors", "keydoors", "flats",
        "light_flats", "0", "17", "04", "+4", " 4", "4 ", "key-doors,",
        ",key-doors", "lights,,steps", "switches;doors"}) {
    EXPECT_THROW(ReadKeptGroups(list), UsageFault) << "'" << list << "'";
  }
}

TEST(KeptGroups, NamesTheItemItRefusesAndEveryGroup) {
  try {
    ReadKeptGroups("lights,frob");
    FAIL() << "frob was read";
  } catch (const UsageFault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "option '--keep' names no group 'frob'; the groups are "
              "switches, big-doors, doors, key-doors, door-tracks, "
              "tech-walls, lights, steps, plain-walls, detail-walls, "
              "light-flats, top-flats, step-flats, ground-flats, hell-flats, "
              "plain-flats, or their numbers 1-16");
  }
}

}  // namespace
}  // namespace kv
