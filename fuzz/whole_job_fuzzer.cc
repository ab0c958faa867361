// Feeds arbitrary bytes to the whole job as the WAD, in memory, with a fixed
// clock, and checks after every run that the file can only have gained whole
// substitutions: the same length, every changed byte inside a texture field
// that the walk visits in a chosen level's SIDEDEFS, the field having held a
// table name and now holding a name of the same group, one the WAD's texture
// list defines and never its first texture; and after a fault, not one byte
// changed.
//
// The first input byte chooses the level range, the rest is the WAD.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "run/run_driver.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_terminal.h"
#include "support/walk_oracle.h"

namespace {

constexpr const char* kPath = "FUZZ.WAD";

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "whole_job_fuzzer: %s\n", why.c_str());
  std::abort();
}

// "-LSwl -LEwl" from one byte: a start and an end among the 27 levels, the
// end never before the start most of the time, so that the walk runs.
std::string CommandTailFor(std::uint8_t choice) {
  const int start = choice % 27;  // 0-based play order
  const int end = start + (choice / 27) % (27 - start);
  auto levelSwitch = [](const char* letters, int order) {
    return std::string("-") + letters + std::to_string(order / 9 + 1) +
           std::to_string(order % 9 + 1);
  };
  return levelSwitch("LS", start) + " " + levelSwitch("LE", end) + " " + kPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::string commandTail = CommandTailFor(data[0]);
  const std::string before(reinterpret_cast<const char*>(data + 1), size - 1);

  kv::MemoryFileSystem files;
  files.Add(kPath, before);
  kv::FixedClock clock(kv::TimeOfDay{12, 0, 0, 50});
  clock.AdvanceEachReading(7);
  kv::testing::ScriptedTerminal terminal;
  std::ostringstream help, errors;
  kv::Platform platform{help, errors, files, clock,
                        [&terminal] { return terminal.Lend(); }};
  const int status = kv::RunProgram(commandTail, platform);
  const std::string after = files.Contents(kPath);

  if (status != 0 && status != 1) Fail("exit status " + std::to_string(status));
  if (after.size() != before.size()) Fail("the file changed its length");
  if (status == 1 && after != before) Fail("a failed run changed the file");
  if (const std::optional<std::string> damage =
          kv::testing::FindDamage(before, after, commandTail)) {
    Fail(*damage);
  }
  return 0;
}
