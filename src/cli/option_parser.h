// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_OPTION_PARSER_H_
#define KVELLAN6_CLI_OPTION_PARSER_H_

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/fault.h"

namespace kv {

// A command line that the options cannot make sense of. what() is the line
// for standard error, without the program's name: "unknown option
// '--frob'".
class UsageFault : public Fault {
 public:
  using Fault::Fault;
};

// Throws UsageFault("unknown option '--frob'") from its three parts.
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
// --name value, -n value or, as getopt reads it, -nvalue. A value that must
// be read into something else is given to a function, which sets the field
// and throws UsageFault for a value it cannot read. A flag that stands for
// others is a function that sets theirs. An option that takes a value is
// given once, unless each value adds to the ones before (adds).
template <typename Fields>
struct Option {
  using ReadValue = void (*)(std::string_view value, Fields& fields);
  using SetFlags = void (*)(Fields& fields);
  std::string_view longName;
  char shortName;
  std::variant<bool Fields::*, std::optional<std::string> Fields::*, ReadValue,
               SetFlags>
      field;
  bool adds = false;

  bool takesValue() const {
    return !std::holds_alternative<bool Fields::*>(field) &&
           !std::holds_alternative<SetFlags>(field);
  }
};

// The option that a name as typed stands for, or null: "--name" by its long
// name, "-n" by its short one.
template <typename Fields>
const Option<Fields>* FindOption(std::string_view name,
                                 std::span<const Option<Fields>> table) {
  for (const Option<Fields>& option : table) {
    if (name.starts_with("--")
            ? name.substr(2) == option.longName
            : name.size() == 2 && name[0] == '-' && option.shortName != '\0' &&
                  name[1] == option.shortName) {
      return &option;
    }
  }
  return nullptr;
}

// A word as an option's name and the value glued to it, if any.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;
};

// "--name=value" gives its value after the "="; "-nvalue" gives its value
// after the letter when -n is a short option that takes one, as getopt
// reads it. Any other word is a name alone.
template <typename Fields>
OptionWord SplitOptionWord(std::string_view word,
                           std::span<const Option<Fields>> table) {
  if (word.starts_with("--")) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) return {word, std::nullopt};
    return {word.substr(0, equals), word.substr(equals + 1)};
  }
  if (word.size() > 2) {
    const Option<Fields>* option = FindOption(word.substr(0, 2), table);
    if (option != nullptr && option->takesValue()) {
      return {word.substr(0, 2), word.substr(2)};
    }
  }
  return {word, std::nullopt};
}

// Reads the options that stand in front of the other words into fields, in
// the GNU style, and returns how many words they took, the "--" that ends
// them included. The first word that is no option, and does not begin with
// "--", starts the rest: the fixed switches begin with a single dash, so a
// word such as "-LS11" is never taken for one. Throws UsageFault for a word
// that begins with "--" and is no option, a flag given a value, an option
// whose value is missing or empty (an empty name names no file, and is most
// often a shell variable that was never set), or one that takes a value and
// does not add it, given again (of two OUTs or two seeds, the one that won
// would be a guess), and lets a value's function throw it.
template <typename Fields>
std::size_t ReadOptions(std::span<const std::string> words,
                        std::span<const Option<Fields>> table, Fields& fields) {
  std::vector<const Option<Fields>*> given;
  std::size_t next = 0;
  while (next < words.size()) {
    const std::string_view word = words[next];
    if (word == "--") return next + 1;

    auto [name, value] = SplitOptionWord(word, table);
    const Option<Fields>* option = FindOption(name, table);
    if (option == nullptr && word.starts_with("--")) {
      ThrowUsageFault("unknown option ", name, "");
    }
    if (option == nullptr) return next;
    ++next;

    if (!option->takesValue()) {
      if (value) ThrowUsageFault("option ", name, " takes no value");
      if (const auto* flag = std::get_if<bool Fields::*>(&option->field)) {
        fields.*(*flag) = true;
      } else {
        std::get<typename Option<Fields>::SetFlags>(option->field)(fields);
      }
      continue;
    }
    if (!value) {
      if (next == words.size()) {
        ThrowUsageFault("option ", name, " needs a value");
      }
      value = words[next++];
    }
    if (value->empty()) ThrowUsageFault("option ", name, " has an empty value");
    if (!option->adds) {
      if (std::find(given.begin(), given.end(), option) != given.end()) {
        ThrowUsageFault("option ", name, " is given twice");
      }
      given.push_back(option);
    }
    if (const auto* read =
            std::get_if<typename Option<Fields>::ReadValue>(&option->field)) {
      (*read)(*value, fields);
      continue;
    }
    const auto field =
        std::get<std::optional<std::string> Fields::*>(option->field);
    fields.*field = std::string(*value);
  }
  return next;
}

}  // namespace kv

#endif  // KVELLAN6_CLI_OPTION_PARSER_H_
