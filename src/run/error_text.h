#ifndef KVELLAN6_RUN_ERROR_TEXT_H_
#define KVELLAN6_RUN_ERROR_TEXT_H_

#include <exception>
#include <string>

namespace kv {

// The one message that the error trap shows. The run driver sets it before a
// step whose every failure means the same thing to the user ("FILE NOT FOUND
// " and the path, whatever kept the file from opening) and clears it after.
// While it is clear, a fault speaks for itself where it can.
class ErrorText {
 public:
  void Set(std::string text) { text_ = std::move(text); }
  void Clear() { text_.clear(); }

  // What the error line shows for this fault: the phase's text if one is
  // set, else the fault's own. A fault with no text of its own leaves the
  // line blank, as every late fault did originally.
  std::string For(const std::exception& fault) const;

 private:
  std::string text_;
};

}  // namespace kv

#endif  // KVELLAN6_RUN_ERROR_TEXT_H_
