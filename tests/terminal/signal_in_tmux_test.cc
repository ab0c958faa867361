// SPDX-License-Identifier: GPL-2.0-or-later
// A signal in the middle of a run in a real terminal: the terminal gets its
// modes and cursor back, the shell sees the death by the signal, and the WAD
// holds only whole substitutions.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/wad_builder.h"
#include "terminal/expected_screen.h"
#include "terminal/file_contents.h"
#include "terminal/terminal_run.h"
#include "terminal/wait_until.h"
#include "textures/texture_list.h"

namespace kv::testing {
namespace {

// Levels 1 to 80 share one big SIDEDEFS lump, so that the run takes a good
// while without the file growing large; level 81 has a small one of its own,
// which stays as it was until the run has rewritten every other level. The
// shared lump spans many of the walk's windows, so that a signal may well
// fall between two of their writes.
constexpr int kLevels = 81;
constexpr int kSharedSidedefs = 1000000;
constexpr int kOwnSidedefs = 1000;
constexpr int kSharingLevels = kLevels - 1;
// With upper and lower empty the walk looks at every record's middle field.
constexpr std::size_t kMiddleField = 20;
constexpr std::size_t kRecordSize = 30;
// The whole run takes under a second, a few under the sanitizers.
constexpr std::chrono::seconds kLevelLimit{60};

// A name from each group but the ninth. Its last slot, "COMPUTE3", is also
// the first of the tenth, so a field of the ninth group that one level turned
// into "COMPUTE3" could end in the tenth group after the next level, and the
// check below allows only the group a field started in.
std::vector<std::string> NamesToRewrite() {
  std::vector<std::string> names;
  for (std::size_t group = 0; group < textureGroups.size(); ++group) {
    if (group == 8) continue;
    names.emplace_back(textureList[textureGroups[group].first]);
  }
  return names;
}

std::vector<Sidedef> MiddleTextures(int count) {
  static const std::vector<std::string> names = NamesToRewrite();
  std::vector<Sidedef> sidedefs(count);
  for (int i = 0; i < count; ++i) sidedefs[i].middle = names[i % names.size()];
  return sidedefs;
}

std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

// Points the SIDEDEFS entries of the first count levels at the first one's
// lump. The lumps they had stay in the file, where no run may touch them.
void ShareSidedefs(std::string& wad, int count) {
  const std::uint32_t entries = Read32(wad, 4);
  const std::uint32_t directory = Read32(wad, 8);
  std::vector<std::size_t> sidedefEntries;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 16 * i;
    if (wad.compare(entry + 8, 8, TextureField("SIDEDEFS")) == 0) {
      sidedefEntries.push_back(entry);
    }
  }
  for (int level = 1; level < count; ++level) {
    wad.replace(sidedefEntries[level], 8, wad, sidedefEntries[0], 8);
  }
}

std::string BuildSlowWad() {
  WadBuilder builder;
  for (int levelNumber = 1; levelNumber <= kLevels; ++levelNumber) {
    const std::string marker = "E" + std::to_string((levelNumber - 1) / 9 + 1) +
                               "M" + std::to_string((levelNumber - 1) % 9 + 1);
    const int count = levelNumber == 1        ? kSharedSidedefs
                      : levelNumber < kLevels ? 1
                                              : kOwnSidedefs;
    builder.AddLevel(marker, MiddleTextures(count));
  }
  std::string wad = builder.Build();
  ShareSidedefs(wad, kSharingLevels);
  return wad;
}

const std::string& SlowWad() {
  static const std::string wad = BuildSlowWad();
  return wad;
}

// The names a field may turn into: those of every group that holds the slot
// where the table first lists the field's name; none for a name the table
// does not list.
std::set<std::string> SubstitutesOf(std::string_view field) {
  std::set<std::string> names;
  const auto first = std::find_if(
      textureList.begin(), textureList.end(),
      [&](std::string_view name) { return TextureField(name) == field; });
  if (first == textureList.end()) return names;
  const int slot = static_cast<int>(first - textureList.begin());
  for (const TextureGroup& group : textureGroups) {
    if (slot < group.first || slot > group.last) continue;
    for (int member = group.first; member <= group.last; ++member) {
      names.insert(TextureField(textureList[member]));
    }
  }
  return names;
}

bool IsSubstitute(const std::string& from, const std::string& to) {
  static std::map<std::string, std::set<std::string>> known;
  auto entry = known.find(from);
  if (entry == known.end())
    entry = known.emplace(from, SubstitutesOf(from)).first;
  return entry->second.contains(to);
}

// What the run did to the WAD: a description of the first change that is
// not a whole substitution of a middle field, and, by the lump's offset,
// whether each SIDEDEFS lump changed.
struct WadChanges {
  std::string damage;
  std::map<std::uint32_t, bool> lumpChanged;
};

WadChanges Compare(const std::string& before, const std::string& after) {
  WadChanges changes;
  if (before.size() != after.size()) {
    changes.damage = "the file's length changed";
    return changes;
  }
  std::string outsideFields = after;
  for (const BuiltLump& lump : ReadDirectoryOf(before)) {
    if (lump.name != "SIDEDEFS" || changes.lumpChanged.contains(lump.offset)) {
      continue;
    }
    bool changed = false;
    for (std::size_t record = lump.offset; record < lump.offset + lump.size;
         record += kRecordSize) {
      const std::size_t field = record + kMiddleField;
      const std::string from = before.substr(field, 8);
      const std::string to = after.substr(field, 8);
      outsideFields.replace(field, 8, from);
      if (from == to) continue;
      changed = true;
      if (changes.damage.empty() && !IsSubstitute(from, to)) {
        changes.damage = "the field at " + std::to_string(field) + " holds \"" +
                         to + "\", no substitute for \"" + from + "\"";
      }
    }
    changes.lumpChanged[lump.offset] = changed;
  }
  if (changes.damage.empty() && outsideFields != before) {
    const auto at =
        std::mismatch(before.begin(), before.end(), outsideFields.begin());
    changes.damage = "byte " + std::to_string(at.first - before.begin()) +
                     " changed outside every texture field";
  }
  return changes;
}

// The offsets of the lump that levels 1 to 80 share and of level 81's own.
std::pair<std::uint32_t, std::uint32_t> SharedAndLastLump(
    const std::string& wad) {
  std::vector<std::uint32_t> offsets;
  for (const BuiltLump& lump : ReadDirectoryOf(wad)) {
    if (lump.name == "SIDEDEFS") offsets.push_back(lump.offset);
  }
  return {offsets.front(), offsets.back()};
}

// The level number of the progress text on the status line ("LEVEL 12  50
// %"), or 0 while it shows something else.
int ShownLevel(const CapturedScreen& screen) {
  const std::string status = screen.Text(10, 23, 42);
  if (status.rfind("LEVEL", 0) != 0) return 0;
  return std::stoi(status.substr(5));
}

bool Has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

struct SignalCase {
  const char* name;
  int signal;
  // The keys that raise it on the terminal, as tmux names them, which signal
  // the tool and its shell; or nullptr, to send it to the tool alone.
  const char* typedKeys;
  // Sent once the status line shows this level or a later one.
  int fromLevel;
  friend void PrintTo(const SignalCase& signalCase, std::ostream* out) {
    *out << signalCase.name;
  }
};

class SignalInTmux : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(SignalInTmux, RestoresTheTerminalAndLeavesOnlyWholeSubstitutions) {
  const SignalCase& signalCase = GetParam();
  TerminalRun run({"-LS11", "-LE99", "game.wad"}, {"NO_COLOR", "COLORTERM"});
  WriteFile(run.directory() / "game.wad", SlowWad());
  run.Start();

  int shownLevel = 0;
  bool ended = false;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const CapturedScreen screen = run.pane().Screen();
        shownLevel = ShownLevel(screen);
        ended = screen.Text(10, 23, 43) == "PRESS ANY KEY TO EXIT";
        return ended || shownLevel >= signalCase.fromLevel;
      },
      kLevelLimit))
      << "the run never reached level " << signalCase.fromLevel;
  ASSERT_FALSE(ended) << "the run ended before the signal could be sent";
  const CapturedScreen during = run.pane().Screen();
  for (int column = 4; column <= 12; ++column) {
    const Cell label{static_cast<std::uint8_t>("PROGRESS:"[column - 4]), 20, 9};
    EXPECT_EQ(during.At(18, column), ExpectedCell(label, ColourDepth::kAnsi16))
        << "the progress label should blink red on blue, column " << column
        << ": " << Describe(during.At(18, column));
  }

  if (signalCase.typedKeys != nullptr) {
    run.pane().SendKeys(signalCase.typedKeys);
  } else {
    ASSERT_EQ(kill(run.ToolPid(), signalCase.signal), 0);
  }
  ASSERT_TRUE(run.WaitForEnd()) << "the signal did not end the run";

  EXPECT_EQ(run.ExitStatus(), 128 + signalCase.signal);
  EXPECT_TRUE(run.pane().CursorShown());
  EXPECT_TRUE(run.pane().AutowrapOn());
  EXPECT_EQ(run.ModesAfter(), run.ModesBefore());
  const std::vector<std::string> settings = run.SettingsAfter();
  EXPECT_TRUE(Has(settings, "echo") && Has(settings, "icanon"))
      << "echo and line editing are not both on after the run";

  const std::optional<std::string> after =
      ReadFile(run.directory() / "game.wad");
  ASSERT_TRUE(after.has_value());
  const WadChanges changes = Compare(SlowWad(), *after);
  EXPECT_EQ(changes.damage, "");
  const auto [shared, last] = SharedAndLastLump(SlowWad());
  // Level n is on the screen, so level n - 2 and every level before it have
  // been written out; the last level is written only when the run ends.
  if (shownLevel >= 3) {
    EXPECT_TRUE(changes.lumpChanged.at(shared))
        << "nothing was written although level " << shownLevel
        << " was being rewritten";
  }
  EXPECT_FALSE(changes.lumpChanged.at(last))
      << "the last level changed: the signal came after the run";
}

// Not SIGXFSZ, which the tool ignores, so that a write past the file size
// limit fails as a write and is reported as one (write_cut_short_test).
INSTANTIATE_TEST_SUITE_P(
    Signals, SignalInTmux,
    ::testing::Values(SignalCase{"InterruptAtTheFirstLevel", SIGINT, nullptr,
                                 1},
                      SignalCase{"TypedInterrupt", SIGINT, "C-c", 2},
                      SignalCase{"TerminateMidRun", SIGTERM, nullptr, 3},
                      SignalCase{"HangUpMidRun", SIGHUP, nullptr, 4},
                      SignalCase{"TypedQuit", SIGQUIT, "C-\\", 2},
                      SignalCase{"UserSignalMidRun", SIGUSR1, nullptr, 2},
                      SignalCase{"SecondUserSignal", SIGUSR2, nullptr, 1},
                      SignalCase{"BrokenPipeMidRun", SIGPIPE, nullptr, 2},
                      SignalCase{"AlarmMidRun", SIGALRM, nullptr, 2},
                      SignalCase{"VirtualAlarm", SIGVTALRM, nullptr, 1},
                      SignalCase{"ProfilingTimer", SIGPROF, nullptr, 1},
                      SignalCase{"CpuTimeLimit", SIGXCPU, nullptr, 1}),
    [](const ::testing::TestParamInfo<SignalCase>& info) {
      return std::string(info.param.name);
    });

// Written out, a signal mid-run leaves the WAD and an earlier output as they
// were, and no temporary file beside the output.
class SignalWrittenOutInTmux : public SignalInTmux {};

TEST_P(SignalWrittenOutInTmux, LeavesTheWadAndAnEarlierOutputAsTheyWere) {
  const SignalCase& signalCase = GetParam();
  constexpr char kEarlierOutput[] = "the PWAD of an earlier run";
  TerminalRun run({"-o", "random.wad", "-LS11", "-LE39", "game.wad"},
                  {"NO_COLOR", "COLORTERM"});
  WriteFile(run.directory() / "game.wad", SlowWad());
  WriteFile(run.directory() / "random.wad", kEarlierOutput);
  run.Start();

  bool ended = false;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const CapturedScreen screen = run.pane().Screen();
        ended = screen.Text(10, 23, 43) == "PRESS ANY KEY TO EXIT";
        return ended || ShownLevel(screen) >= signalCase.fromLevel;
      },
      kLevelLimit))
      << "the run never reached level " << signalCase.fromLevel;
  ASSERT_FALSE(ended) << "the run ended before the signal could be sent";
  if (signalCase.typedKeys != nullptr) {
    run.pane().SendKeys(signalCase.typedKeys);
  } else {
    ASSERT_EQ(kill(run.ToolPid(), signalCase.signal), 0);
  }
  ASSERT_TRUE(run.WaitForEnd()) << "the signal did not end the run";

  EXPECT_EQ(run.ExitStatus(), 128 + signalCase.signal);
  EXPECT_TRUE(ReadFile(run.directory() / "game.wad") == SlowWad())
      << "the WAD changed";
  EXPECT_EQ(ReadFile(run.directory() / "random.wad"), kEarlierOutput);
  for (const auto& entry :
       std::filesystem::directory_iterator(run.directory().path())) {
    EXPECT_NE(entry.path().filename().string().rfind(".random.wad.", 0), 0u)
        << "left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalWrittenOutInTmux,
    ::testing::Values(SignalCase{"TypedInterrupt", SIGINT, "C-c", 2},
                      SignalCase{"TerminateMidRun", SIGTERM, nullptr, 2},
                      SignalCase{"HangUpMidRun", SIGHUP, nullptr, 2}),
    [](const ::testing::TestParamInfo<SignalCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace kv::testing
