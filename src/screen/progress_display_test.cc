// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/progress_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "screen/main_screen.h"

namespace kv {
namespace {

constexpr std::uint8_t kLowerHalfBlock = 220;

class ProgressDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DrawMainScreen(console, "DOOM.WAD", {1, 1}, {3, 9});
    DrawProgressFrame(console);
  }
  bool Filled(int k) const { return console.At(18, 15 + k).background == 15; }
  std::string Status() const { return console.RowText(10).substr(22, 20); }
  TextConsole console;
};

TEST_F(ProgressDisplayTest, FrameCellByCell) {
  EXPECT_EQ(console.RowText(18).substr(3, 9), "PROGRESS:");
  for (int column = 4; column <= 12; ++column) {
    EXPECT_EQ(console.At(18, column).foreground, 20);
    EXPECT_EQ(console.At(18, column).background, 9);
  }
  for (int k = 1; k <= 60; ++k) {
    EXPECT_EQ(console.At(18, 15 + k), (Cell{' ', 9, 11})) << k;
  }
  EXPECT_EQ(console.At(19, 16), (Cell{kLowerHalfBlock, 1, 1}));
  for (int column = 17; column <= 75; ++column) {
    EXPECT_EQ(console.At(19, column), (Cell{kLowerHalfBlock, 1, 0})) << column;
  }
  // The blue field stays around the bar.
  for (int column : {1, 3, 13, 15, 76, 80}) {
    EXPECT_EQ(console.At(18, column), (Cell{' ', 15, 9})) << column;
    EXPECT_EQ(console.At(19, column), (Cell{' ', 15, 9})) << column;
  }
}

TEST(ProgressArithmeticTest, PercentageFollowsTheCell) {
  const int cells[] = {1, 2, 3, 4, 5, 6, 30, 59, 60};
  const int percentages[] = {1, 3, 5, 6, 8, 10, 50, 98, 100};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(ProgressPercentage(cells[i]), percentages[i]) << cells[i];
  }
}

TEST(ProgressArithmeticTest, CellIsExactWhereItDividesAndRoundedDownElse) {
  EXPECT_EQ(ProgressCell(4, 1200), 1);
  EXPECT_EQ(ProgressCell(20, 1200), 2);  // exactly 1/60
  EXPECT_EQ(ProgressCell(19, 1200), 1);
  EXPECT_EQ(ProgressCell(1199, 1200), 60);
  // Lumps far past 16 MiB are still exact.
  EXPECT_EQ(ProgressCell(3'999'999'999, 4'000'000'000), 60);
  EXPECT_EQ(ProgressCell(3'933'333'334, 4'000'000'000), 60);
  EXPECT_EQ(ProgressCell(3'933'333'333, 4'000'000'000), 59);
}

TEST_F(ProgressDisplayTest, FirstUpdateFillsCellOneWithOnePercent) {
  UpdateProgress(console, 1, 4, 1200);
  EXPECT_TRUE(Filled(1));
  EXPECT_EQ(console.At(18, 16), (Cell{' ', 9, 15}));
  EXPECT_EQ(Status(), "LEVEL 1  1 %        ");
}

TEST_F(ProgressDisplayTest, StepsSixtyBytesApartFillEveryThirdCell) {
  // A 1200-byte lump whose every record has an upper texture is walked in
  // 20 steps 60 bytes apart, from 4 bytes in.
  for (int step = 0; step < 20; ++step) {
    UpdateProgress(console, 27, 4 + 60 * step, 1200);
  }
  for (int k = 1; k <= 60; ++k) EXPECT_EQ(Filled(k), k % 3 == 1) << k;
  EXPECT_EQ(Status(), "LEVEL 27  96 %      ");
}

TEST_F(ProgressDisplayTest, FrameEmptiesThePreviousLevelsBar) {
  for (std::uint64_t offset = 0; offset < 600; offset += 10) {
    UpdateProgress(console, 1, offset, 600);
  }
  for (int k = 1; k <= 60; ++k) ASSERT_TRUE(Filled(k)) << k;
  EXPECT_EQ(Status(), "LEVEL 1  100 %      ");
  DrawProgressFrame(console);
  for (int k = 1; k <= 60; ++k) EXPECT_FALSE(Filled(k)) << k;
  // The status line keeps its text until the next update.
  EXPECT_EQ(Status(), "LEVEL 1  100 %      ");
}

// Drives a progress display as the walk does, telling it only of the steps
// it asks to hear of, beside the plain operations at every step, from the
// same screen, to show that skipping paints what every update would: as it
// goes, or shown at the end, where it must be the same wherever the walk
// stops, as a fault may stop it.
class ProgressDisplayClassTest : public ::testing::TestWithParam<ScreenShown> {
 protected:
  void SetUp() override {
    DrawMainScreen(everyUpdate, "DOOM.WAD", {1, 1}, {3, 9});
    DrawMainScreen(skipping, "DOOM.WAD", {1, 1}, {3, 9});
  }
  void BeginLevel(int level, std::uint64_t lumpSize) {
    DrawProgressFrame(everyUpdate);
    progress->BeginLevel(level, lumpSize);
    this->level = level;
    this->lumpSize = lumpSize;
    nextToTell = 0;
  }
  // One step at offset; describes the first cell of the screen where the
  // two differ, if any, once the display has been shown.
  std::string Step(std::uint64_t offset) {
    UpdateProgress(everyUpdate, level, offset, lumpSize);
    if (offset >= nextToTell) {
      nextToTell = progress->StepAt(offset);
      if (nextToTell <= offset) return "asked for no later step";
    }
    progress->Show();
    return Difference("after a step at " + std::to_string(offset));
  }
  std::string Difference(const std::string& when) const {
    for (int row = 1; row <= TextConsole::kRows; ++row) {
      for (int column = 1; column <= TextConsole::kColumns; ++column) {
        if (!(skipping.At(row, column) == everyUpdate.At(row, column))) {
          return "row " + std::to_string(row) + " column " +
                 std::to_string(column) + " " + when;
        }
      }
    }
    return "";
  }

  TextConsole everyUpdate;
  TextConsole skipping;
  std::unique_ptr<ProgressDisplay> progress =
      MakeProgressDisplay(skipping, GetParam());
  int level = 0;
  std::uint64_t lumpSize = 0;
  std::uint64_t nextToTell = 0;
};

INSTANTIATE_TEST_SUITE_P(EitherScreen, ProgressDisplayClassTest,
                         ::testing::Values(ScreenShown::kEveryChange,
                                           ScreenShown::kAtTheEnd));

TEST_P(ProgressDisplayClassTest, PaintsTheSameScreenAsEveryUpdate) {
  for (int level = 1; level <= 3; ++level) {
    BeginLevel(level, 3000);
    for (std::uint64_t at = 4; at < 3000; at += 30) {
      ASSERT_EQ(Step(at), "");
    }
  }
}

// The same over lumps of sizes that 60 does not divide, smaller than 60 and
// far larger, with steps of 30 and 60 bytes as the walk takes them, and with
// one level number for two lumps in a row.
TEST_P(ProgressDisplayClassTest, PaintsTheSameScreenAtEveryLumpSize) {
  std::mt19937 random(7);
  const std::pair<int, std::uint64_t> lumps[] = {
      {1, 1},    {1, 59},   {2, 61},   {2, 100},       {3, 3960},
      {3, 7919}, {0, 3000}, {27, 120}, {5, 12'000'017}};
  for (const auto& [level, size] : lumps) {
    SCOPED_TRACE("level " + std::to_string(level) + ", lump of " +
                 std::to_string(size));
    BeginLevel(level, size);
    for (std::uint64_t at = 4; at < size; at += random() % 2 ? 30 : 60) {
      ASSERT_EQ(Step(at), "");
      if (size > 100'000) at += random() % 50'000;  // a bigger stride
    }
  }
}

// A run's worth of levels, shown once at the end: as it goes only the steps
// that reach a new cell paint (a cell and a status text each), besides the
// frames; at the end only the last level's bar and each level's last status
// text, and the screen is the one every update leaves. A level with a
// shorter number comes last, whose text is written over the longer ones.
TEST_P(ProgressDisplayClassTest, PaintsOnlyWhatTheScreenShows) {
  int paints = 0;
  struct CountingObserver : ConsoleObserver {
    explicit CountingObserver(int& count) : count(count) {}
    void ConsoleChanged(const TextConsole&) override { ++count; }
    int& count;
  } observer(paints);
  skipping.SetObserver(&observer);
  for (int level = 27; level >= 1; level -= 2) {
    DrawProgressFrame(everyUpdate);
    progress->BeginLevel(level, 3000);
    std::uint64_t next = 0;
    for (std::uint64_t at = 4; at < 3000; at += 30) {
      UpdateProgress(everyUpdate, level, at, 3000);
      if (at >= next) next = progress->StepAt(at);
    }
  }
  progress->Show();
  skipping.SetObserver(nullptr);
  EXPECT_EQ(Difference("at the end"), "");
  const int frame = 2 * 60 + 2;
  if (GetParam() == ScreenShown::kEveryChange) {
    EXPECT_LT(paints, 14 * (frame + 2 * 60 + 1));
  } else {
    EXPECT_LE(paints, 14 + frame + 60 + 1);
  }
}

}  // namespace
}  // namespace kv
