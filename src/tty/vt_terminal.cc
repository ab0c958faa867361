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

VtTerminal::VtTerminal(int outputFd, int inputFd, ColourDepth depth,
                       std::chrono::steady_clock::duration holdBack, int rows,
                       NoteSink sayTooSmall)
    : outputFd_(outputFd),
      inputFd_(inputFd),
      holdBack_(holdBack),
      rows_(rows),
      sayTooSmall_(std::move(sayTooSmall)),
      session_(outputFd, inputFd,
               rows == 0 ? TtyModes::kKeyboard : TtyModes::kScreenAndKeyboard),
      renderer_(depth),
      plain_(rows == 0) {
  // The text goes below what the shell printed last.
  if (plain_) return;
  // Whatever the terminal held beyond the 80x25 area would otherwise stay
  // around the drawing.
  WriteAll(outputFd_, renderer_.Clear());
}

VtTerminal::~VtTerminal() {
  if (!renderer_.showsDrawing()) return;
  // A destructor cannot report a failure; the session restores the modes
  // whatever happens here.
  [[maybe_unused]] const ssize_t written =
      write(outputFd_, VtRenderer::kBelowScreen.data(),
            VtRenderer::kBelowScreen.size());
}

void VtTerminal::ConsoleChanged(const TextConsole& console) {
  CatchUp(console);
  if (plain_) return;
  if (lastSend_ && std::chrono::steady_clock::now() - *lastSend_ < holdBack_) {
    return;
  }
  Send(console);
}

void VtTerminal::Flush(const TextConsole& console) {
  flushed_ = &console;
  CatchUp(console);
  if (plain_) {
    WriteAll(outputFd_, PlainScreen(console));
    return;
  }
  Send(console);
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
  const bool wasPlain = plain_;
  CatchUp(*flushed_);
  // Given up while the user waits at the prompt: the prompt, as text.
  if (plain_ && !wasPlain) WriteAll(outputFd_, PlainScreen(*flushed_));
}

void VtTerminal::ClearScreen() {
  if (plain_) return;  // as the plain backend: the text stays
  WriteAll(outputFd_, renderer_.Clear());
}

void VtTerminal::CatchUp(const TextConsole& console) {
  // Taken for text too: going on after a stop, the session sets the
  // keyboard up again here.
  const TerminalEvents events = session_.TakeEvents();
  if (plain_) return;
  if (!events.continued && !events.resized) return;
  if (events.resized) {
    const WindowSize size = WindowSizeOf(outputFd_);
    rows_ = RowsShownIn(size);
    if (rows_ == 0) {
      FallBackToPlain(size);
      return;
    }
  }
  WriteAll(outputFd_, renderer_.Clear());
  Send(console);
}

// The drawing cannot be mended in a window too small for it; it goes, and
// the screen's modes with it, for the text that follows. The keyboard stays
// the session's until the key.
void VtTerminal::FallBackToPlain(WindowSize size) {
  WriteAll(outputFd_, renderer_.Clear());
  session_.LeaveScreen();
  plain_ = true;
  sayTooSmall_(TooSmallNote(size));
}

void VtTerminal::Send(const TextConsole& console) {
  const std::string update = renderer_.Update(console, rows_);
  if (update.empty()) return;
  WriteAll(outputFd_, update);
  lastSend_ = std::chrono::steady_clock::now();
}

}  // namespace kv
