/*
 * Hands the real streams, files, clock and terminal opener to RunCommand, whose result becomes the
 * exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "platform/system_clock.h"
#include "platform/terminal_choice.h"
#include "run/run_command.h"

int main(int argc, char* argv[]) {
  kv::PosixFileSystem files;
  kv::SystemClock clock;
  kv::Platform platform{std::cout, std::cerr, files, clock, kv::OpenTerminal};
  // Starts past argv[0], the program's name.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return kv::RunCommand(arguments, platform);
}
