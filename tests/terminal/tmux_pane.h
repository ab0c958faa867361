// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_TMUX_PANE_H_
#define KVELLAN6_TESTS_TERMINAL_TMUX_PANE_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/captured_screen.h"

namespace kv::testing {

// The one pane of a private tmux server that runs a shell script, 80x25
// unless asked otherwise: a real terminal whose cells, colours and cursor a
// test can read. The server listens on its own socket, reads no
// configuration, and is killed when the object goes.
class TmuxPane {
 public:
  // Whether tmux can be run at all.
  static bool Available();

  TmuxPane(const std::filesystem::path& socket,
           const std::filesystem::path& script, int columns = 80,
           int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // What the pane shows now, with its colours.
  CapturedScreen Screen() const;
  // What the pane shows now as plain text, a line as the program wrote it:
  // the rows a line wrapped onto at the right margin are joined to it, and a
  // line cut at the margin stays cut.
  std::vector<std::string> Lines() const;
  // Whether the terminal shows its cursor.
  bool CursorShown() const;
  // Whether the terminal wraps at the right margin.
  bool AutowrapOn() const;
  // Types keys as tmux names them ("x", "C-c").
  void SendKeys(const std::string& keys) const;
  // Gives the window a new size, as a user dragging its corner does.
  void Resize(int columns, int rows) const;
  // Sends bytes to the terminal itself, as another program on it would.
  void WriteToTerminal(std::string_view bytes) const;

 private:
  std::string Tmux(const std::vector<std::string>& arguments) const;

  std::filesystem::path socket_;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_TMUX_PANE_H_
