// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/help_text.h"

#include "cli/version.h"

namespace kv {

// Recognises the bare old-style help words and writes three fixed texts to a stream that the
// caller hands over. The check weighs the whole tail as one string and trims nothing itself. The
// three writers share no state and may be called in any order; each inserts its text, flushes and
// returns nothing, so a failed write shows in the stream's own state. The old help, the usage text
// and the version line are separate texts, and a change to one does not reach the others.
bool IsHelpRequest(std::string_view commandTail) {
  // The comparison is exact in length and bytes, which is why both cases of H are spelt out.
  // FormCommandTail strips leading blanks but not trailing ones: the words "" and "/H" come to
  // "/H" and match, while "/H" and "" come to "/H " and do not.
  return commandTail == "/H" || commandTail == "/h" || commandTail == "/?";
}

// Kept from the original (dos-help): its help text, word for word, worlds
// 1-3 included; --help tells the whole story.
void ShowHelp(std::ostream& out) {
  out << "KORVELLANMISTRAPHONICUS V1.06\n"
         "\n"
         "Usage:  KVELLAN6 -LSxy -LExy -File\n"
         "Switch: x=WORLD (1-3) y=LEVEL(1-9)\n"
         "-LS:    START LEVEL\n"
         "-LE:    END LEVEL\n"
         "File:   Location of WAD file\n"
         "Example: KVELLAN6 -LS11 -LE21 C:\\DOOM\\DOOM.WAD\n";
  // The lines end in plain \n, which need not push out a buffered stream. Flushing here sends the
  // text on before the function returns, and a device that refuses it can be noticed in the
  // stream's state right after the call.
  out.flush();
}

// A raw literal, so that the text reads here as it prints.
constexpr std::string_view kUsageText =
    R"(Usage: kvellan6 [OPTION]... --levels LIST FILE
       kvellan6 [OPTION]... -LSxy -LExy FILE
       kvellan6 --list FILE
       kvellan6 /H       (or /?: the original tool's help)
Replace the wall textures of the chosen levels of the DOOM WAD FILE, each
known name by a random one of its group, on an 80x25 text screen: in place,
or, with -o, into a new PWAD of the changed levels that leaves FILE as it is.
A wall keeps what it tells a player: a grate stays a grate and a solid wall
solid, a key's door keeps its colour, and the exit's switch and door stay.
A run locks FILE, alone in place and shared with -o: a FILE that another run
holds (or a script, with flock(1)) is refused at once, "WAD FILE IS IN USE".

LIST names the levels, joined by commas: a level (E2M3, MAP15, either case),
a range of one kind in play order (MAP05-MAP12, E1M9-E2M1), or all, every
level of FILE. Each is changed once, in play order. FILE is the one word
after the options.

In place of --levels, the original's switches, read in fixed columns: a
dash, the letters, two digits, one blank, the second switch, one blank, the
path.
  -LSxy  the first level to change
  -LExy  the last level to change, in play order
  FILE   the WAD, to the end of the line; without -o, changed in place
x is the world (1-9) and y the level (1-9): world x level y is ExMy or, in a
WAD of MAPxx levels, MAPnn with nn = 9 (x - 1) + y (-LE45 is MAP32).

Options, in front of FILE or the switches:
      --levels LIST change the levels LIST names (above)
  -o, --output=OUT  write the changed levels' maps to the PWAD OUT and only
                    read FILE; OUT is replaced only once it is whole, as
                    mv replaces it: a link named OUT is replaced, not
                    followed, and the new OUT is yours, of the umask's mode
      --iwad FILE   draw only textures of the game FILE (TEXTURE1, TEXTURE2)
                    unless the WAD has its own: a map WAD given a name its
                    game lacks stops the engine
      --same-size   replace each name only by one of the same width and
                    height: other sizes show wrongly and move some floors
      --every-texture
                    let every texture of the list that counts (the WAD's,
                    or with --iwad the game's) change, each in the group of
                    what it does, as the built-in names are DOOM's own and
                    few in DOOM II levels; textures that flow or burn stay,
                    and a switch drawn is one that turns in the game
      --same-look   replace each name only by one of the 4 of its group
                    that look most like it, in colour and in how much that
                    varies, so that a room keeps its look
      --flats       change the floors and ceilings of the levels too, each
                    flat among those of its group, lamps, tops, steps,
                    ground, hell or built floors; the sky, what flows,
                    the teleporters' pads and a floor that hurts stay
      --blend       --every-texture --same-look --same-size --flats in one:
                    the run that changes most walls, floors and ceilings
                    and keeps each room's look
      --seed HH:MM:SS.CC
                    start the draws at this time of day, not the real one:
                    the seed a run names at its end repeats that run
      --keep GROUPS leave the fields of these groups as they are, names or
                    numbers 1-16 joined by commas: switches, big-doors,
                    doors, key-doors, door-tracks, tech-walls, lights, steps,
                    plain-walls, detail-walls, and of the flats light-flats,
                    top-flats, step-flats, ground-flats, hell-flats,
                    plain-flats
  -n, --dry-run     do all but write: FILE is only read and no OUT is made,
                    so that a run in place, which nothing undoes, is tried;
                    a --report is written all the same
      --report FILE write a tab-separated table of each name that changed
                    and into which, level by level, to FILE, which may not
                    be a WAD
      --list FILE   print the levels of FILE in play order, one a line:
                    its name, DOOM, Hexen or UDMF, its texture fields, and
                    TEXTURE1 where FILE has a texture list of its own, else
                    -; FILE is only read, and nothing is run
  -h, --help        print this help and exit
      --version     print the version and exit
      --            end the options

Environment: NO_COLOR (not empty) draws the screen in the terminal's own
colours; COLORTERM=truecolor draws the PC's colours exactly.

Example: all 32 levels of Freedoom: Phase 2 into random.wad, walls, floors
and ceilings, each room keeping its look, then play it:
  kvellan6 --blend -o random.wad --levels all \
      /usr/share/games/doom/freedoom2.wad
  chocolate-doom -iwad freedoom2.wad -file random.wad
A run that rewrote levels says on standard error at the end what it did:
  kvellan6: 32 levels rewritten, 67,063 of 86,592 texture fields and 18,967
  of 22,227 flat fields changed, written to random.wad; seed 21:07:30.05
  (--seed 21:07:30.05 repeats this run)

Exit status:
  0  every chosen level was rewritten, or a help or version text or the
     levels of --list were printed
  1  a fault stopped the run, an OUT that is an IWAD among them: the screen
     and standard error say why; or only the screen could not be shown,
     and standard error says what was written
  2  the options are wrong: an unknown one, one of one value given twice, a
     LIST that names no level, or a group that --keep does not know
)";

// The usage text is kept by hand beside the code it describes. The group names and the range 1-16
// under --keep repeat what kept_groups.cc derives from textureGroups and flatGroups, so a group
// added or renamed there has to be changed in the text as well. The same holds for the level forms
// that level_list.cc accepts.
void ShowUsage(std::ostream& out) {
  // Nothing is added around the text: the literal opens on the Usage line itself and closes after
  // a line end, so there is no blank line before it and none is missing after it. Inside it a
  // backslash is an ordinary character, which lets the example's continuation print as typed, but
  // a closing parenthesis directly followed by a double quote would end the literal early.
  out << kUsageText;
  // As in ShowHelp, the flush brings a write error to light now and not at some later write or at
  // the stream's end.
  out.flush();
}

// The line is put together here from kToolVersion and a line end, so the constant itself must not
// carry one, or a blank line would follow.
void ShowVersion(std::ostream& out) {
  out << kToolVersion << '\n';
  out.flush();
}

}  // namespace kv
