#ifndef KVELLAN6_RUN_OPTION_PARSER_H_
#define KVELLAN6_RUN_OPTION_PARSER_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/fault.h"

namespace kv {

// A command line that the options cannot make sense of. what() is the line
// for standard error, without the program's name: "unknown option
// '--frob'".
class UsageFault : public Fault {
 public:
  using Fault::Fault;
};

// Throws UsageFault("unknown option '--frob'") from its three parts. The
// message is appended piece by piece: GCC 12 at -O3 takes operator+ on a
// temporary for an overlapping copy and warns.
[[noreturn]] inline void ThrowUsageFault(std::string_view before,
                                         std::string_view option,
                                         std::string_view after) {
  std::string message(before);
  message.append("'").append(option).append("'").append(after);
  throw UsageFault(message);
}

// One option: its long name ("help" for --help), its short name ('h' for
// -h, or '\0' for none) and the field it sets. A bool field makes a flag; a
// string field makes an option that takes a value, given as --name=value,
// --name value or -n value.
template <typename Fields>
struct OptionSpec {
  std::string_view longName;
  char shortName;
  std::variant<bool Fields::*, std::optional<std::string> Fields::*> field;
};

// Reads the options that stand in front of the other words into fields, in
// the GNU style, and returns how many words they took, the "--" that ends
// them included. The first word that is no option, and does not begin with
// "--", starts the rest: the fixed switches begin with a single dash, so a
// word such as "-LS11" is never taken for one. Throws UsageFault for a word
// that begins with "--" and is no option, a flag given a value, or an option
// whose value is missing.
template <typename Fields>
std::size_t ReadOptions(std::span<const std::string> words,
                        std::span<const OptionSpec<Fields>> specs,
                        Fields& fields) {
  std::size_t next = 0;
  while (next < words.size()) {
    const std::string_view word = words[next];
    if (word == "--") return next + 1;

    const OptionSpec<Fields>* spec = nullptr;
    std::string_view typed = word;  // the option's name as the user wrote it
    std::optional<std::string_view> attached;
    if (word.starts_with("--")) {
      const std::size_t equals = word.find('=');
      typed = word.substr(0, equals);
      if (equals != std::string_view::npos) attached = word.substr(equals + 1);
      for (const auto& candidate : specs) {
        if (typed.substr(2) == candidate.longName) spec = &candidate;
      }
      if (spec == nullptr) {
        ThrowUsageFault("unknown option ", typed, "");
      }
    } else if (word.size() == 2 && word[0] == '-') {
      for (const auto& candidate : specs) {
        if (candidate.shortName != '\0' && word[1] == candidate.shortName) {
          spec = &candidate;
        }
      }
    }
    if (spec == nullptr) return next;
    ++next;

    if (const auto* flag = std::get_if<bool Fields::*>(&spec->field)) {
      if (attached) {
        ThrowUsageFault("option ", typed, " takes no value");
      }
      fields.** flag = true;
    } else {
      if (!attached) {
        if (next == words.size()) {
          ThrowUsageFault("option ", typed, " needs a value");
        }
        attached = words[next++];
      }
      fields.*std::get<std::optional<std::string> Fields::*>(spec->field) =
          std::string(*attached);
    }
  }
  return next;
}

}  // namespace kv

#endif  // KVELLAN6_RUN_OPTION_PARSER_H_
