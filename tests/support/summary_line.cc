// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/summary_line.h"

#include <regex>

namespace kv::testing {
namespace {

// "40,778" as 40778, where every group after the first has three digits.
std::optional<long long> Grouped(const std::string& text) {
  static const std::regex kGrouped(R"(\d{1,3}(,\d{3})*)");
  if (!std::regex_match(text, kGrouped)) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    if (c != ',') value = value * 10 + (c - '0');
  }
  return value;
}

bool PluralAgrees(long long count, const std::string& ending) {
  return (count == 1) == ending.empty();
}

}  // namespace

std::optional<Summary> SummaryAtTheEndOf(const std::string& text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;
  const std::size_t start = text.rfind('\n', text.size() - 2);
  const std::string line = text.substr(
      start == std::string::npos ? 0 : start + 1,
      text.size() - 1 - (start == std::string::npos ? 0 : start + 1));
  static const std::regex kSummary(
      R"(kvellan6: (dry run: )?([\d,]+) level(s?)( rewritten)?, ([\d,]+) of )"
      R"(([\d,]+) texture field(s?) (changed|would change)(, written to (.*))?)"
      R"(; seed (\d\d:\d\d:\d\d\.\d\d) \(--seed \11 repeats this run\))");
  std::smatch match;
  if (!std::regex_match(line, match, kSummary)) return std::nullopt;
  Summary summary;
  summary.dryRun = match[1].matched;
  const auto levels = Grouped(match[2]);
  const auto changed = Grouped(match[5]);
  const auto lookedAt = Grouped(match[6]);
  if (!levels || !changed || !lookedAt) return std::nullopt;
  // A dry run says "would change" and names no output; a run says
  // "rewritten" and "changed".
  if (summary.dryRun == match[4].matched ||
      summary.dryRun != (match[8] == "would change") ||
      (summary.dryRun && match[9].matched)) {
    return std::nullopt;
  }
  if (!PluralAgrees(*levels, match[3]) || !PluralAgrees(*lookedAt, match[7])) {
    return std::nullopt;
  }
  summary.levels = *levels;
  summary.fieldsChanged = *changed;
  summary.fieldsLookedAt = *lookedAt;
  summary.output = match[10];
  summary.seed = match[11];
  return summary;
}

}  // namespace kv::testing
