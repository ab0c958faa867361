// SPDX-License-Identifier: GPL-2.0-or-later
#include "textscreen/vt_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/vt_emulator.h"
#include "textscreen/cp437.h"
#include "textscreen/text_console.h"

namespace kv {
namespace {

using testing::EmulatedCell;
using testing::VtEmulator;

// The PC text palette, 0xRRGGBB, by colour code.
constexpr std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Without colour a cell keeps its character and its blink, and shows
// inverted on a light grey background (7, or 15 shown as 7).
EmulatedCell Appearance(const Cell& cell, ColourDepth depth) {
  // Foregrounds 16 to 31 are colours 0 to 15 blinking, so 20 is a blinking 4.
  const bool blinking = cell.foreground >= 16;
  if (depth == ColourDepth::kNoColour) {
    return EmulatedCell{Cp437CodePoint(cell.character), testing::kDefaultColour,
                        testing::kDefaultColour, blinking,
                        cell.background % 8 == 7};
  }
  // The expected colours come from this file's own palette table, so a wrong entry in the
  // renderer's table makes the comparison fail.
  return EmulatedCell{Cp437CodePoint(cell.character),
                      kPcPalette[cell.foreground % 16],
                      kPcPalette[cell.background % 8], blinking};
}

// The ASSERT inside returns from this helper only, so a caller that goes on afterwards must check
// HasFatalFailure itself.
void ExpectScreenShows(const VtEmulator& screen, const TextConsole& console,
                       ColourDepth depth = ColourDepth::kAnsi16) {
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
      // Stops at the first wrong cell instead of reporting up to 2,000 of them.
      ASSERT_EQ(screen.At(row, column),
                Appearance(console.At(row, column), depth))
          << "row " << row << ", column " << column;
    }
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(screen.problems().empty()) << screen.problems().front();
}

// Every character code and every colour pair somewhere on the screen.
void FillWithEverything(TextConsole& console) {
  int n = 0;
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    // Placing the cursor at the start of each row keeps the layout independent of what a write in
    // column 80 does to it.
    console.MoveCursor(row, 1);
    for (int column = 1; column <= TextConsole::kColumns; ++column, ++n) {
      // The pair repeats after 32 * 16 = 512 cells and the character after 256, so 2,000 cells
      // hold them all. Cell n = 300 gets foreground 12, background 9 and character 44.
      console.SetColour(n % 32, (n / 32) % 16);
      // The count-and-character constructor keeps code 0 as a real character, where a C string
      // would end at it.
      console.Write(std::string(1, static_cast<char>(n % 256)));
    }
  }
}

class VtRendererDepthTest : public ::testing::TestWithParam<ColourDepth> {};

TEST_P(VtRendererDepthTest, TheFirstUpdateDrawsEveryCellAndColour) {
  TextConsole console;
  FillWithEverything(console);
  VtRenderer renderer(GetParam());
  VtEmulator screen;
  // A new renderer holds every cell as unknown, with a foreground of 0xFF that no console cell
  // here has, so nothing is skipped.
  screen.Feed(renderer.Update(console));
  ExpectScreenShows(screen, console, GetParam());
}

TEST_P(VtRendererDepthTest, UpdatesKeepTheTerminalInStepWithTheConsole) {
  TextConsole console;
  VtRenderer renderer(GetParam());
  VtEmulator screen;
  // The fixed seed lets a failing round be repeated, though the distribution may give other
  // numbers with another standard library.
  std::mt19937 random(6);
  // Both ends are included: 1 + upTo(24) is a row from 1 to 25, and 1 + upTo(79) a column from 1
  // to 80.
  auto upTo = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n)(random);
  };
  for (int round = 0; round < 300; ++round) {
    console.MoveCursor(1 + upTo(24), 1 + upTo(79));
    console.SetColour(upTo(31), upTo(15));
    // Every seventh round may write up to 200 characters, more than two full rows, so that text
    // also runs over row ends. The other rounds write 0 to 12.
    std::string text(upTo(round % 7 == 0 ? 200 : 12), ' ');
    for (char& c : text) c = static_cast<char>(upTo(255));
    if (round % 3 == 0) {
      console.WriteLine(text);
    } else {
      console.Write(text);
    }
    // Clears the console and not the renderer, which has to find the emptied cells by comparing
    // them with what it last sent.
    if (round % 50 == 49) console.Clear();
    screen.Feed(renderer.Update(console));
    ExpectScreenShows(screen, console, GetParam());
    // Without this, one mismatch would be reported again in each of the remaining rounds.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, VtRendererDepthTest,
                         ::testing::Values(ColourDepth::kAnsi16,
                                           ColourDepth::kTrueColour,
                                           ColourDepth::kNoColour),
                         [](const auto& info) {
                           switch (info.param) {
                             case ColourDepth::kAnsi16:
                               return std::string("Ansi16");
                             case ColourDepth::kTrueColour:
                               return std::string("TrueColour");
                             case ColourDepth::kNoColour:
                               // Leads to the return after the switch, which gives the lambda a
                               // result on every path.
                               break;
                           }
                           return std::string("NoColour");
                         });

// A renderer that has drawn a blank 7-on-0 console, with its screen.
class VtRendererTest : public ::testing::Test {
 protected:
  // This update ends in column 80 of the last row, which leaves the renderer's cursor unknown, so
  // the first change in each test starts with a move. The colours last set are 7 on 0, so text in
  // those needs no colour sequence.
  void SetUp() override { screen.Feed(renderer.Update(console)); }

  // Sends the bytes to the emulator as well as returning them. Calling the renderer directly would
  // leave the screen behind what the renderer believes it shows.
  std::string Update() {
    std::string update = renderer.Update(console);
    screen.Feed(update);
    return update;
  }

  TextConsole console;
  VtRenderer renderer{ColourDepth::kAnsi16};
  VtEmulator screen;
};

TEST_F(VtRendererTest, AnUpdateWithoutAChangeSendsNothing) {
  EXPECT_EQ(Update(), "");
}

TEST_F(VtRendererTest, AOneCellChangeSendsOnlyThatCell) {
  console.MoveCursor(12, 40);
  console.Write("X");
  EXPECT_EQ(Update(), "\x1b[12;40HX");

  const int printedBefore = screen.glyphsPrinted();
  console.MoveCursor(3, 7);
  console.SetColour(9, 4);
  console.Write("Y");
  // Foreground 9 is bright PC colour 1, ANSI 4, hence 90 + 4. Background 4 is ANSI 1, hence 40 +
  // 1.
  EXPECT_EQ(Update(), "\x1b[3;7H\x1b[0;94;41mY");
  EXPECT_EQ(screen.glyphsPrinted(), printedBefore + 1);
  ExpectScreenShows(screen, console);
}

TEST_F(VtRendererTest, NeighbouringCellsInOneColourNeedOneMoveAndNoColour) {
  console.MoveCursor(3, 10);
  console.Write("AB");
  EXPECT_EQ(Update(), "\x1b[3;10HAB");
}

TEST_F(VtRendererTest, TheCellAfterColumn80IsReachedByAMove) {
  console.MoveCursor(4, 80);
  console.Write("P");
  console.Write("Q");
  // After column 80 the renderer takes the cursor as unknown, so Q gets a move even where the
  // terminal would have wrapped to that very cell.
  EXPECT_EQ(Update(), "\x1b[4;80HP\x1b[5;1HQ");
}

TEST_F(VtRendererTest, ColoursAreSetOnlyWhenTheyChange) {
  console.MoveCursor(2, 1);
  console.SetColour(4, 0);
  console.Write("a");
  console.MoveCursor(9, 1);
  console.Write("b");
  console.SetColour(20, 0);
  console.Write("c");
  // The b keeps the colours of a and needs only a move. The c follows b directly and needs only
  // colours: 20 is 4 plus blink, so 31 again with 5 added.
  EXPECT_EQ(Update(), "\x1b[2;1H\x1b[0;31;40ma\x1b[9;1Hb\x1b[0;31;40;5mc");
  ExpectScreenShows(screen, console);
}

TEST_F(VtRendererTest, ABackgroundFrom8To15LooksLikeTheOneBelowIt) {
  console.SetColour(7, 1);
  console.Write("Z");
  const std::string first = Update();
  console.SetColour(7, 9);
  console.MoveCursor(1, 1);
  console.Write("Z");
  // Background 9 is reduced to 1 before the comparison, so the rewritten cell equals the one
  // already shown.
  EXPECT_EQ(Update(), "");
  EXPECT_EQ(screen.At(1, 1).background, kPcPalette[1]);
  EXPECT_EQ(first, "\x1b[1;1H\x1b[0;37;44mZ");
}

TEST(VtRendererColourTest, TrueColourSendsThePcPaletteExactly) {
  TextConsole console;
  console.SetColour(14, 6);
  console.Write("x");
  console.SetColour(24, 15);
  console.Write("y");
  VtRenderer renderer(ColourDepth::kTrueColour);
  const std::string update = renderer.Update(console);
  // Colour 14 is 0xFFFF55 and 6 is 0xAA5500. In the next check 24 is a blinking 8, and background
  // 15 shows as 7.
  EXPECT_NE(update.find("\x1b[0;38;2;255;255;85;48;2;170;85;0mx"),
            std::string::npos);
  EXPECT_NE(update.find("\x1b[0;38;2;85;85;85;48;2;170;170;170;5my"),
            std::string::npos);
}

// Every SGR parameter of the bytes, in order.
std::vector<int> SgrParameters(const std::string& bytes) {
  std::vector<int> parameters;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    // Finds the byte that ends the sequence. Only an m makes it a colour sequence; cursor moves
    // end in H and are passed over.
    const std::size_t final = bytes.find_first_not_of("0123456789;", at + 2);
    if (final == std::string::npos || bytes[final] != 'm') continue;
    std::string field;
    // Runs up to and including the final byte, so that the last field is stored too: 0;7;5m gives
    // 0, 7 and 5. An empty field counts as 0.
    for (std::size_t i = at + 2; i <= final; ++i) {
      if (i < final && bytes[i] != ';') {
        field += bytes[i];
        continue;
      }
      parameters.push_back(field.empty() ? 0 : std::stoi(field));
      field.clear();
    }
  }
  return parameters;
}

TEST(VtRendererNoColourTest, SendsNoColourButBlinkAndInverseAndEveryGlyph) {
  TextConsole console;
  FillWithEverything(console);
  VtRenderer renderer(ColourDepth::kNoColour);
  const std::string update = renderer.Update(console);
  std::set<int> sent;
  for (int parameter : SgrParameters(update)) sent.insert(parameter);
  // The 0 opens each colour sequence, 5 is blink and 7 inverse. A colour parameter such as 31 or
  // 44 would enlarge the set.
  EXPECT_EQ(sent, (std::set<int>{0, 5, 7}));
  VtEmulator screen;
  screen.Feed(update);
  ExpectScreenShows(screen, console, ColourDepth::kNoColour);
}

TEST(VtRendererNoColourTest, CellsDifferingOnlyInColourAreNotSentAgain) {
  TextConsole console;
  VtRenderer renderer(ColourDepth::kNoColour);
  // The bytes are dropped; the call only makes the renderer record the blank console as shown.
  renderer.Update(console);
  console.SetColour(14, 1);
  console.Write("ab");
  console.SetColour(20, 15);
  console.Write("c");
  // 14 on 1 reduces to 7 on 0, the colours already set, so ab needs none. 20 on 15 reduces to a
  // blinking 0 on 7, hence inverse and blink.
  EXPECT_EQ(renderer.Update(console), "\x1b[1;1Hab\x1b[0;7;5mc");
  console.MoveCursor(1, 1);
  console.SetColour(2, 6);
  console.Write("a");
  console.SetColour(4, 0);
  console.Write("b");
  console.SetColour(28, 7);
  console.Write("c");
  EXPECT_EQ(renderer.Update(console), "");
}

TEST_F(VtRendererTest, ControlBytesInTheTextNeverReachTheTerminalRaw) {
  // The literal is split because a hex escape takes in every hex digit after it, and the 1 would
  // become part of \x9b.
  static constexpr char kHostile[] =
      "\x1b[2J\x1b]0;title\x07\b\t\r\n\x9b"
      "1m\0\x7f";
  // The explicit length keeps the null inside the text and leaves out only the terminating one.
  const std::string hostile(kHostile, sizeof kHostile - 1);
  console.MoveCursor(6, 1);
  console.Write(hostile);
  const std::string update = Update();
  for (std::size_t i = 0; i < update.size(); ++i) {
    const auto byte = static_cast<unsigned char>(update[i]);
    // An escape byte may only open one of the renderer's own sequences. Bytes from 0x80 up pass as
    // parts of UTF-8 glyphs, and ExpectScreenShows checks that the glyphs are right.
    if (byte == 0x1B) {
      ASSERT_LT(i + 1, update.size());
      EXPECT_EQ(update[i + 1], '[') << "at " << i;
    } else {
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "at " << i;
    }
  }
  // Code 0x1B goes out as its CP437 glyph, the left arrow, with the rest of the sequence after it
  // as plain text.
  EXPECT_NE(update.find("\u2190[2J"), std::string::npos);
  ExpectScreenShows(screen, console);
}

TEST_F(VtRendererTest, AfterAClearTheNextUpdateRedrawsEveryCell) {
  FillWithEverything(console);
  Update();
  EXPECT_TRUE(renderer.showsDrawing());
  const std::string clear = renderer.Clear();
  EXPECT_EQ(clear, "\x1b[0m\x1b[2J\x1b[H");
  EXPECT_FALSE(renderer.showsDrawing());
  // The clear must reach the screen before the next update, which counts on the cursor being at
  // 1,1 and sends no move for the first cell.
  screen.Feed(clear);
  const int printedBefore = screen.glyphsPrinted();
  Update();
  EXPECT_EQ(screen.glyphsPrinted() - printedBefore,
            TextConsole::kRows * TextConsole::kColumns);
  ExpectScreenShows(screen, console);
}

TEST(VtRendererStateTest, NothingCountsAsDrawnBeforeTheFirstUpdate) {
  TextConsole console;
  VtRenderer renderer(ColourDepth::kAnsi16);
  EXPECT_FALSE(renderer.showsDrawing());
  renderer.Update(console);
  // Even a blank console counts as drawn, since the first update sends all its cells.
  EXPECT_TRUE(renderer.showsDrawing());
}

}  // namespace
}  // namespace kv
