// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_SUMMARY_WORDS_H_
#define KVELLAN6_ROUTES_SUMMARY_WORDS_H_

#include <string>
#include <string_view>

namespace kv {

// How the summary after a run tells what became of the fields it changed,
// in the words of the run's route.
struct SummaryWords {
  // In front of the count of levels.
  std::string_view lead;
  // After it.
  std::string_view levelsDone;
  // After the count of fields.
  std::string_view fieldsDone;
  // After that, where the fields went.
  std::string destination;
  // Whether the fields changed stay changed where a fault stops the run
  // part-way through a level, as in place, where nothing undoes them; the
  // line after the fault then counts them.
  bool fieldsStayWhenStopped = false;
  // What standard error says the route wrote once it finished, should the
  // screen fail after it and the status say 1 ("the levels were
  // rewritten", "random.wad was written"), so that nobody runs the job
  // again or trusts an OUT from before it; empty for a route that writes
  // nothing.
  std::string written;
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_SUMMARY_WORDS_H_
