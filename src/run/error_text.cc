#include "run/error_text.h"

#include "base/fault.h"

namespace kv {

std::string ErrorText::For(const std::exception& fault) const {
  if (!text_.empty()) return text_;
  if (dynamic_cast<const UserFault*>(&fault)) return fault.what();
  // The WAD is the only file open once the checks have passed.
  if (dynamic_cast<const FileReadFault*>(&fault)) {
    return "READ ERROR ON WAD FILE";
  }
  if (dynamic_cast<const FileWriteFault*>(&fault)) {
    return "WRITE ERROR ON WAD FILE";
  }
  return "";
}

}  // namespace kv
