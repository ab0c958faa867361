#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_terminal.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::ScriptedTerminal;

// One run of the program against files, a clock and a terminal in memory.
class RunDriverTest : public ::testing::Test {
 protected:
  int Run(const std::string& commandTail) {
    Platform platform{
        help, errors, files, clock, [this] {
          terminal = std::make_unique<ScriptedTerminal>(emptyPollsBeforeKey);
          return terminal->Lend();
        }};
    return RunProgram(commandTail, platform);
  }
  // Cells 23 onwards of a row of the screen as it was when the run waited.
  std::string Line(int row) const {
    std::string text = terminal->flushed->RowText(row).substr(22, 45);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  std::ostringstream help;
  std::ostringstream errors;
  MemoryFileSystem files;
  FixedClock clock{TimeOfDay{12, 0, 0, 50}};
  std::unique_ptr<ScriptedTerminal> terminal;
  int emptyPollsBeforeKey = 0;
};

TEST_F(RunDriverTest, HelpRequestsPrintTheHelpAndTouchNoTerminal) {
  for (const char* request : {"/H", "/h", "/?"}) {
    help.str("");
    EXPECT_EQ(Run(request), 0) << request;
    EXPECT_EQ(help.str(),
              "KORVELLANMISTRAPHONICUS V1.06\n"
              "\n"
              "Usage:  KVELLAN6 -LSxy -LExy -File\n"
              "Switch: x=WORLD (1-3) y=LEVEL(1-9)\n"
              "-LS:    START LEVEL\n"
              "-LE:    END LEVEL\n"
              "File:   Location of WAD file\n"
              "Example: KVELLAN6 -LS11 -LE21 C:\\DOOM\\DOOM.WAD\n");
    EXPECT_EQ(terminal, nullptr);
    EXPECT_EQ(errors.str(), "");
  }
}

TEST_F(RunDriverTest, NearMissesOfHelpRunAsOrdinaryStarts) {
  for (const char* commandTail : {"/H ", "/HELP", "-H", ""}) {
    EXPECT_EQ(Run(commandTail), 1) << commandTail;
    EXPECT_EQ(help.str(), "");
    EXPECT_EQ(Line(10), "PRESS ANY KEY TO EXIT") << commandTail;
    EXPECT_EQ(Line(11), "INVALID LEVEL SPECIFIED") << commandTail;
    EXPECT_EQ(terminal->flushed->RowText(6).substr(28, 22),
              "World 0       World 0 ");
    EXPECT_EQ(terminal->clears, 1);
  }
  EXPECT_EQ(errors.str(),
            "kvellan6: INVALID LEVEL SPECIFIED\n"
            "kvellan6: INVALID LEVEL SPECIFIED\n"
            "kvellan6: INVALID LEVEL SPECIFIED\n"
            "kvellan6: INVALID LEVEL SPECIFIED\n");
}

TEST_F(RunDriverTest, MissingWadIsFileNotFoundWithTheShownPath) {
  EXPECT_EQ(Run("-LS11 -LE21 nosuch.wad"), 1);
  EXPECT_EQ(Line(9), ": NOSUCH.WAD");
  EXPECT_EQ(Line(10), "PRESS ANY KEY TO EXIT");
  EXPECT_EQ(Line(11), "FILE NOT FOUND NOSUCH.WAD");
  EXPECT_EQ(errors.str(), "kvellan6: FILE NOT FOUND NOSUCH.WAD\n");
}

TEST_F(RunDriverTest, FileNotFoundForEveryReasonTheFileWillNotOpen) {
  files.AddDirectory("wads");
  EXPECT_EQ(Run("-LS11 -LE21 wads"), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND WADS");
  EXPECT_EQ(Run("-LS11 -LE21"), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND");
}

TEST_F(RunDriverTest, PathIsOpenedAsTypedNotAsShown) {
  files.Add("Doom.wad", testing::WadBuilder().Build());
  EXPECT_EQ(Run("-LS11 -LE11 DOOM.WAD"), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND DOOM.WAD");
}

TEST_F(RunDriverTest, ExitPromptWaitsForAKeyWithoutSpinning) {
  emptyPollsBeforeKey = 3;
  Run("-LS11 -LE21 nosuch.wad");
  EXPECT_EQ(terminal->polls, 4);
  EXPECT_EQ(terminal->waits, 3);
  EXPECT_EQ(terminal->flushes, 1);
  EXPECT_EQ(terminal->clears, 1);
}

}  // namespace
}  // namespace kv
