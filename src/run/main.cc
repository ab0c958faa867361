#include <iostream>

#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "platform/terminal_choice.h"
#include "run/command_tail.h"
#include "run/run_driver.h"

int main(int argc, char* argv[]) {
  kv::PosixFileSystem files;
  kv::SystemClock clock;
  kv::Platform platform{std::cout, std::cerr, files, clock, kv::OpenTerminal};
  return kv::RunProgram(kv::FormCommandTail(argc, argv), platform);
}
