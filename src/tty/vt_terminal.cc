// SPDX-License-Identifier: GPL-2.0-or-later
#include "tty/vt_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "textscreen/plain_terminal.h"
#include "tty/descriptor_output.h"

namespace kv {

class VtTerminal::Screen {
 public:
  virtual ~Screen() = default;
  virtual void ConsoleChanged(const TextConsole& console) = 0;
  virtual void Flush(const TextConsole& console) = 0;
  virtual void Clear() = 0;
  // Mends what a stop or a resize did to the window. Gives the window's
  // size when it has become too small for this screen, which has then left
  // the window blank.
  virtual std::optional<WindowSize> CatchUp(const TerminalEvents& events,
                                            const TextConsole& console) = 0;
};

// The console drawn at the window's top-left, updated cell by cell.
class VtTerminal::DrawnScreen : public Screen {
 public:
  DrawnScreen(int outputFd, ColourDepth depth,
              std::chrono::steady_clock::duration holdBack, int rows)
      : outputFd_(outputFd),
        holdBack_(holdBack),
        rows_(rows),
        renderer_(depth) {
    // Whatever the terminal held beyond the 80x25 area would otherwise stay
    // around the drawing.
    WriteAll(outputFd_, renderer_.Clear());
  }

  ~DrawnScreen() override {
    if (!renderer_.showsDrawing()) return;
    // A destructor cannot report a failure; the session restores the modes
    // whatever happens here.
    [[maybe_unused]] const ssize_t written =
        write(outputFd_, VtRenderer::kBelowScreen.data(),
              VtRenderer::kBelowScreen.size());
  }

  void ConsoleChanged(const TextConsole& console) override {
    if (lastSend_ &&
        std::chrono::steady_clock::now() - *lastSend_ < holdBack_) {
      return;
    }
    Send(console);
  }

  void Flush(const TextConsole& console) override { Send(console); }

  void Clear() override { WriteAll(outputFd_, renderer_.Clear()); }

  std::optional<WindowSize> CatchUp(const TerminalEvents& events,
                                    const TextConsole& console) override {
    if (!events.continued && !events.resized) return std::nullopt;
    Clear();
    if (events.resized) {
      const WindowSize size = WindowSizeOf(outputFd_);
      rows_ = RowsShownIn(size);
      // The drawing cannot be mended in a window too small for it: it stays
      // cleared, for the text that follows.
      if (rows_ == 0) return size;
    }
    Send(console);
    return std::nullopt;
  }

 private:
  void Send(const TextConsole& console) {
    const std::string update = renderer_.Update(console, rows_);
    if (update.empty()) return;
    WriteAll(outputFd_, update);
    lastSend_ = std::chrono::steady_clock::now();
  }

  int outputFd_;
  std::chrono::steady_clock::duration holdBack_;
  // The console's rows the window shows, from the top.
  int rows_;
  VtRenderer renderer_;
  std::optional<std::chrono::steady_clock::time_point> lastSend_;
};

// The console as the plain backend prints it, below what the shell printed
// last, in a window too small for the drawing. It fits any window, and is
// never cleared: the text stays, as the plain backend's does.
class VtTerminal::TextScreen : public Screen {
 public:
  explicit TextScreen(int outputFd) : outputFd_(outputFd) {}

  void ConsoleChanged(const TextConsole&) override {}
  void Flush(const TextConsole& console) override {
    WriteAll(outputFd_, PlainScreen(console));
  }
  void Clear() override {}
  std::optional<WindowSize> CatchUp(const TerminalEvents&,
                                    const TextConsole&) override {
    return std::nullopt;
  }

 private:
  int outputFd_;
};

VtTerminal::VtTerminal(int outputFd, int inputFd, ColourDepth depth,
                       std::chrono::steady_clock::duration holdBack, int rows,
                       NoteSink sayTooSmall)
    : outputFd_(outputFd),
      inputFd_(inputFd),
      sayTooSmall_(std::move(sayTooSmall)),
      session_(outputFd, inputFd,
               rows == 0 ? TtyModes::kKeyboard : TtyModes::kScreenAndKeyboard) {
  if (rows == 0) {
    screen_ = std::make_unique<TextScreen>(outputFd);
  } else {
    screen_ = std::make_unique<DrawnScreen>(outputFd, depth, holdBack, rows);
  }
}

VtTerminal::~VtTerminal() = default;

void VtTerminal::ConsoleChanged(const TextConsole& console) {
  CatchUp(console);
  screen_->ConsoleChanged(console);
}

void VtTerminal::Flush(const TextConsole& console) {
  flushed_ = &console;
  CatchUp(console);
  screen_->Flush(console);
}

std::optional<std::string> VtTerminal::PollKey() {
  pollfd input{inputFd_, POLLIN, 0};
  const int ready = poll(&input, 1, 0);
  if (ready < 0 && errno == EINTR) return std::nullopt;
  if (ready == 0) return std::nullopt;
  // From here on something ends the wait: a key, the end of the input, or
  // an input that fails; the last two give no characters, so that a run
  // without a keyboard still ends.
  if (ready < 0 || (input.revents & POLLNVAL) != 0) return std::string();
  char buffer[16];
  const ssize_t count = read(inputFd_, buffer, sizeof buffer);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return std::nullopt;
  if (count <= 0) return std::string();
  return std::string(buffer, static_cast<std::size_t>(count));
}

void VtTerminal::AwaitInput(std::chrono::milliseconds timeout) {
  pollfd waitFor[] = {{inputFd_, POLLIN, 0}, {session_.eventFd(), POLLIN, 0}};
  const auto milliseconds =
      std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INT_MAX);
  // However poll ends, the caller's next PollKey finds out what is there; a
  // failing input is reported there as the end of the input.
  poll(waitFor, 2, static_cast<int>(milliseconds));
  if (flushed_ == nullptr) return;
  // Turned to text while the user waits at the prompt: the prompt, as text.
  if (CatchUp(*flushed_)) screen_->Flush(*flushed_);
}

void VtTerminal::ClearScreen() { screen_->Clear(); }

bool VtTerminal::CatchUp(const TextConsole& console) {
  // Taken for text too: going on after a stop, the session sets the
  // keyboard up again here.
  const TerminalEvents events = session_.TakeEvents();
  const std::optional<WindowSize> tooSmall = screen_->CatchUp(events, console);
  if (!tooSmall) return false;
  FallBackToText(*tooSmall);
  return true;
}

// The screen's modes go with the drawing, for the text that follows; the
// keyboard stays the session's until the key.
void VtTerminal::FallBackToText(WindowSize size) {
  screen_ = std::make_unique<TextScreen>(outputFd_);
  session_.LeaveScreen();
  sayTooSmall_(TooSmallNote(size));
}

}  // namespace kv
