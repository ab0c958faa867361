// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/provenance_lump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kv {
namespace {

// The value on the line of a key; nothing where there is no such line.
std::optional<std::string> ValueOf(const std::string& text,
                                   const std::string& key) {
  std::string start = key;
  start.append(": ");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (text.compare(at, start.size(), start) == 0) {
      return text.substr(at + start.size(), end - at - start.size());
    }
    at = end + 1;
  }
  return std::nullopt;
}

// Files are named without their folders, and a byte that would break the
// line, or read as the start of such an escape, is written as \xNN; the
// others stay, UTF-8 included.
TEST(ProvenanceText, NamesFilesWithoutTheirFoldersOnOneLineEach) {
  struct Case {
    std::string path;
    std::string shown;
  };
  const Case cases[] = {
      {"freedoom1.wad", "freedoom1.wad"},
      {"/usr/share/games/doom/freedoom1.wad", "freedoom1.wad"},
      {"../my maps/v2.wad", "v2.wad"},
      {"line\nbreak.wad", "line\\x0Abreak.wad"},
      {"tab\t\r\x7f.wad", "tab\\x09\\x0D\\x7F.wad"},
      {"back\\slash.wad", "back\\x5Cslash.wad"},
      {"caf\xc3\xa9.wad", "caf\xc3\xa9.wad"},
  };
  for (const Case& c : cases) {
    Options options;
    options.iwad = c.path;
    const RunRequest request =
        ReadRunRequest(std::string("-LS11 -LE49 ").append(c.path), options);
    const std::string text =
        ProvenanceText({23, 59, 59, 99}, options, request, 12);
    EXPECT_EQ(ValueOf(text, "wad"), c.shown) << c.path;
    EXPECT_EQ(ValueOf(text, "options"), std::string("--iwad ").append(c.shown))
        << c.path;
    EXPECT_EQ(ValueOf(text, "levels"), "-LS11 -LE49");
    EXPECT_EQ(ValueOf(text, "seed"), "23:59:59.99");
    EXPECT_EQ(ValueOf(text, "wad-size"), "12");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << c.path;
  }
}

// Chosen with --levels, the levels are its LIST as given.
TEST(ProvenanceText, GivesTheLevelsAsChosen) {
  Options options;
  options.levels = "MAP05-MAP12,map15";
  const RunRequest request = ReadRunRequest("maps.wad", options);
  const std::string text = ProvenanceText({12, 0, 0, 50}, options, request, 7);
  EXPECT_EQ(ValueOf(text, "levels"), "MAP05-MAP12,map15");
  EXPECT_EQ(ValueOf(text, "wad"), "maps.wad");
  EXPECT_EQ(ValueOf(text, "options"), "none");
}

// The groups kept shape what is written, so they are named, in the
// groups' order; --dry-run and --report shape nothing of it.
TEST(ProvenanceText, NamesTheGroupsKept) {
  Options options;
  options.keep.walls.set(6).set(3);
  options.dryRun = true;
  options.report = "changes.tsv";
  const RunRequest request = ReadRunRequest("-LS11 -LE11 maps.wad", options);
  EXPECT_EQ(
      ValueOf(ProvenanceText({12, 0, 0, 50}, options, request, 7), "options"),
      "--keep key-doors,lights");
  options.keep = {};
  EXPECT_EQ(
      ValueOf(ProvenanceText({12, 0, 0, 50}, options, request, 7), "options"),
      "none");
}

// Every option that shapes the draw is named, in one order, whatever the
// order given.
TEST(ProvenanceText, NamesEveryOptionThatShapesTheDraw) {
  Options options;
  options.sameLook = true;
  options.everyTexture = true;
  options.sameSize = true;
  options.flats = true;
  options.keep.walls.set(0);
  options.keep.flats.set(IndexOf(FlatGroupId::kGround));
  options.seed = TimeOfDay{1, 2, 3, 4};
  options.iwad = "/games/doom2.wad";
  const RunRequest request = ReadRunRequest("-LS11 -LE11 maps.wad", options);
  EXPECT_EQ(
      ValueOf(ProvenanceText({1, 2, 3, 4}, options, request, 7), "options"),
      "--iwad doom2.wad --same-size --every-texture --same-look --flats "
      "--keep switches,ground-flats");
}

// A run with --same-look says that its look-alikes were drawn in one step,
// as earlier builds did not draw them; any other run's lump is as before.
TEST(ProvenanceText, SaysHowALookAlikeWasDrawn) {
  Options options;
  const RunRequest request = ReadRunRequest("-LS11 -LE11 maps.wad", options);
  EXPECT_EQ(ValueOf(ProvenanceText({1, 2, 3, 4}, options, request, 7), "draw"),
            std::nullopt);
  options.sameLook = true;
  const std::string text = ProvenanceText({1, 2, 3, 4}, options, request, 7);
  EXPECT_EQ(ValueOf(text, "draw"), "look-alike in one step");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

// A run and its repeat with the seed it named write the same lump: the
// seed has its line, given or not, and --seed is not among the options.
TEST(ProvenanceText, IsTheSameWhetherTheSeedWasGivenOrRead) {
  Options read;
  read.sameSize = true;
  Options given = read;
  given.seed = TimeOfDay{21, 7, 30, 5};
  const RunRequest request = ReadRunRequest("-LS11 -LE49 doom.wad", read);
  const std::string text = ProvenanceText({21, 7, 30, 5}, read, request, 7);
  EXPECT_EQ(ProvenanceText({21, 7, 30, 5}, given, request, 7), text);
  EXPECT_EQ(ValueOf(text, "seed"), "21:07:30.05");
  EXPECT_EQ(ValueOf(text, "options"), "--same-size");
}

}  // namespace
}  // namespace kv
