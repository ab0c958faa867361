// SPDX-License-Identifier: GPL-2.0-or-later
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "platform/standard_descriptors.h"
#include "platform/system_clock.h"
#include "run/run_command.h"
#include "run/standard_error.h"
#include "tty/terminal_choice.h"

// Readies the process, bundles the real streams, files, clock and terminal opener, and returns
// what the run command makes of the arguments as exit status.
int main(int argc, char* argv[]) {
  // Before anything else is opened, so that nothing takes their numbers.
  try {
    kv::OpenClosedStandardDescriptors();
  } catch (const std::exception& fault) {
    kv::Complain(std::cerr, fault.what());
    return kv::kExitFault;
  }
  kv::IgnoreFileSizeSignal();
  kv::PosixFileSystem files;
  kv::SystemClock clock;
  const kv::NoteSink sayOnStandardError = [](const std::string& note) {
    kv::Complain(std::cerr, note);
  };
  // The terminal opener runs only when called and holds sayOnStandardError by reference, so that
  // must outlive it.
  kv::Platform platform{std::cout, std::cerr, files, clock,
                        [&] { return kv::OpenTerminal(sayOnStandardError); }};
  // Skips the program's name: an argc of 3 gives two strings, 1 gives none.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return kv::RunCommand(arguments, platform);
}
