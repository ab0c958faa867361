// Feeds arbitrary bytes to the whole job as the WAD, in memory, with a fixed
// clock. In place, it checks after every run that the file can only have
// gained whole substitutions: the same length, every changed byte inside a
// texture field that the walk visits in a chosen level's SIDEDEFS, the field
// having held a table name and now holding a name of the same group, one the
// WAD's texture list defines and never its first texture; and after a fault,
// not one byte changed. Written out (-o), it checks that the WAD is never
// changed, that a run that fails leaves the earlier output as it was, and
// that the PWAD of a run that succeeds holds exactly the chosen maps, whose
// SIDEDEFS lumps pass the same judgement; and that no temporary file is left
// either way.
//
// The first input byte chooses the first level among the 81 of worlds 1 to
// 9, the second how many after it and whether they are written out; the
// rest is the WAD.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_driver.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_terminal.h"
#include "support/walk_oracle.h"

namespace {

constexpr const char* kPath = "FUZZ.WAD";
constexpr const char* kOutput = "OUT.WAD";
constexpr const char* kEarlierOutput = "an earlier run's PWAD";

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "whole_job_fuzzer: %s\n", why.c_str());
  std::abort();
}

// "-LSwl -LEwl": a start among the 81 levels and an end never before it, so
// that the walk runs.
std::string CommandTailFor(std::uint8_t first, std::uint8_t more) {
  const int start = first % 81;  // 0-based play order
  const int end = start + (more >> 1) % (81 - start);
  auto levelSwitch = [](const char* letters, int order) {
    return std::string("-") + letters + std::to_string(order / 9 + 1) +
           std::to_string(order % 9 + 1);
  };
  return levelSwitch("LS", start) + " " + levelSwitch("LE", end) + " " + kPath;
}

void CheckInPlace(int status, const std::string& before,
                  const std::string& after, const std::string& commandTail) {
  if (after.size() != before.size()) Fail("the file changed its length");
  if (status == 1 && after != before) Fail("a failed run changed the file");
  if (const std::optional<std::string> damage =
          kv::testing::FindDamage(before, after, commandTail)) {
    Fail(*damage);
  }
}

void CheckWrittenOut(int status, const std::string& before,
                     const kv::MemoryFileSystem& files,
                     const std::string& commandTail) {
  if (files.Contents(kPath) != before)
    Fail("a run written out changed the WAD");
  if (files.Paths() != std::vector<std::string>{kPath, kOutput}) {
    Fail("a temporary file was left");
  }
  const std::string output = files.Contents(kOutput);
  if (status == 1) {
    if (output != kEarlierOutput) Fail("a failed run replaced the output");
    return;
  }
  if (const std::optional<std::string> damage =
          kv::testing::FindOutputDamage(before, output, commandTail)) {
    Fail(*damage);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  const std::string commandTail = CommandTailFor(data[0], data[1]);
  const bool writtenOut = (data[1] & 1) != 0;
  const std::string before(reinterpret_cast<const char*>(data + 2), size - 2);

  kv::MemoryFileSystem files;
  files.Add(kPath, before);
  kv::Options options;
  if (writtenOut) {
    files.SetReadOnly(kPath);
    files.Add(kOutput, kEarlierOutput);
    options.output = kOutput;
  }
  kv::FixedClock clock(kv::TimeOfDay{12, 0, 0, 50});
  kv::testing::ScriptedTerminal terminal;
  std::ostringstream help, errors;
  kv::Platform platform{help, errors, files, clock,
                        [&terminal] { return terminal.Lend(); }};
  const int status = kv::RunProgram(commandTail, platform, options);

  if (status != 0 && status != 1) Fail("exit status " + std::to_string(status));
  if (writtenOut) {
    CheckWrittenOut(status, before, files, commandTail);
  } else {
    CheckInPlace(status, before, files.Contents(kPath), commandTail);
  }
  return 0;
}
