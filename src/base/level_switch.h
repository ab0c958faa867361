// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_BASE_LEVEL_SWITCH_H_
#define KVELLAN6_BASE_LEVEL_SWITCH_H_

namespace kv {

// One level switch as read from its fixed columns: the world and level digits
// (0 when the switch is missing or a character is not a digit). Read by the
// command line, shown by the main screen.
struct LevelSwitch {
  int world = 0;
  int level = 0;
};

// A world or level that the START/END table leaves blank: the levels that
// --levels all chooses are known only once the WAD's directory is read.
inline constexpr int kNotYetKnown = -1;

}  // namespace kv

#endif  // KVELLAN6_BASE_LEVEL_SWITCH_H_
