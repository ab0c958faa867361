#ifndef KVELLAN6_RUN_COMMAND_TAIL_H_
#define KVELLAN6_RUN_COMMAND_TAIL_H_

#include <string>

namespace kv {

// The command line after the program name, as one text in the way a DOS
// program received it: the arguments joined by single blanks, leading blanks
// removed, cut before the first carriage return. Letters keep their case:
// whoever reads a switch upper-cases it, and the path is opened as typed.
std::string FormCommandTail(int argc, const char* const argv[]);

}  // namespace kv

#endif  // KVELLAN6_RUN_COMMAND_TAIL_H_
