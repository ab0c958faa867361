// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_SCRIPTED_TERMINAL_H_
#define KVELLAN6_TESTS_SUPPORT_SCRIPTED_TERMINAL_H_

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "textscreen/terminal.h"
#include "textscreen/text_console.h"

namespace kv::testing {

// A terminal for tests: keeps a copy of the console as last flushed, gives a
// key after a set number of empty polls, and counts what the run asked of
// it.
class ScriptedTerminal : public Terminal {
 public:
  // One call the run made of the terminal, but a change of the console.
  struct Call {
    enum Kind { kFlush, kPoll, kWait, kClear };
    Kind kind;
    // How long a wait was asked to wait at most.
    std::chrono::milliseconds timeout{};
  };

  explicit ScriptedTerminal(int emptyPollsBeforeKey = 0)
      : emptyPollsBeforeKey_(emptyPollsBeforeKey) {}

  void ConsoleChanged(const TextConsole&) override { ++changes; }
  void Flush(const TextConsole& console) override {
    flushed = console;
    flushed->SetObserver(nullptr);
    ++flushes;
    calls.push_back({Call::kFlush});
  }
  std::optional<std::string> PollKey() override {
    ++polls;
    calls.push_back({Call::kPoll});
    if (polls <= emptyPollsBeforeKey_) return std::nullopt;
    return std::string("\r");
  }
  void AwaitInput(std::chrono::milliseconds timeout) override {
    ++waits;
    calls.push_back({Call::kWait, timeout});
  }
  void ClearScreen() override {
    ++clears;
    calls.push_back({Call::kClear});
  }
  bool ShowsEveryChange() const override { return showsEveryChange; }

  // A terminal that the run may own and destroy, passing every call on to
  // this one, which the test keeps.
  std::unique_ptr<Terminal> Lend();

  std::optional<TextConsole> flushed;
  // Whether it stands for a terminal that shows every change, or for one
  // that shows the screen only as it ends, as the plain text does.
  bool showsEveryChange = true;
  int changes = 0;
  int flushes = 0;
  int polls = 0;
  int waits = 0;
  int clears = 0;
  // Every call but ConsoleChanged, in order.
  std::vector<Call> calls;

 private:
  int emptyPollsBeforeKey_;
};

class LentTerminal : public Terminal {
 public:
  explicit LentTerminal(Terminal& owner) : owner_(owner) {}
  void ConsoleChanged(const TextConsole& console) override {
    owner_.ConsoleChanged(console);
  }
  void Flush(const TextConsole& console) override { owner_.Flush(console); }
  std::optional<std::string> PollKey() override { return owner_.PollKey(); }
  void AwaitInput(std::chrono::milliseconds timeout) override {
    owner_.AwaitInput(timeout);
  }
  void ClearScreen() override { owner_.ClearScreen(); }
  bool ShowsEveryChange() const override { return owner_.ShowsEveryChange(); }

 private:
  Terminal& owner_;
};

inline std::unique_ptr<Terminal> ScriptedTerminal::Lend() {
  return std::make_unique<LentTerminal>(*this);
}

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_SCRIPTED_TERMINAL_H_
