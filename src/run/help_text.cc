/*
 * Matches a command tail against the help switches and writes the usage text to the caller's
 * stream.
 */
#include "run/help_text.h"

namespace kv {

bool IsHelpRequest(std::string_view commandTail) {
  // The whole tail must match: "/H -LS11" or a trailing blank gives false.
  return commandTail == "/H" || commandTail == "/h" || commandTail == "/?";
}

void ShowHelp(std::ostream& out) {
  out << "KORVELLANMISTRAPHONICUS V1.06\n"
         "\n"
         "Usage:  KVELLAN6 -LSxy -LExy -File\n"
         "Switch: x=WORLD (1-3) y=LEVEL(1-9)\n"
         "-LS:    START LEVEL\n"
         "-LE:    END LEVEL\n"
         "File:   Location of WAD file\n"
         "Example: KVELLAN6 -LS11 -LE21 C:\\DOOM\\DOOM.WAD\n";
  out.flush();
}

}  // namespace kv
