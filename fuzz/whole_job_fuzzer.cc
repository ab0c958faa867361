// SPDX-License-Identifier: GPL-2.0-or-later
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
// either way. With --keep no field that held a name of a kept group
// changes, and in place every other byte is the plain run's. A dry run
// changes no file, ends as the run does, and with -o reports what the run
// writes. A further run of the same job with --every-texture, --same-look
// or both reads the looks of the WAD's textures and is judged the same way,
// a name the list defines free to change into another with every texture.
// In place, an input of odd length runs once more on the WAD made sparse, a
// hole punched into it on a full disk, where a write that reaches the hole
// fails: the run must end as the one on the same bytes stored whole and
// write what it writes, and may fail only where a field it changes reaches
// into the hole, every byte then the WAD's or that run's.
//
// Every input runs once more with --flats, in place or written out as the
// first run: it may end in a fault where the first passed (SECTORS damaged,
// no flats), changing nothing then, but never pass where the first failed;
// in place every byte is the first run's but in the floor and ceiling
// fields of a chosen level's SECTORS, each changed one from a flat of the
// WAD to another, never the sky, a pad, an animated flat or the floor of
// a sector that hurts; written out, every lump of its PWAD is the first
// run's but its origin and, of the same length, its SECTORS.
//
// The first input byte chooses the first level among the 81 of worlds 1 to
// 9 and, by how many times 81 it holds, whether groups are kept (bit 0) and
// whether it is a dry run (bit 1); the second how many levels after it and
// whether they are written out; the two lowest bits of the exclusive-or of
// the two whether the further run takes --same-look (bit 0) and
// --every-texture (bit 1); the rest is the WAD.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/walk_oracle.h"

namespace {

constexpr const char* kPath = "FUZZ.WAD";
constexpr const char* kOutput = "OUT.WAD";
constexpr const char* kReport = "REPORT.TSV";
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
                  const std::string& after, const std::string& commandTail,
                  const kv::testing::JobOptions& judged) {
  if (after.size() != before.size()) Fail("the file changed its length");
  if (status == 1 && after != before) Fail("a failed run changed the file");
  if (const std::optional<std::string> damage =
          kv::testing::FindDamage(before, after, commandTail, judged)) {
    Fail(*damage);
  }
}

void CheckWrittenOut(int status, const std::string& before,
                     const kv::MemoryFileSystem& files,
                     const std::string& commandTail,
                     const kv::testing::JobOptions& judged, bool reported) {
  if (files.Contents(kPath) != before)
    Fail("a run written out changed the WAD");
  std::vector<std::string> paths = {kPath, kOutput};
  if (reported && status == 0) paths.push_back(kReport);
  std::sort(paths.begin(), paths.end());
  if (files.Paths() != paths) Fail("a temporary file was left");
  const std::string output = files.Contents(kOutput);
  if (status == 1) {
    if (output != kEarlierOutput) Fail("a failed run replaced the output");
    return;
  }
  if (const std::optional<std::string> damage =
          kv::testing::FindOutputDamage(before, output, commandTail, judged)) {
    Fail(*damage);
  }
}

// A stretch of the WAD with no storage, from its first offset to its end.
struct Hole {
  std::size_t at;
  std::size_t size;
};

// The WAD, and with -o an earlier output, in memory.
struct Job {
  kv::MemoryFileSystem files;
  kv::Options options;
  std::optional<Hole> hole;
  int status = -1;
};

void RunJob(Job& job, const std::string& commandTail, const std::string& wad) {
  job.files.Add(kPath, wad);
  if (job.hole) job.files.PunchHole(kPath, job.hole->at, job.hole->size);
  if (job.options.output) {
    job.files.SetReadOnly(kPath);
    job.files.Add(kOutput, kEarlierOutput);
  }
  kv::testing::ProgramRunner runner(job.files);
  job.status = runner.Run(commandTail, job.options).status;
  if (job.status != 0 && job.status != 1) {
    Fail("exit status " + std::to_string(job.status));
  }
}

// Nothing written but the report of a run that went well; the same end
// as the run's, and with -o, where each level is walked from the WAD's own
// bytes as in a dry run, its report.
void CheckDryRun(const Job& dry, const Job& real, const std::string& before) {
  if (dry.files.Contents(kPath) != before) Fail("a dry run changed the WAD");
  std::vector<std::string> paths = {kPath};
  if (dry.options.output) paths.push_back(kOutput);
  if (dry.status == 0) paths.push_back(kReport);
  std::sort(paths.begin(), paths.end());
  if (dry.files.Paths() != paths) Fail("a dry run left other files");
  if (dry.options.output && dry.files.Contents(kOutput) != kEarlierOutput) {
    Fail("a dry run replaced the output");
  }
  if (dry.status != real.status) Fail("a dry run ended as the run did not");
  if (dry.status == 0 && dry.options.output &&
      dry.files.Contents(kReport) != real.files.Contents(kReport)) {
    Fail("a dry run reported what the run did not write");
  }
}

// In place the kept fields are the only ones where a run with --keep
// differs from one without it: there it holds the WAD's bytes.
void CheckKeptAgainstPlain(const std::string& before, const std::string& kept,
                           const std::string& plain) {
  for (std::size_t at = 0; at < before.size(); ++at) {
    if (kept[at] != plain[at] && kept[at] != before[at]) {
      Fail("byte " + std::to_string(at) +
           " kept is neither the plain run's nor the WAD's");
    }
  }
}

// The run on the WAD with a hole, on a full disk, against the run on the
// same bytes stored whole: it writes no byte the other does not, over the
// hole none, and ends as the other does but where a field the other
// changes reaches into the hole.
void CheckSparse(const Job& sparse, const Job& dense, const std::string& whole,
                 const std::string& commandTail,
                 const kv::testing::JobOptions& judged) {
  const std::string after = sparse.files.Contents(kPath);
  const std::string written = dense.files.Contents(kPath);
  if (after.size() != whole.size()) Fail("a sparse WAD changed its length");
  for (std::size_t at = 0; at < whole.size(); ++at) {
    if (after[at] != whole[at] && after[at] != written[at]) {
      Fail("byte " + std::to_string(at) +
           " of a sparse WAD is neither the WAD's nor the whole run's");
    }
  }
  const Hole& hole = *sparse.hole;
  const std::size_t end = std::min(whole.size(), hole.at + hole.size);
  for (std::size_t at = hole.at; at < end; ++at) {
    if (after[at] != '\0') Fail("a byte was written over a hole");
  }
  bool reachesHole = false;
  for (const std::int64_t field :
       kv::testing::VisitedFields(whole, commandTail, judged)) {
    const auto at = static_cast<std::size_t>(field);
    const bool changed = written.compare(at, 8, whole, at, 8) != 0;
    reachesHole = reachesHole || (changed && at < end && at + 8 > hole.at);
  }
  if (sparse.status == 0 && (dense.status != 0 || after != written)) {
    Fail("a sparse WAD was rewritten otherwise than the same bytes whole");
  }
  if (sparse.status != 0 && dense.status == 0 && !reachesHole) {
    Fail("a sparse WAD failed where no changed field reaches its hole");
  }
  if (dense.status != 0 && sparse.status == 0) {
    Fail("a sparse WAD passed where the same bytes whole failed");
  }
  if (const std::optional<std::string> damage =
          kv::testing::FindDamage(whole, after, commandTail, judged)) {
    Fail(*damage);
  }
}

// The lumps of a PWAD by name, in order, with the bytes of each; nothing
// where its directory does not hold together.
std::vector<std::pair<std::string, std::string>> LumpsOf(
    const std::string& wad) {
  std::vector<std::pair<std::string, std::string>> lumps;
  const auto little = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
      value = value << 8 | static_cast<unsigned char>(wad[at + i]);
    }
    return std::size_t{value};
  };
  if (wad.size() < 12) return lumps;
  const std::size_t count = little(4);
  const std::size_t directory = little(8);
  if (directory > wad.size() || count > (wad.size() - directory) / 16) {
    return {};
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = directory + 16 * i;
    std::string name = wad.substr(entry + 8, 8);
    name.erase(std::min(name.find('\0'), name.size()));
    const std::size_t at = little(entry);
    const std::size_t size = little(entry + 4);
    if (at > wad.size() || size > wad.size() - at) return {};
    lumps.emplace_back(name, wad.substr(at, size));
  }
  return lumps;
}

// The run with --flats against the same run without it.
void CheckFlats(const Job& flats, const Job& real, const std::string& before,
                const std::string& commandTail) {
  if (flats.status == 0 && real.status != 0) {
    Fail("--flats passed where the run without it failed");
  }
  if (flats.options.output) {
    if (flats.files.Contents(kPath) != before) {
      Fail("a run of the flats written out changed the WAD");
    }
    const std::string output = flats.files.Contents(kOutput);
    if (flats.status != 0) {
      if (output != kEarlierOutput) Fail("a failed run replaced the output");
      return;
    }
    const auto withFlats = LumpsOf(output);
    const auto plain = LumpsOf(real.files.Contents(kOutput));
    if (withFlats.size() != plain.size() || withFlats.empty()) {
      Fail("the PWAD of the flats holds other lumps");
    }
    for (std::size_t i = 1; i < plain.size(); ++i) {
      const bool sectors = plain[i].first == "SECTORS";
      if (withFlats[i].first != plain[i].first ||
          (sectors ? withFlats[i].second.size() != plain[i].second.size()
                   : withFlats[i].second != plain[i].second)) {
        Fail("the PWAD of the flats differs outside its SECTORS: lump " +
             std::to_string(i) + " " + plain[i].first);
      }
    }
    return;
  }
  const std::string after = flats.files.Contents(kPath);
  if (flats.status != 0) {
    if (after != before) Fail("a failed run of the flats changed the file");
    return;
  }
  if (const std::optional<std::string> damage = kv::testing::FindFlatDamage(
          before, after, real.files.Contents(kPath), commandTail)) {
    Fail(*damage);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  const std::string commandTail = CommandTailFor(data[0], data[1]);
  const bool writtenOut = (data[1] & 1) != 0;
  const bool keeps = (data[0] / 81 & 1) != 0;
  const bool dryRun = (data[0] / 81 & 2) != 0;
  const std::string before(reinterpret_cast<const char*>(data + 2), size - 2);

  kv::Options options;
  if (writtenOut) options.output = kOutput;
  kv::testing::JobOptions judged;
  if (keeps) {
    // Some groups of the ten, each input its own: COMPUTE3's two among them
    // as often as any.
    options.keep.walls =
        kv::TextureGroupSet((data[0] * 37u + data[1] * 11u) % 1023u + 1);
    judged.kept = options.keep.walls;
  }
  if (dryRun) options.report = kReport;

  Job real{.options = options};
  RunJob(real, commandTail, before);
  if (writtenOut) {
    CheckWrittenOut(real.status, before, real.files, commandTail, judged,
                    dryRun);
  } else {
    CheckInPlace(real.status, before, real.files.Contents(kPath), commandTail,
                 judged);
  }
  if (!writtenOut && (size & 1) != 0 && !before.empty()) {
    // Mostly a few bytes, which fall between the fields of a record as
    // often as over them; now and then pages.
    const Hole hole{(data[0] * 131u + data[1] * 7u + size) % before.size(),
                    1 + (data[1] * 37u + size) % (size % 5 == 0 ? 8192 : 24)};
    std::string whole = before;
    whole.replace(hole.at, std::min(hole.size, whole.size() - hole.at),
                  std::min(hole.size, whole.size() - hole.at), '\0');
    Job dense{.options = options};
    RunJob(dense, commandTail, whole);
    Job sparse{.options = options, .hole = hole};
    RunJob(sparse, commandTail, before);
    CheckSparse(sparse, dense, whole, commandTail, judged);
  }
  if (keeps && !writtenOut) {
    Job plain{.options = options};
    plain.options.keep = {};
    RunJob(plain, commandTail, before);
    if (plain.status != real.status) Fail("--keep changed how the run ended");
    CheckKeptAgainstPlain(before, real.files.Contents(kPath),
                          plain.files.Contents(kPath));
  }
  if (dryRun) {
    Job dry{.options = options};
    dry.options.dryRun = true;
    RunJob(dry, commandTail, before);
    CheckDryRun(dry, real, before);
  }
  if (!dryRun) {
    Job flats{.options = options};
    flats.options.flats = true;
    flats.options.report.reset();
    RunJob(flats, commandTail, before);
    CheckFlats(flats, real, before, commandTail);
  }
  const int looks = (data[0] ^ data[1]) & 3;
  if (looks != 0) {
    Job byLooks{.options = options};
    byLooks.options.report.reset();
    byLooks.options.sameLook = judged.sameLook = (looks & 1) != 0;
    byLooks.options.everyTexture = judged.everyTexture = (looks & 2) != 0;
    RunJob(byLooks, commandTail, before);
    if (writtenOut) {
      CheckWrittenOut(byLooks.status, before, byLooks.files, commandTail,
                      judged, false);
    } else {
      CheckInPlace(byLooks.status, before, byLooks.files.Contents(kPath),
                   commandTail, judged);
    }
  }
  return 0;
}
