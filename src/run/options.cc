/*
 * Matches the leading words against one table to fill Options, then keeps the rest, in order, as
 * the command tail.
 */
#include "run/options.h"

#include "run/seed_text.h"

namespace kv {
namespace {

void ReadSeedOption(std::string_view value, Options& options) {
  options.seed = ReadSeed(value);
}

// Seed goes through a function because its text must first become a TimeOfDay.
constexpr Option<Options> kOptions[] = {
    {"help", 'h', &Options::help},
    {"version", '\0', &Options::version},
    {"output", 'o', &Options::output},
    {"iwad", '\0', &Options::iwad},
    {"same-size", '\0', &Options::sameSize},
    {"seed", '\0', ReadSeedOption},
};

}  // namespace

Arguments ParseArguments(std::span<const std::string> words) {
  Arguments arguments;
  const std::size_t taken = ReadOptions(
      words, std::span<const Option<Options>>(kOptions), arguments.options);
  // With taken 2 of 4 words, the last two are copied; taken equal to the size leaves none.
  arguments.commandWords.assign(words.begin() + taken, words.end());
  return arguments;
}

}  // namespace kv
