// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/switch_slip.h"

#include <algorithm>
#include <vector>

#include "base/ascii.h"
#include "cli/command_line.h"
#include "cli/help_text.h"

namespace kv {
namespace {

constexpr char kExpected[] =
    "expected -LSxy -LExy FILE in fixed columns, x the world 1-9 and y the "
    "level 1-9, or --levels LIST FILE";

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string Joined(std::string_view a, std::string_view b,
                   std::string_view c = {}, std::string_view d = {}) {
  std::string text(a);
  text.append(b).append(c).append(d);
  return text;
}

std::vector<std::string_view> WordsOf(std::string_view commandTail) {
  std::vector<std::string_view> words;
  for (std::size_t start = 0; start < commandTail.size();) {
    const std::size_t end =
        std::min(commandTail.find(' ', start), commandTail.size());
    if (end > start) words.push_back(commandTail.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Where a switch must stand: a dash or a slash and its two letters, in
// either case, whatever follows them.
bool BeginsAsSwitch(std::string_view word, char letter) {
  return word.size() >= 3 && (word[0] == '-' || word[0] == '/') &&
         UpperCaseAscii(word[1]) == 'L' && UpperCaseAscii(word[2]) == letter;
}

bool IsLevelDigit(char c) { return c >= '1' && c <= '9'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What is wrong with the digits of a switch word, next being the word after
// it: a blank inside it, too few or too many digits, a digit outside 1-9,
// or the path glued to it.
std::optional<std::string> DigitSlip(std::string_view word,
                                     std::optional<std::string_view> next) {
  const std::string_view digits = word.substr(3);
  if (digits.empty() && next && IsDigit(next->front())) {
    return Joined(Quoted(Joined(word, " ", *next)),
                  " holds a blank: the digits follow the letters");
  }
  if (digits.size() < 2 || (digits.size() > 2 && IsDigit(digits[2]))) {
    return Joined(Quoted(word), " takes two digits, the world and the level");
  }
  if (!IsLevelDigit(digits[0]) || !IsLevelDigit(digits[1])) {
    return Joined(Quoted(word),
                  ": the world and the level are digits from 1 to 9");
  }
  if (digits.size() > 2) {
    return Joined(Quoted(word), ": a blank goes after ",
                  Quoted(word.substr(0, 5)));
  }
  return std::nullopt;
}

// The word standing where the switches were looked for, when one stands
// later on: the path typed first.
std::optional<std::string> PathInFront(
    const std::vector<std::string_view>& words, std::size_t at) {
  const auto later =
      std::find_if(words.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                   words.end(), LooksLikeLevelSwitch);
  if (later == words.end()) return std::nullopt;
  return Joined(Quoted(words[at]), " stands in front of ", Quoted(*later),
                ": FILE comes last");
}

// The word as a shell takes it back: bare where no byte of it means
// anything to the shell, else in single quotes.
std::string ShellWord(std::string_view word) {
  const bool plain =
      !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
               std::string_view("._/+-,:@%=").find(c) != std::string_view::npos;
      });
  if (plain) return std::string(word);
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  return quoted.append("'");
}

// A path and nothing else, as a player types it first: the run of every
// level is one option away. A word of a slash and letters reads as a switch
// of DOS (/HELP), not as a path.
std::optional<std::string> FileAlone(std::string_view commandTail) {
  if (commandTail.find(' ') != std::string_view::npos) return std::nullopt;
  if (commandTail.starts_with('/') &&
      commandTail.find_first_of("/.", 1) == std::string_view::npos) {
    return std::nullopt;
  }
  return Joined(Quoted(commandTail),
                " stands alone, with no level chosen: kvellan6 --levels all ",
                ShellWord(commandTail), " changes every level of it");
}

std::optional<std::string> LikelySlip(
    std::string_view commandTail, const std::optional<std::string>& output) {
  if (output && LooksLikeLevelSwitch(*output)) {
    return Joined("-o took ", Quoted(*output),
                  " for OUT, the PWAD to write: OUT is missing");
  }
  const std::vector<std::string_view> words = WordsOf(commandTail);
  auto wordAt = [&words](std::size_t at) -> std::optional<std::string_view> {
    if (at < words.size()) return words[at];
    return std::nullopt;
  };
  if (words.empty()) return std::nullopt;

  const std::string_view start = words[0];
  if (BeginsAsSwitch(start, 'E')) {
    return Joined(Quoted(start),
                  " stands first: the start switch -LSxy comes before it");
  }
  if (!BeginsAsSwitch(start, 'S')) {
    if (start.starts_with('-')) return Joined("unknown option ", Quoted(start));
    if (auto slip = PathInFront(words, 0)) return slip;
    return FileAlone(commandTail);
  }
  if (auto slip = DigitSlip(start, wordAt(1))) return slip;

  const std::optional<std::string_view> end = wordAt(1);
  if (!end)
    return Joined("the end switch -LExy is missing after ", Quoted(start));
  if (BeginsAsSwitch(*end, 'S')) {
    return Joined(Quoted(*end),
                  " is a second start switch: the end switch is -LExy");
  }
  if (!BeginsAsSwitch(*end, 'E')) {
    if (auto slip = PathInFront(words, 1)) return slip;
    return Joined("the end switch -LExy is missing after ", Quoted(start));
  }
  if (auto slip = DigitSlip(*end, wordAt(2))) return slip;

  const CommandLine commandLine = ParseCommandLine(commandTail);
  if (PlayOrder(commandLine.start) > PlayOrder(commandLine.end)) {
    return Joined(Quoted(start), " comes after ", Quoted(*end),
                  " in play order");
  }
  return std::nullopt;
}

}  // namespace

// Mended (slip-hint): the original showed "INVALID LEVEL SPECIFIED" and
// nothing more, whatever the slip; the error line still does, and standard
// error says what was expected.
std::string SlipHint(std::string_view commandTail,
                     const std::optional<std::string>& output) {
  std::string hint;
  if (const auto slip = LikelySlip(commandTail, output)) {
    hint.append(*slip).append("; ");
  }
  hint.append(kExpected).append("; ").append(kHelpHint);
  return hint;
}

}  // namespace kv
