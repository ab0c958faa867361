// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_SUMMARY_LINE_H_
#define KVELLAN6_TESTS_SUPPORT_SUMMARY_LINE_H_

#include <optional>
#include <string>

namespace kv::testing {

// The summary a run that rewrote every chosen level says last on standard
// error, read back:
//   kvellan6: 32 levels rewritten, 40,778 of 80,386 texture fields changed,
//   written to random.wad; seed 12:34:56.78 (--seed 12:34:56.78 repeats
//   this run)
// with --flats "... 40,778 of 80,386 texture fields and 5,120 of 9,034
// flat fields changed, ...", or, for a dry run, "kvellan6: dry run: 32 levels,
// ... would change; seed
// ...".
struct Summary {
  bool dryRun = false;
  long long levels = 0;
  long long fieldsChanged = 0;
  long long fieldsLookedAt = 0;
  // Where the run rewrote the floors and ceilings too.
  std::optional<long long> flatFieldsChanged;
  std::optional<long long> flatFieldsLookedAt;
  // What follows "written to", with -o; empty in place and in a dry run.
  std::string output;
  std::string seed;
};

// The summary that text ends with, its last line; nothing where that line
// is none, or where its two seeds, its plurals or its grouped digits
// disagree.
std::optional<Summary> SummaryAtTheEndOf(const std::string& text);

// Its seed; empty where text ends in no summary.
inline std::string SeedAtTheEndOf(const std::string& text) {
  const std::optional<Summary> summary = SummaryAtTheEndOf(text);
  return summary ? summary->seed : "";
}

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_SUMMARY_LINE_H_
