// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/seed_text.h"

#include <cstddef>

#include "cli/option_parser.h"

namespace kv {
namespace {

// Reads the two digits at text[at] into value, if they are digits and make
// at most most.
bool ReadTwoDigits(std::string_view text, std::size_t at, int most,
                   int& value) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // Reads at and the place after it unchecked, so the caller must make sure both lie within text.
  if (!isDigit(text[at]) || !isDigit(text[at + 1])) return false;
  value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  // The bound comes after the store: "24" against 23 leaves 24 in value and gives false.
  return value <= most;
}

// Takes 0 to 99 only: 7 gives "07", while 100 would give a colon for its first character.
void AppendTwoDigits(std::string& text, int value) {
  text.push_back(static_cast<char>('0' + value / 10));
  text.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

TimeOfDay ReadSeed(std::string_view text) {
  TimeOfDay seed;
  // The length is tested first, since && stops at the first failure and every later index relies
  // on eleven characters.
  const bool read = text.size() == 11 && text[2] == ':' && text[5] == ':' &&
                    text[8] == '.' && ReadTwoDigits(text, 0, 23, seed.hours) &&
                    ReadTwoDigits(text, 3, 59, seed.minutes) &&
                    ReadTwoDigits(text, 6, 59, seed.seconds) &&
                    ReadTwoDigits(text, 9, 99, seed.hundredths);
  if (!read) {
    ThrowUsageFault("option '--seed' takes a time of day HH:MM:SS.CC, not ",
                    text, "");
  }
  return seed;
}

// Fields within their ranges give eleven characters with the separators where ReadSeed looks for
// them, so the text reads back as the same seed.
std::string SeedText(const TimeOfDay& seed) {
  std::string text;
  AppendTwoDigits(text, seed.hours);
  text.push_back(':');
  AppendTwoDigits(text, seed.minutes);
  text.push_back(':');
  AppendTwoDigits(text, seed.seconds);
  text.push_back('.');
  AppendTwoDigits(text, seed.hundredths);
  return text;
}

std::string SeedLine(const TimeOfDay& seed) {
  const std::string text = SeedText(seed);
  std::string line = "seed ";
  line.append(text)
      .append(" (--seed ")
      .append(text)
      .append(" repeats this run)");
  return line;
}

}  // namespace kv
