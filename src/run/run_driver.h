// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_RUN_DRIVER_H_
#define KVELLAN6_RUN_RUN_DRIVER_H_

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "base/clock.h"
#include "cli/options.h"
#include "textscreen/terminal.h"
#include "wad/file_system.h"

namespace kv {

// What a run needs of the world outside. The terminal is opened only when the
// screen is used, so that the help text leaves the terminal alone.
struct Platform {
  // Standard output, for the texts that are no screen: the help, the
  // version, the listing of --list.
  std::ostream& helpOutput;
  std::ostream& errorOutput;
  FileSystem& files;
  Clock& clock;
  std::function<std::unique_ptr<Terminal>()> openTerminal;
};

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFault = 1;
inline constexpr int kExitUsage = 2;

// The whole run of a command tail, from the main screen to the exit
// sequence, with the options given in front of it. Returns the exit status:
// 0 after a completed run, 1 after a fault.
int RunProgram(const std::string& commandTail, Platform& platform,
               const Options& options = {});

// --list FILE: the levels of the WAD at path on standard output
// (LevelListingText), without a screen. The WAD is only read, and locked
// shared, as a dry run reads it. Returns 0, or 1 after a fault, which
// standard error names as a run's error trap does.
int ListLevelsOf(const std::string& path, Platform& platform);

}  // namespace kv

#endif  // KVELLAN6_RUN_RUN_DRIVER_H_
