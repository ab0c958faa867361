// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_command.h"

#include <ostream>

#include "cli/help_text.h"
#include "cli/options.h"
#include "run/standard_error.h"

namespace kv {
namespace {

// A text that never reaches standard output (a full disk) is a failure,
// not a success with nothing printed.
int Print(void (*show)(std::ostream&), Platform& platform) {
  show(platform.helpOutput);
  if (platform.helpOutput) return kExitSuccess;
  Complain(platform.errorOutput, "cannot write to standard output");
  return kExitFault;
}

}  // namespace

// Mended (gnu-options): the options stand in front of the switches, as on
// any Linux tool; the original took every word for part of its command
// line, so "-h" drew the screen and stopped with "INVALID LEVEL SPECIFIED".
int RunCommand(std::span<const std::string> arguments, Platform& platform) {
  Arguments parsed;
  try {
    parsed = ParseArguments(arguments);
  } catch (const UsageFault& fault) {
    Complain(platform.errorOutput,
             std::string(fault.what()).append("; ").append(kHelpHint));
    return kExitUsage;
  }
  if (parsed.options.help) return Print(ShowUsage, platform);
  if (parsed.options.version) return Print(ShowVersion, platform);
  if (parsed.options.list) return ListLevelsOf(*parsed.options.list, platform);

  const std::string& commandTail = parsed.commandTail;
  if (IsHelpRequest(commandTail)) return Print(ShowHelp, platform);
  return RunProgram(commandTail, platform, parsed.options);
}

}  // namespace kv
