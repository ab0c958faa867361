// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/summary_line.h"

#include <string_view>

namespace kv::testing {
namespace {

// Reads a line from its start, piece by piece; any piece that is not there
// leaves it failed. (A hand-made reader: GCC 12 warns on std::regex under
// the sanitizers.)
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  bool Take(std::string_view text) {
    if (!rest_.starts_with(text)) return false;
    rest_.remove_prefix(text.size());
    return true;
  }
  void Require(std::string_view text) { failed_ = failed_ || !Take(text); }

  // "40,778" as 40778: groups of three digits after a first of one to
  // three, joined by commas.
  long long Grouped() {
    const std::size_t length = rest_.find_first_not_of("0123456789,");
    const std::string_view token = rest_.substr(0, length);
    rest_.remove_prefix(token.size());
    long long value = 0;
    std::size_t group = 0;
    bool first = true;
    for (const char c : token) {
      if (c == ',') {
        failed_ = failed_ || group == 0 || group > 3 || (!first && group != 3);
        first = false;
        group = 0;
        continue;
      }
      value = value * 10 + (c - '0');
      ++group;
    }
    failed_ = failed_ || group == 0 || group > 3 || (!first && group != 3);
    return value;
  }

  // A word with an "s" where the count is not one.
  void Counted(long long count, std::string_view word) {
    Require(word);
    if (count != 1) Require("s");
  }

  std::string_view rest() const { return rest_; }
  void Skip(std::size_t bytes) { rest_.remove_prefix(bytes); }
  bool failed() const { return failed_; }
  void Fail() { failed_ = true; }

 private:
  std::string_view rest_;
  bool failed_ = false;
};

bool IsSeed(std::string_view text) {
  constexpr std::string_view kForm = "00:00:00.00";
  if (text.size() != kForm.size()) return false;
  for (std::size_t at = 0; at < kForm.size(); ++at) {
    const bool digit = text[at] >= '0' && text[at] <= '9';
    if (digit != (kForm[at] == '0') || (!digit && text[at] != kForm[at])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Summary> SummaryAtTheEndOf(const std::string& text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;
  const std::size_t newline = text.rfind('\n', text.size() - 2);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  LineReader line(
      std::string_view(text).substr(start, text.size() - 1 - start));
  Summary summary;
  line.Require("kvellan6: ");
  summary.dryRun = line.Take("dry run: ");
  summary.levels = line.Grouped();
  line.Require(" ");
  line.Counted(summary.levels, "level");
  if (!summary.dryRun) line.Require(" rewritten");
  line.Require(", ");
  summary.fieldsChanged = line.Grouped();
  line.Require(" of ");
  summary.fieldsLookedAt = line.Grouped();
  line.Require(" ");
  line.Counted(summary.fieldsLookedAt, "texture field");
  if (line.Take(" and ")) {
    summary.flatFieldsChanged = line.Grouped();
    line.Require(" of ");
    summary.flatFieldsLookedAt = line.Grouped();
    line.Require(" ");
    line.Counted(*summary.flatFieldsLookedAt, "flat field");
  }
  line.Require(summary.dryRun ? " would change" : " changed");
  // The seed's part is the line's end; what stands before it, if anything,
  // names the output.
  const std::string_view rest = line.rest();
  const std::size_t seedPart = rest.rfind("; seed ");
  if (line.failed() || seedPart == std::string_view::npos) return std::nullopt;
  if (seedPart > 0) {
    if (summary.dryRun || !line.Take(", written to ")) return std::nullopt;
    summary.output = std::string(rest.substr(13, seedPart - 13));
    line.Skip(seedPart - 13);
  }
  line.Require("; seed ");
  summary.seed = std::string(line.rest().substr(0, 11));
  if (!IsSeed(summary.seed)) return std::nullopt;
  line.Skip(11);
  line.Require(" (--seed ");
  line.Require(summary.seed);
  line.Require(" repeats this run)");
  if (line.failed() || !line.rest().empty()) return std::nullopt;
  return summary;
}

}  // namespace kv::testing
