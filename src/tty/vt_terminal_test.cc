// SPDX-License-Identifier: GPL-2.0-or-later
#include "tty/vt_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/fault.h"
#include "support/vt_emulator.h"
#include "textscreen/plain_terminal.h"
#include "textscreen/text_console.h"
#include "tty/window_size.h"

namespace kv {
namespace {

using namespace std::chrono_literals;
using testing::VtEmulator;

// Checks an interactive terminal by the exact bytes it sends and the state it leaves behind. Where
// bytes matter, it writes to a temporary file and reads keys from a pipe; where keyboard modes or
// window sizes matter, it runs on a pseudo-terminal. Going on after a stop and resizing are played
// by raising the signal, which the terminal acts on in the next call made to it. NewOutput and
// Drain hand out what came since their last call, so a test empties them before the step it
// checks. Tests whose signal stops or ends the process fork a child and watch it.
constexpr std::string_view kOpening = "\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J\x1b[H";
// Plain attributes, wrapping on and the cursor shown: the modes kOpening changed, without the
// clearing.
constexpr std::string_view kRestore = "\x1b[0m\x1b[?7h\x1b[?25h";

// A VtTerminal writing into a temporary file and reading keys from a pipe.
class VtTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = std::tmpfile();
    ASSERT_NE(output_, nullptr);
    ASSERT_EQ(pipe(keyboard_), 0);
  }

  void TearDown() override {
    // The terminal goes first: its destructor still writes the restoring sequences to the file
    // closed next.
    terminal_.reset();
    std::fclose(output_);
    CloseKeyboard(0);
    CloseKeyboard(1);
  }

  // With no hold-back by default, a reported change is sent at once. Call Close before opening
  // again: the new terminal is built before the old one is released, and a second one at a time
  // throws.
  VtTerminal& Open(
      std::chrono::steady_clock::duration holdBack = 0s,
      NoteSink sayTooSmall = [](const std::string&) {},
      int rows = TextConsole::kRows) {
    terminal_ = std::make_unique<VtTerminal>(fileno(output_), keyboard_[0],
                                             ColourDepth::kAnsi16, holdBack,
                                             rows, std::move(sayTooSmall));
    return *terminal_;
  }

  void Close() { terminal_.reset(); }

  void CloseKeyboard(int end) {
    // The -1 marks an end as closed, so that TearDown does not close again a number the test
    // closed itself and the system may have given to another file.
    if (keyboard_[end] >= 0) close(keyboard_[end]);
    keyboard_[end] = -1;
  }

  void Type(std::string_view keys) {
    ASSERT_EQ(write(keyboard_[1], keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  // What was written since the last call; also fed to the emulated screen.
  std::string NewOutput() {
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    // The terminal writes through this same descriptor, so a plain read would move the offset it
    // writes at. pread leaves that alone and goes by read_, the end of what was handed out before.
    while ((count = pread(fileno(output_), buffer, sizeof buffer, read_)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
      read_ += count;
    }
    // The emulator keeps its state from call to call, so its glyph count runs over the whole test,
    // not over this output alone.
    screen.Feed(bytes);
    return bytes;
  }

  TextConsole console;
  VtEmulator screen;

 private:
  std::FILE* output_ = nullptr;
  // The terminal reads from end 0 and Type writes to end 1; -1 stands for an end that is not open.
  int keyboard_[2] = {-1, -1};
  off_t read_ = 0;
  std::unique_ptr<VtTerminal> terminal_;
};

TEST_F(VtTerminalTest, OpeningHidesTheCursorStopsWrappingAndClears) {
  Open();
  EXPECT_EQ(NewOutput(), kOpening);
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_FALSE(screen.autowrap());
}

TEST_F(VtTerminalTest, ClosingAnUndrawnTerminalOnlyRestoresItsModes) {
  Open();
  NewOutput();
  Close();
  // With nothing drawn there is no drawing to step below, so no cursor movement comes before the
  // modes.
  EXPECT_EQ(NewOutput(), kRestore);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_TRUE(screen.autowrap());
}

TEST_F(VtTerminalTest, ClosingADrawnTerminalLeavesTheCursorBelowTheDrawing) {
  Open().Flush(console);
  NewOutput();
  Close();
  EXPECT_EQ(NewOutput(),
            std::string(VtRenderer::kBelowScreen) + std::string(kRestore));
}

TEST_F(VtTerminalTest, AFlushWithoutAChangeSendsNothing) {
  VtTerminal& terminal = Open();
  console.Write("kvellan6");
  terminal.Flush(console);
  EXPECT_NE(NewOutput(), "");
  terminal.Flush(console);
  EXPECT_EQ(NewOutput(), "");
}

TEST_F(VtTerminalTest, AFlushSendsOnlyTheChangedCell) {
  VtTerminal& terminal = Open();
  terminal.Flush(console);
  NewOutput();
  console.MoveCursor(5, 5);
  console.Write("X");
  terminal.Flush(console);
  // One cursor movement and one glyph: the other 1999 cells are as they were last sent.
  EXPECT_EQ(NewOutput(), "\x1b[5;5HX");
}

TEST_F(VtTerminalTest, WithoutHoldingBackEveryChangeIsSent) {
  VtTerminal& terminal = Open(0s);
  console.SetObserver(&terminal);
  console.Write("a");
  NewOutput();
  console.Write("b");
  // The first write drew the whole console, so the second has to move back to row 1, column 2
  // before its one glyph.
  EXPECT_EQ(NewOutput(), "\x1b[1;2Hb");
}

TEST_F(VtTerminalTest, ChangesWithinTheHoldBackWaitForTheFlush) {
  // A day of hold-back cannot run out during the test, so what is sent after the first update is
  // sent by Flush.
  VtTerminal& terminal = Open(24h);
  console.SetObserver(&terminal);
  console.Write("a");
  NewOutput();
  // The first change goes out at once, because no earlier update holds it back.
  EXPECT_EQ(screen.At(1, 1).glyph, U'a');
  console.Write("b");
  console.WriteLine("c");
  EXPECT_EQ(NewOutput(), "");
  terminal.Flush(console);
  // Both held changes leave as one update: b and c stand side by side in columns 2 and 3, so a
  // single movement serves them.
  EXPECT_EQ(NewOutput(), "\x1b[1;2Hbc");
}

TEST_F(VtTerminalTest, ClearScreenClearsAndTheNextFlushRedrawsEverything) {
  VtTerminal& terminal = Open();
  console.Write("x");
  terminal.Flush(console);
  NewOutput();
  terminal.ClearScreen();
  EXPECT_EQ(NewOutput(), "\x1b[0m\x1b[2J\x1b[H");
  const int printedBefore = screen.glyphsPrinted();
  terminal.Flush(console);
  NewOutput();
  // The console did not change between the two flushes, yet all 25 x 80 = 2000 cells are sent:
  // clearing also makes the terminal forget what it had drawn.
  EXPECT_EQ(screen.glyphsPrinted() - printedBefore,
            TextConsole::kRows * TextConsole::kColumns);
  EXPECT_TRUE(screen.problems().empty());
}

TEST_F(VtTerminalTest, AClearedScreenIsLeftWithOnlyTheModesRestored) {
  VtTerminal& terminal = Open();
  terminal.Flush(console);
  terminal.ClearScreen();
  NewOutput();
  Close();
  // Clearing took the drawing away, so closing does not move the cursor below it as it does after
  // a Flush.
  EXPECT_EQ(NewOutput(), kRestore);
}

TEST_F(VtTerminalTest, PollKeyGivesWhatWasTypedAndNeverWaits) {
  VtTerminal& terminal = Open();
  // No value means that no key is there yet, which differs from the empty string given at the end
  // of the input.
  EXPECT_EQ(terminal.PollKey(), std::nullopt);
  Type("q");
  EXPECT_EQ(terminal.PollKey(), "q");
  EXPECT_EQ(terminal.PollKey(), std::nullopt);
  Type("\x1b[A");
  // The three bytes of the arrow key were written together and come back as one string, not as
  // three keys.
  EXPECT_EQ(terminal.PollKey(), "\x1b[A");
}

TEST_F(VtTerminalTest, AKeyTypedBeforeTheTerminalOpenedCounts) {
  Type("k");
  EXPECT_EQ(Open().PollKey(), "k");
}

TEST_F(VtTerminalTest, TheEndOfTheInputCountsAsAKeyEveryTime) {
  VtTerminal& terminal = Open();
  // With its only writing end closed, the pipe reports the end of the input at each read, so code
  // waiting for a key is released however often it asks.
  CloseKeyboard(1);
  EXPECT_EQ(terminal.PollKey(), "");
  EXPECT_EQ(terminal.PollKey(), "");
}

TEST_F(VtTerminalTest, AnInputThatIsNotOpenCountsAsAKey) {
  VtTerminal& terminal = Open();
  // The terminal still holds the number of the closed end, so reading it fails; that too counts as
  // a key and ends a wait.
  CloseKeyboard(0);
  EXPECT_EQ(terminal.PollKey(), "");
}

TEST_F(VtTerminalTest, AwaitInputReturnsWhenAKeyWaits) {
  VtTerminal& terminal = Open();
  Type("z");
  // Would block for a day if the key did not end the wait.
  terminal.AwaitInput(
      std::chrono::duration_cast<std::chrono::milliseconds>(24h));
  // AwaitInput leaves the key in the input; it is PollKey that takes it.
  EXPECT_EQ(terminal.PollKey(), "z");
}

TEST_F(VtTerminalTest, AwaitInputTakesANegativeTimeAsNoWait) {
  VtTerminal& terminal = Open();
  // poll() would take a negative time as "wait for ever".
  terminal.AwaitInput(-1ms);
  EXPECT_EQ(terminal.PollKey(), std::nullopt);
}

// Waits for a key for a day: only an event or a key ends it.
void AwaitForADay(VtTerminal& terminal) {
  // A day is 86,400,000 milliseconds, which still fits the int that poll() takes.
  terminal.AwaitInput(
      std::chrono::duration_cast<std::chrono::milliseconds>(24h));
}

TEST_F(VtTerminalTest, GoingOnAfterAStopSetsUpAgainAndRedrawsEverything) {
  VtTerminal& terminal = Open();
  console.Write("before the stop");
  terminal.Flush(console);
  NewOutput();
  // raise() returns after the handler has run, so the event is already pending when the wait
  // begins, and the wait has to notice it rather than sleep for the day.
  raise(SIGCONT);
  AwaitForADay(terminal);
  const std::string redrawn = NewOutput();
  // Searching backwards from position 0 can match only at the start: the modes are set again
  // before anything is drawn.
  EXPECT_EQ(redrawn.rfind("\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J\x1b[H", 0), 0u)
      << redrawn;
  // The count covers both drawings, 2000 glyphs for the first Flush and 2000 after the signal.
  EXPECT_EQ(screen.glyphsPrinted(),
            2 * TextConsole::kRows * TextConsole::kColumns);
  EXPECT_EQ(screen.At(1, 1).glyph, U'b');
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_FALSE(screen.autowrap());
  // The stop ended no key prompt: there is still no key to take.
  EXPECT_EQ(terminal.PollKey(), std::nullopt);
}

TEST_F(VtTerminalTest, AChangeAfterAStopRedrawsEverythingFirst) {
  VtTerminal& terminal = Open();
  console.SetObserver(&terminal);
  console.Write("a");
  NewOutput();
  raise(SIGCONT);
  console.Write("b");
  NewOutput();
  // Sending just the changed cell would give 2001 glyphs; the full 4000 show that the write of b
  // redrew the whole console.
  EXPECT_EQ(screen.glyphsPrinted(),
            2 * TextConsole::kRows * TextConsole::kColumns);
  EXPECT_EQ(screen.At(1, 2).glyph, U'b');
}

// The output is a file, which has no window size: too small for the screen.
TEST_F(VtTerminalTest, AWindowTooSmallAtThePromptGetsThePlainScreen) {
  VtTerminal& terminal = Open();
  console.MoveCursor(10, 23);
  console.Write("PRESS ANY KEY TO EXIT");
  terminal.Flush(console);
  NewOutput();
  raise(SIGWINCH);
  AwaitForADay(terminal);
  // Clearing comes first, so that the text starts at the top of an empty window, then the modes
  // are given back, and then the text follows at once because a flushed console is waiting at a
  // prompt.
  const std::string expected = std::string("\x1b[0m\x1b[2J\x1b[H") +
                               std::string(kRestore) + PlainScreen(console);
  EXPECT_EQ(NewOutput(), expected);
  // The text says PRESS ANY KEY TO EXIT, and a key it waits for.
  EXPECT_EQ(terminal.PollKey(), std::nullopt);
  // No event or key is due here, so this wait runs out its time and has to be short.
  terminal.AwaitInput(10ms);
  EXPECT_EQ(NewOutput(), "") << "the text was printed again";
  Type("x");
  EXPECT_EQ(terminal.PollKey(), "x");
  terminal.ClearScreen();
  Close();
  // The modes went back when the screen turned to text, so closing has nothing left to restore,
  // and clearing leaves the text for the user to read.
  EXPECT_EQ(NewOutput(), "") << "the plain text was cleared or followed";
}

// A window too small from the start gets the text alone: no sequence of
// the screen's, before or after, and a wait for a key.
TEST_F(VtTerminalTest, AWindowTooSmallFromTheStartGetsTextThatWaitsForAKey) {
  // With 0 rows the terminal starts as text without waiting for a signal.
  VtTerminal& terminal = Open(
      0s, [](const std::string&) {}, 0);
  console.SetObserver(&terminal);
  console.MoveCursor(10, 23);
  console.Write("PRESS ANY KEY TO EXIT");
  EXPECT_EQ(NewOutput(), "") << "something showed before the text";
  terminal.Flush(console);
  EXPECT_EQ(NewOutput(), PlainScreen(console));
  EXPECT_EQ(terminal.PollKey(), std::nullopt);
  Type("k");
  EXPECT_EQ(terminal.PollKey(), "k");
  terminal.ClearScreen();
  // The console outlives the terminal, so it drops its pointer to it before Close.
  console.SetObserver(nullptr);
  Close();
  EXPECT_EQ(NewOutput(), "");
}

TEST_F(VtTerminalTest, AWindowTooSmallSaysWhyOnce) {
  std::vector<std::string> notes;
  VtTerminal& terminal =
      Open(0s, [&](const std::string& note) { notes.push_back(note); });
  terminal.Flush(console);
  raise(SIGWINCH);
  AwaitForADay(terminal);
  // The second signal finds the screen already turned to text, so no second note is made.
  raise(SIGWINCH);
  AwaitForADay(terminal);
  terminal.Flush(console);
  // Asking a file for its window size fails and gives 0 by 0, so the one note is the wording for a
  // terminal that does not tell its size.
  EXPECT_EQ(notes, std::vector<std::string>{TooSmallNote(WindowSize{})});
}

TEST_F(VtTerminalTest, AWindowTooSmallMidRunShowsNothingUntilTheFlush) {
  VtTerminal& terminal = Open(0s);
  console.SetObserver(&terminal);
  console.Write("a");
  NewOutput();
  raise(SIGWINCH);
  console.Write("b");
  // Unlike at a prompt, the text is held back here: the console is still being written, and
  // printing now would show a half-finished screen.
  EXPECT_EQ(NewOutput(),
            std::string("\x1b[0m\x1b[2J\x1b[H") + std::string(kRestore));
  console.Write("c");
  EXPECT_EQ(NewOutput(), "");
  terminal.Flush(console);
  EXPECT_EQ(NewOutput(), PlainScreen(console));
}

TEST_F(VtTerminalTest, OnlyOneTerminalAtATime) {
  Open();
  std::FILE* other = std::tmpfile();
  ASSERT_NE(other, nullptr);
  EXPECT_THROW(VtTerminal(fileno(other), fileno(other), ColourDepth::kAnsi16),
               Fault);
  std::fclose(other);
}

bool Handles(int signal) {
  struct sigaction action {};
  // Without a new action, sigaction only reports the present one and changes nothing.
  sigaction(signal, nullptr, &action);
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

TEST_F(VtTerminalTest, SignalsAreCaughtOnlyWhileOpenAndIgnoredOnesStayIgnored) {
  struct sigaction ignore {};
  // This is the state nohup starts a program in; catching SIGHUP regardless would undo it.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previousHup {};
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &previousHup), 0);
  ASSERT_FALSE(Handles(SIGTERM));
  Open();
  EXPECT_TRUE(Handles(SIGINT));
  EXPECT_TRUE(Handles(SIGTERM));
  struct sigaction hup {};
  sigaction(SIGHUP, nullptr, &hup);
  EXPECT_EQ(hup.sa_handler, SIG_IGN);
  Close();
  EXPECT_FALSE(Handles(SIGINT));
  EXPECT_FALSE(Handles(SIGTERM));
  // Signal actions belong to the whole process and pass to forked children, so a SIGHUP left
  // ignored would keep the child of a later test from being ended by it.
  sigaction(SIGHUP, &previousHup, nullptr);
}

// A pseudo-terminal, so that the keyboard's modes can be watched.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(unsigned short columns = 80,
                          unsigned short rows = 25) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("cannot open a pseudo-terminal");
    }
    // Non-blocking, so that Drain stops when nothing is left to read instead of waiting for more.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PseudoTerminal() {
    close(master_);
    close(slave_);
  }
  int slave() const { return slave_; }
  void Resize(unsigned short columns, unsigned short rows) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    // The kernel signals a resize to the terminal's own foreground group. This pseudo-terminal
    // does not control the test process, so a test raises SIGWINCH itself after calling this.
    ioctl(master_, TIOCSWINSZ, &size);
  }
  termios Modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
  }
  void Type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) !=
        static_cast<ssize_t>(keys.size())) {
      throw std::runtime_error("cannot type");
    }
  }
  // Everything the terminal has been sent so far.
  std::string Drain() {
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = read(master_, buffer, sizeof buffer)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
  }
  // Reads what the terminal is sent until the child ends; returns its status.
  int DrainUntilExit(pid_t child, std::string& sent) {
    int status = 0;
    // The terminal has to be read while the child runs: its buffer is limited, and a child blocked
    // on a full one would never end. waitpid gives 0 as long as the child is running.
    while (waitpid(child, &status, WNOHANG) == 0) {
      pollfd readable{master_, POLLIN, 0};
      // At most a tenth of a second passes before the child is looked at again, even if it sends
      // nothing.
      poll(&readable, 1, 100);
      sent += Drain();
    }
    // Picks up what the child sent between the last reading and its end.
    sent += Drain();
    return status;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

bool SameKeyboardModes(const termios& a, const termios& b) {
  // Compares just the local and input flags and the two read limits; a difference in other modes
  // goes unnoticed.
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(VtTerminalOnATerminalTest, TheKeyboardIsRawWhileOpenAndRestoredAfter) {
  PseudoTerminal pty;
  const termios before = pty.Modes();
  // Line editing and echo must be on to begin with, or finding them off later would prove nothing.
  ASSERT_TRUE(before.c_lflag & ICANON);
  ASSERT_TRUE(before.c_lflag & ECHO);
  {
    VtTerminal terminal(pty.slave(), pty.slave(), ColourDepth::kAnsi16);
    const termios open = pty.Modes();
    EXPECT_FALSE(open.c_lflag & ICANON);
    EXPECT_FALSE(open.c_lflag & ECHO);
    // Signal keys stay in force, so Ctrl-C and Ctrl-Z still reach the program as signals.
    EXPECT_TRUE(open.c_lflag & ISIG);
    pty.Type("x");
    EXPECT_EQ(terminal.PollKey(), "x");
    // Without echo the key is not printed over the screen.
    EXPECT_EQ(pty.Drain().find('x'), std::string::npos);
  }
  EXPECT_TRUE(SameKeyboardModes(pty.Modes(), before));
}

TEST(VtTerminalOnATerminalTest, AKeyTypedBeforeOpeningCountsWithoutEnter) {
  PseudoTerminal pty;
  // In line mode the key is held back until Enter. Opening must switch modes without discarding
  // pending input, or the key would be lost.
  pty.Type("k");
  VtTerminal terminal(pty.slave(), pty.slave(), ColourDepth::kAnsi16);
  EXPECT_EQ(terminal.PollKey(), "k");
}

TEST(VtTerminalOnATerminalTest, AResizeThatStillFitsRedrawsEverything) {
  PseudoTerminal pty(100, 30);
  VtTerminal terminal(pty.slave(), pty.slave(), ColourDepth::kAnsi16);
  TextConsole console;
  console.Write("still here");
  terminal.Flush(console);
  pty.Drain();
  // The window is still 100x30; the signal alone is enough for a full redraw.
  raise(SIGWINCH);
  AwaitForADay(terminal);
  // A fresh emulator sees the redraw alone, so the count below is 2000 and not 4000.
  VtEmulator screen;
  screen.Feed(pty.Drain());
  EXPECT_EQ(screen.glyphsPrinted(), TextConsole::kRows * TextConsole::kColumns);
  EXPECT_EQ(screen.At(1, 1).glyph, U's');
  EXPECT_EQ(terminal.PollKey(), std::nullopt) << "the wait ended";
}

// The first six cells of a row, ASCII as it is and anything else as '?'.
std::string FirstGlyphs(const VtEmulator& screen, int row) {
  std::string text;
  for (int column = 1; column <= 6; ++column) {
    const char32_t glyph = screen.At(row, column).glyph;
    text += glyph < 0x80 ? static_cast<char>(glyph) : '?';
  }
  return text;
}

// The usual default size of terminal programs: the screen but for its last
// row, which no byte reaches, so that the window neither scrolls nor draws
// row 25 over row 24. Grown, the window gets row 25 too.
TEST(VtTerminalOnATerminalTest, A24RowWindowGetsAllButTheLastRow) {
  PseudoTerminal pty(80, 24);
  VtTerminal terminal(pty.slave(), pty.slave(), ColourDepth::kAnsi16, 0s,
                      TextConsole::kRows - 1);
  TextConsole console;
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    console.MoveCursor(row, 1);
    console.Write("row " + std::to_string(row));
  }
  terminal.Flush(console);
  VtEmulator screen(24);
  screen.Feed(pty.Drain());
  EXPECT_EQ(screen.problems(), std::vector<std::string>());
  EXPECT_EQ(screen.glyphsPrinted(),
            (TextConsole::kRows - 1) * TextConsole::kColumns);
  for (int row = 1; row <= 24; ++row) {
    // Two spaces are added and the text is cut to six characters: row 9 gives "row 9 " and row 10
    // gives "row 10".
    EXPECT_EQ(FirstGlyphs(screen, row),
              ("row " + std::to_string(row) + "  ").substr(0, 6));
  }

  pty.Resize(80, 25);
  // The size is asked for again on this signal, so the terminal goes from 24 rows to 25.
  raise(SIGWINCH);
  AwaitForADay(terminal);
  VtEmulator grown;
  grown.Feed(pty.Drain());
  EXPECT_EQ(grown.glyphsPrinted(), TextConsole::kRows * TextConsole::kColumns);
  EXPECT_EQ(FirstGlyphs(grown, 25), "row 25");
  EXPECT_EQ(terminal.PollKey(), std::nullopt) << "the wait ended";
}

TEST(VtTerminalOnATerminalTest, AStopGivesTheTerminalBackAndGoingOnTakesIt) {
  PseudoTerminal pty;
  const termios before = pty.Modes();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, so that the stop is not refused.
    setpgid(0, 0);
    // The exit status tells the parent what happened: 0 for a raw keyboard after going on, 1 for
    // one that is not, 2 for an exception.
    int status = 2;
    try {
      VtTerminal terminal(pty.slave(), pty.slave(), ColourDepth::kAnsi16);
      TextConsole console;
      console.Write("running");
      terminal.Flush(console);
      // Execution stands still here until the parent sends SIGCONT.
      raise(SIGTSTP);
      terminal.AwaitInput(1s);
      termios after{};
      tcgetattr(pty.slave(), &after);
      status = (after.c_lflag & (ICANON | ECHO)) == 0 ? 0 : 1;
    } catch (...) {
    }
    // Leaves at once, so that the child does not go on to run the remaining tests or report
    // results of its own.
    _exit(status);
  }
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child too; otherwise it would wait for an end
  // that cannot come before SIGCONT.
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  EXPECT_TRUE(SameKeyboardModes(pty.Modes(), before));
  VtEmulator screen;
  screen.Feed(pty.Drain());
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_TRUE(screen.autowrap());

  kill(child, SIGCONT);
  std::string sent;
  status = pty.DrainUntilExit(child, sent);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the keyboard was not raw again: status " << status;
  screen.Feed(sent);
  // The first drawing was fed before the child went on, so this counts it and the redraw.
  EXPECT_EQ(screen.glyphsPrinted(),
            2 * TextConsole::kRows * TextConsole::kColumns);
  EXPECT_EQ(screen.problems(), std::vector<std::string>());
}

class VtTerminalSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(VtTerminalSignalTest, ASignalRestoresTheTerminalAndStillEndsTheProcess) {
  const int signal = GetParam();
  PseudoTerminal pty;
  const termios before = pty.Modes();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      VtTerminal terminal(pty.slave(), pty.slave(), ColourDepth::kAnsi16);
      TextConsole console;
      console.Write("running");
      terminal.Flush(console);
      raise(signal);
    } catch (...) {
    }
    // Reached only if the signal did not end the child or something was thrown; the parent then
    // sees a normal exit and fails.
    _exit(99);
  }
  std::string sent;
  const int status = pty.DrainUntilExit(child, sent);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), signal);
  EXPECT_TRUE(SameKeyboardModes(pty.Modes(), before));
  const std::size_t drawn = sent.find("running");
  ASSERT_NE(drawn, std::string::npos);
  // The search starts at the drawn text, so that what is found was sent after the drawing and not
  // while opening.
  const std::string afterDrawing = sent.substr(drawn);
  EXPECT_NE(afterDrawing.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(afterDrawing.find("\x1b[?7h"), std::string::npos);
  EXPECT_NE(afterDrawing.find("\x1b[25;1H"), std::string::npos);
}

// The default action of each of these signals ends the process, so the child must die of it once
// the terminal is restored. The abbreviations, such as INT, name the cases, since a test name may
// not hold arbitrary characters.
INSTANTIATE_TEST_SUITE_P(
    Signals, VtTerminalSignalTest,
    ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                      SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ),
    [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace kv
