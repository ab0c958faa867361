#include "screen/progress_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "screen/main_screen.h"

namespace kv {
namespace {

constexpr std::uint8_t kLowerHalfBlock = 220;

class ProgressDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DrawMainScreen(console, "DOOM.WAD", 1, 3, 1, 9);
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
  EXPECT_EQ(ProgressCell(5, 1, 1200), 1);   // 4 bytes in
  EXPECT_EQ(ProgressCell(21, 1, 1200), 2);  // 20 bytes in, exactly 1/60
  EXPECT_EQ(ProgressCell(20, 1, 1200), 1);
  EXPECT_EQ(ProgressCell(1200, 1, 1200), 60);
  // Positions far past 16 MiB are still exact.
  const std::int64_t start = 4'000'000'001;
  EXPECT_EQ(ProgressCell(start + 599'999, start, 600'000), 60);
  EXPECT_EQ(ProgressCell(start + 590'000, start, 600'000), 60);
  EXPECT_EQ(ProgressCell(start + 589'999, start, 600'000), 59);
}

TEST_F(ProgressDisplayTest, FirstUpdateFillsCellOneWithOnePercent) {
  UpdateProgress(console, 1, 5, 1, 1200);
  EXPECT_TRUE(Filled(1));
  EXPECT_EQ(console.At(18, 16), (Cell{' ', 9, 15}));
  EXPECT_EQ(Status(), "LEVEL 1  1 %        ");
}

TEST_F(ProgressDisplayTest, StepsSixtyBytesApartFillEveryThirdCell) {
  // A 1200-byte lump whose every record has an upper texture is walked in
  // 20 steps 60 bytes apart, from 4 bytes in.
  const std::int64_t lumpStart = 1001;
  for (int step = 0; step < 20; ++step) {
    UpdateProgress(console, 27, lumpStart + 4 + 60 * step, lumpStart, 1200);
  }
  for (int k = 1; k <= 60; ++k) EXPECT_EQ(Filled(k), k % 3 == 1) << k;
  EXPECT_EQ(Status(), "LEVEL 27  96 %      ");
}

TEST_F(ProgressDisplayTest, FrameEmptiesThePreviousLevelsBar) {
  for (std::int64_t position = 1; position <= 600; position += 10) {
    UpdateProgress(console, 1, position, 1, 600);
  }
  for (int k = 1; k <= 60; ++k) ASSERT_TRUE(Filled(k)) << k;
  EXPECT_EQ(Status(), "LEVEL 1  100 %      ");
  DrawProgressFrame(console);
  for (int k = 1; k <= 60; ++k) EXPECT_FALSE(Filled(k)) << k;
  // The status line keeps its text until the next update.
  EXPECT_EQ(Status(), "LEVEL 1  100 %      ");
}

// Drives a ProgressDisplay and the plain operations side by side, from the
// same screen, to show that skipping repeats paints what every update would.
class ProgressDisplayClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DrawMainScreen(everyUpdate, "DOOM.WAD", 1, 3, 1, 9);
    DrawMainScreen(skipping, "DOOM.WAD", 1, 3, 1, 9);
  }
  void Frame() {
    DrawProgressFrame(everyUpdate);
    progress.DrawFrame();
  }
  // Updates both, and describes the first cell of the status line or the
  // bar where they differ, if any.
  std::string Update(int level, std::int64_t at, std::int64_t lumpStart,
                     std::int64_t lumpSize) {
    UpdateProgress(everyUpdate, level, at, lumpStart, lumpSize);
    progress.Update(level, at, lumpStart, lumpSize);
    for (int row : {10, 18}) {
      for (int column = 1; column <= 80; ++column) {
        if (!(skipping.At(row, column) == everyUpdate.At(row, column))) {
          return "row " + std::to_string(row) + " column " +
                 std::to_string(column) + " after an update at " +
                 std::to_string(at);
        }
      }
    }
    return "";
  }

  TextConsole everyUpdate;
  TextConsole skipping;
  ProgressDisplay progress{skipping};
};

TEST_F(ProgressDisplayClassTest, PaintsTheSameScreenAsEveryUpdate) {
  int paints = 0;
  struct CountingObserver : ConsoleObserver {
    explicit CountingObserver(int& count) : count(count) {}
    void ConsoleChanged(const TextConsole&) override { ++count; }
    int& count;
  } observer(paints);
  skipping.SetObserver(&observer);
  for (int level = 1; level <= 3; ++level) {
    Frame();
    const std::int64_t lumpStart = 1000 * level, lumpSize = 3000;
    for (std::int64_t at = lumpStart + 4; at < lumpStart + lumpSize; at += 30) {
      ASSERT_EQ(Update(level, at, lumpStart, lumpSize), "");
    }
  }
  // 100 steps a level over 60 cells: only the steps that reach a new cell
  // paint (a cell and a status text each), besides the three frames.
  EXPECT_LT(paints, 3 * (60 * 2 + 130));
}

// The same, wherever in the lump the positions go: back and forth, across
// every cell's edges, over lumps of sizes that 60 does not divide, and with
// a level's lump moving or changing its size under the same level number.
TEST_F(ProgressDisplayClassTest, PaintsTheSameScreenAsEveryUpdateInAnyOrder) {
  std::mt19937 random(7);
  struct Lump {
    int level;
    std::int64_t start;
    std::int64_t size;
  };
  // Each second lump of a level holds every position of the first.
  const Lump lumps[] = {{1, 1, 1},     {1, 1, 59},        {2, 100, 61},
                        {2, 70, 100},  {3, 13, 3960},     {3, 13, 7919},
                        {0, 40, 3000}, {27, 1 << 24, 120}};
  std::int64_t last = 0;
  int lastLevel = -1;
  for (const Lump& lump : lumps) {
    SCOPED_TRACE("level " + std::to_string(lump.level) + ", lump of " +
                 std::to_string(lump.size) + " at " +
                 std::to_string(lump.start));
    if (lump.level != lastLevel) {  // lumps of one level share a frame
      Frame();
      lastLevel = lump.level;
    }
    std::uniform_int_distribution<std::int64_t> offset(0, lump.size - 1);
    for (int step = 0; step < 400; ++step) {
      // A lump's first update comes where the last one was, if it can: that
      // position may lie in another cell of this lump.
      const bool fromLast =
          step == 0 && last >= lump.start && last < lump.start + lump.size;
      const std::int64_t at = fromLast ? last : lump.start + offset(random);
      last = at;
      ASSERT_EQ(Update(lump.level, at, lump.start, lump.size), "")
          << "step " << step;
    }
  }
}

}  // namespace
}  // namespace kv
