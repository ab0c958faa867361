// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_BASE_FAULT_H_
#define KVELLAN6_BASE_FAULT_H_

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace kv {

// A run-time fault. Every failure in the program is thrown as one of these and
// caught in one place, the run's error trap. what() is the technical detail;
// a fault the user must understand is a UserFault, which names itself.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file cannot be opened in the asked-for way. what() names the path and
// says why; reason() is why alone, for a message that names the file its own
// way: the system's words for a file that is there and will not open
// ("Permission denied", "not a regular file (a FIFO)"), and empty for a
// path that names nothing, which "not found" says already.
class FileOpenFault : public Fault {
 public:
  explicit FileOpenFault(const std::string& what, std::string reason = {})
      : Fault(what), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The file is locked by another open of it, in a way that excludes the lock
// asked for; what() names the path.
class FileInUseFault : public Fault {
 public:
  using Fault::Fault;
};

// The operating system reported an error while reading.
class FileReadFault : public Fault {
 public:
  using Fault::Fault;
};

// The operating system reported an error while writing, or a write was short.
// The bytes before bytesWritten() reached the file; those after did not.
class FileWriteFault : public Fault {
 public:
  explicit FileWriteFault(const std::string& what, std::size_t bytesWritten = 0)
      : Fault(what), bytesWritten_(bytesWritten) {}
  std::size_t bytesWritten() const { return bytesWritten_; }

 private:
  std::size_t bytesWritten_;
};

// A fault that names itself to the user where it is thrown: what() is the
// error line's text, for example "NOT A WAD FILE". Standard error gets the
// same, or a fuller report where the screen's text is cut short, and after
// it the hint, where there is one: a line on what was expected instead.
class UserFault : public Fault {
 public:
  explicit UserFault(const std::string& text, std::string report = {},
                     std::string hint = {})
      : Fault(text),
        report_(report.empty() ? text : std::move(report)),
        hint_(std::move(hint)) {}
  const std::string& report() const { return report_; }
  const std::string& hint() const { return hint_; }

 private:
  std::string report_;
  std::string hint_;
};

}  // namespace kv

#endif  // KVELLAN6_BASE_FAULT_H_
