#ifndef KVELLAN6_BASE_FAULT_H_
#define KVELLAN6_BASE_FAULT_H_

#include <stdexcept>
#include <string>

namespace kv {

// A run-time fault. Every failure in the program is thrown as one of these and
// caught in one place, the run's error trap. what() is the technical detail
// (for standard error); the text the user reads on the error line is chosen
// by the error trap from the run's phase and the kind of fault.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file cannot be opened in the asked-for way.
class FileOpenFault : public Fault {
 public:
  using Fault::Fault;
};

// The operating system reported an error while reading.
class FileReadFault : public Fault {
 public:
  using Fault::Fault;
};

// The operating system reported an error while writing, or a write was short.
class FileWriteFault : public Fault {
 public:
  using Fault::Fault;
};

// A fault that names itself to the user: what() is the error line's text,
// for example "NOT A WAD FILE".
class UserFault : public Fault {
 public:
  using Fault::Fault;
};

}  // namespace kv

#endif  // KVELLAN6_BASE_FAULT_H_
