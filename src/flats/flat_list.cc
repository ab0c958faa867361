// SPDX-License-Identifier: GPL-2.0-or-later
#include "flats/flat_list.h"

#include <span>
#include <string>
#include <unordered_map>

namespace kv {
namespace {

// The flats of DOOM and DOOM II by what they show, their names read as
// Freedoom draws them, and Freedoom's own (AQFnnn, FCGRATEn, DUMMYn) after.
// DOOM's liquids (NUKAGE, FWATER, SWATER, LAVA, BLOOD, and DOOM II's SLIME01
// to SLIME12 and RROCK05 to RROCK08) are in no group: every engine animates
// them.
constexpr std::string_view kLights[] = {
    "CEIL1_2", "CEIL1_3", "CEIL3_4", "CEIL3_6", "CEIL4_3", "FLAT2", "FLAT17",
    "FLOOR1_1", "FLOOR1_7", "GRNLITE1", "TLITE6_1", "TLITE6_4", "TLITE6_5",
    "TLITE6_6",
    // Freedoom's lit panels, white and coloured.
    "AQF010", "AQF011", "AQF012", "AQF013", "AQF014", "AQF015", "AQF035",
    "AQF036", "AQF037", "AQF038", "AQF039", "AQF040", "AQF041", "AQF042",
    "AQF043", "AQF044", "AQF058", "AQF059", "AQF060", "AQF061", "AQF062",
    "AQF063", "AQF064", "AQF065", "AQF066"};
// The tops of consoles, computers and crates.
constexpr std::string_view kTops[] = {
    "COMP01", "CONS1_1", "CONS1_5", "CONS1_7", "CONS1_9", "CRATOP1", "CRATOP2"};
// A step's edge, and Freedoom's stripes that mark one.
constexpr std::string_view kSteps[] = {"STEP1", "STEP2", "AQF018", "AQF019"};
// Grass, earth and rock.
constexpr std::string_view kGround[] = {
    "FLAT10",  "FLAT5_7", "FLAT5_8", "FLOOR6_2", "FLOOR7_1", "FLOOR7_2",
    "GRASS1",  "GRASS2",  "GRNROCK", "MFLR8_2",  "MFLR8_3",  "MFLR8_4",
    "RROCK03", "RROCK04", "RROCK09", "RROCK10",  "RROCK11",  "RROCK12",
    "RROCK13", "RROCK14", "RROCK15", "RROCK16",  "RROCK17",  "RROCK18",
    "RROCK19", "RROCK20", "SLIME13", "AQF007",   "AQF008",   "AQF022",
    "AQF023"};
// Flesh, skulls and the demons' marble.
constexpr std::string_view kHell[] = {
    "DEM1_1",  "DEM1_2",  "DEM1_3",  "DEM1_4",  "DEM1_5", "DEM1_6",
    "FLAT5_6", "SFLR6_1", "SFLR6_4", "SFLR7_1", "SFLR7_4"};
// Built floors and ceilings: metal, tiles, stone, wood, grates.
constexpr std::string_view kPlain[] = {
    "CEIL1_1",  "CEIL3_1",  "CEIL3_2",  "CEIL3_3",  "CEIL3_5",  "CEIL4_1",
    "CEIL4_2",  "CEIL5_1",  "CEIL5_2",  "FLAT1",    "FLAT1_1",  "FLAT1_2",
    "FLAT1_3",  "FLAT3",    "FLAT4",    "FLAT5",    "FLAT5_1",  "FLAT5_2",
    "FLAT5_3",  "FLAT5_4",  "FLAT5_5",  "FLAT8",    "FLAT9",    "FLAT14",
    "FLAT18",   "FLAT19",   "FLAT20",   "FLAT23",   "FLOOR0_1", "FLOOR0_2",
    "FLOOR0_3", "FLOOR0_5", "FLOOR0_6", "FLOOR0_7", "FLOOR1_6", "FLOOR3_3",
    "FLOOR4_1", "FLOOR4_5", "FLOOR4_6", "FLOOR4_8", "FLOOR5_1", "FLOOR5_2",
    "FLOOR5_3", "FLOOR5_4", "FLOOR6_1", "MFLR8_1",  "SLIME14",  "SLIME15",
    "SLIME16",  "FCGRATE1", "FCGRATE2", "AQF001",   "AQF002",   "AQF003",
    "AQF004",   "AQF005",   "AQF006",   "AQF009",   "AQF016",   "AQF017",
    "AQF020",   "AQF021",   "AQF024",   "AQF025",   "AQF026",   "AQF027",
    "AQF028",   "AQF029",   "AQF030",   "AQF031",   "AQF032",   "AQF033",
    "AQF034",   "AQF045",   "AQF046",   "AQF047",   "AQF048",   "AQF049",
    "AQF050",   "AQF051",   "AQF052",   "AQF053",   "AQF054",   "AQF055",
    "AQF056",   "AQF057",   "AQF067",   "AQF068",   "AQF069",   "AQF070",
    "AQF071",   "AQF072",   "AQF073",   "AQF074",   "AQF075",   "AQF076"};

// The sky the engines draw in place of a flat of this name.
constexpr std::string_view kSky[] = {"F_SKY1"};
// The teleporters' pads: DOOM's GATE1 to GATE4, and FLAT22, which Freedoom
// draws as a glowing disc and lays under 18 of its maps' teleporters and 13
// of the spots they send the player to.
constexpr std::string_view kPads[] = {"GATE1", "GATE2", "GATE3", "GATE4",
                                      "FLAT22"};
// DOOM II's lava rock, glowing cracks and embers that no engine moves,
// which the maps lay under floors that hurt.
constexpr std::string_view kHazards[] = {"RROCK01", "RROCK02"};
// Freedoom's placeholders, black.
constexpr std::string_view kBlanks[] = {"DUMMY1", "DUMMY2", "DUMMY3"};

using Listings = std::unordered_map<std::string_view, FlatListing>;

Listings MakeListings() {
  Listings listings;
  const auto group = [&](std::span<const std::string_view> names,
                         FlatGroupId id) {
    for (const std::string_view name : names) listings[name].group = id;
  };
  const auto stay = [&](std::span<const std::string_view> names, FlatStay why) {
    for (const std::string_view name : names) listings[name].stay = why;
  };
  group(kLights, FlatGroupId::kLights);
  group(kTops, FlatGroupId::kTops);
  group(kSteps, FlatGroupId::kSteps);
  group(kGround, FlatGroupId::kGround);
  group(kHell, FlatGroupId::kHell);
  group(kPlain, FlatGroupId::kPlain);
  stay(kSky, FlatStay::kSky);
  stay(kPads, FlatStay::kPad);
  stay(kHazards, FlatStay::kHazard);
  stay(kBlanks, FlatStay::kBlank);
  return listings;
}

}  // namespace

std::optional<FlatListing> ListingOf(std::string_view name) {
  static const Listings listings = MakeListings();
  const auto found = listings.find(name.substr(0, name.find('\0')));
  if (found == listings.end()) return std::nullopt;
  return found->second;
}

}  // namespace kv
