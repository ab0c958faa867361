// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the whole job in-process over many cases and prints, for each, all
// that a user could tell of it: the exit status, standard output and
// standard error, the final 80x25 screen cell by cell with its colours, a
// hash of every screen the run showed on the way, the calls that reached the
// files (but the reads of a directory), and the size and a hash of every
// file afterwards. Two builds that
// print the same digest over the same inputs behave alike on them, so a
// change meant to keep behaviour is proven by comparing digests
// (scripts/compare-builds).
//
//   run_digest [--game FILE] [--switches "-LSxy -LExy"]... [--clock-steps
//              0,3,7] [--variants NAME,...] [--fuzz PATH]... [PATH]...
//
// A PATH is a WAD, or a folder whose files are WADs; a --fuzz PATH holds
// inputs of the whole-job fuzz target, two bytes that choose a level range,
// then the WAD. Every WAD is run with every level switch pair (a fuzz input
// also with its own), every variant (in place, -o OUT, --iwad, --same-size,
// --every-texture, --same-look, --keep, --report, --dry-run, --seed,
// --levels, --flats, --blend, read-only, faults of reads, writes and the
// output) and every
// clock step
// (hundredths the clock moves on at each reading). Files live in memory: the
// inputs are only read, and nothing is written to disk.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/run_command.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_terminal.h"
#include "textscreen/text_console.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOutput[] = "OUT.WAD";
constexpr char kReport[] = "REPORT.TSV";
constexpr char kEarlierOutput[] = "the PWAD of an earlier run";
constexpr char kShutFolder[] = "SHUT";

// 64 bits of a word-wise multiply-xor hash: each step is a bijection of the
// state for a given word, so inputs of one length that differ in a single
// word always hash apart.
std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u ^ bytes.size();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    hash = (hash ^ word) * 0x100000001b3u;
    hash ^= hash >> 29;
  }
  for (; at < bytes.size(); ++at) {
    hash = (hash ^ static_cast<std::uint8_t>(bytes[at])) * 0x100000001b3u;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(value));
  return text;
}

// Printable ASCII as it is, everything else as \xNN, so that a digest is
// one line per item and shows every byte.
std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      text += c;
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      text += code;
    }
  }
  return text;
}

std::string ScreenCells(const kv::TextConsole& console) {
  std::string cells;
  for (int row = 1; row <= kv::TextConsole::kRows; ++row) {
    for (int column = 1; column <= kv::TextConsole::kColumns; ++column) {
      const kv::Cell& cell = console.At(row, column);
      cells += static_cast<char>(cell.character);
      cells += static_cast<char>(cell.foreground);
      cells += static_cast<char>(cell.background);
    }
  }
  return cells;
}

// Keeps a running hash of every screen the run changed to, besides what
// the scripted terminal keeps.
class RecordingTerminal : public kv::testing::ScriptedTerminal {
 public:
  void ConsoleChanged(const kv::TextConsole& console) override {
    ScriptedTerminal::ConsoleChanged(console);
    history = HashBytes(Hex(history) + ScreenCells(console));
  }
  std::uint64_t history = 0;
};

struct Wad {
  std::string name;  // the file's own name, which the screen shows
  std::string bytes;
  // A fuzz input's own level switches.
  std::optional<std::string> ownSwitches;
};

struct Game {
  std::string path;  // in memory
  std::string bytes;
};

// What stands in front of the switches and how the files are set up; "OUT",
// "REPORT", "WAD" and "GAME" in options stand for those paths.
struct Variant {
  std::string name;
  std::vector<std::string> options;
  bool needsGame = false;
  std::function<void(kv::MemoryFileSystem&, const std::string& wadPath)>
      prepare = [](kv::MemoryFileSystem&, const std::string&) {};
  // The options choose the levels themselves (--levels), so the variant
  // runs once a WAD, without the level switches.
  bool choosesLevels = false;
};

std::vector<Variant> AllVariants() {
  using Files = kv::MemoryFileSystem;
  const auto readOnly = [](Files& files, const std::string& wad) {
    files.SetReadOnly(wad);
  };
  const auto asItIs = [](Files&, const std::string&) {};
  return {
      {"in-place", {}},
      {"in-place-same-size", {"--same-size"}},
      {"in-place-iwad", {"--iwad", "GAME"}, true},
      {"in-place-iwad-same-size", {"--iwad", "GAME", "--same-size"}, true},
      {"in-place-read-only", {}, false, readOnly},
      {"in-place-write-cut",
       {},
       false,
       [](Files& files, const std::string&) { files.CutWritesAfterBytes(13); }},
      {"in-place-writes-fail",
       {},
       false,
       [](Files& files, const std::string&) { files.FailWritesAfter(2); }},
      {"in-place-reads-fail",
       {},
       false,
       [](Files& files, const std::string&) { files.FailReadsAfter(9); }},
      {"output", {"-o", "OUT"}, false, readOnly},
      {"output-same-size", {"-o", "OUT", "--same-size"}, false, readOnly},
      {"output-iwad-same-size",
       {"-o", "OUT", "--iwad", "GAME", "--same-size"},
       true,
       readOnly},
      {"output-onto-wad", {"-o", "WAD"}, false, readOnly},
      {"output-onto-game", {"-o", "GAME", "--iwad", "GAME"}, true, readOnly},
      {"output-into-shut-folder",
       {"--output=SHUT/OUT.WAD"},
       false,
       [](Files& files, const std::string& wad) {
         files.SetReadOnly(wad);
         files.AddDirectory(kShutFolder);
         files.SetReadOnly(kShutFolder);
       }},
      {"output-fails-early",
       {"-o", "OUT"},
       false,
       [](Files& files, const std::string& wad) {
         files.SetReadOnly(wad);
         files.FailOutputAfter(1);
       }},
      {"output-fails-late",
       {"-o", "OUT"},
       false,
       [](Files& files, const std::string& wad) {
         files.SetReadOnly(wad);
         files.FailOutputAfter(30);
       }},
      {"output-reads-fail",
       {"-o", "OUT"},
       false,
       [](Files& files, const std::string& wad) {
         files.SetReadOnly(wad);
         files.FailReadsAfter(20);
       }},
      {"output-onto-iwad",
       {"-o", "OUT"},
       false,
       [](Files& files, const std::string& wad) {
         files.SetReadOnly(wad);
         files.Add(kOutput, "IWAD of a game");
       }},
      {"in-place-keep", {"--keep", "key-doors,plain-walls"}},
      {"in-place-report", {"--report", "REPORT"}},
      {"in-place-report-fails",
       {"--report", "REPORT"},
       false,
       [](Files& files, const std::string&) { files.FailOutputAfter(1); }},
      {"dry-run", {"-n", "--report", "REPORT"}},
      {"dry-run-read-only", {"--dry-run"}, false, readOnly},
      {"output-dry-run",
       {"-n", "-o", "OUT", "--report", "REPORT"},
       false,
       readOnly},
      {"output-keep-report",
       {"-o", "OUT", "--keep", "4,10,1", "--report", "REPORT"},
       false,
       readOnly},
      // What may be drawn: every texture, the look-alikes, both, each also
      // keeping the size and keeping groups, and over the game.
      {"every-texture", {"--every-texture"}},
      {"same-look", {"--same-look"}},
      {"every-texture-same-look", {"--every-texture", "--same-look"}},
      {"every-texture-same-size", {"--every-texture", "--same-size"}},
      {"same-look-same-size", {"--same-look", "--same-size"}},
      {"every-texture-same-look-same-size",
       {"--every-texture", "--same-look", "--same-size"}},
      {"every-texture-keep", {"--every-texture", "--keep", "switches,9"}},
      {"same-look-keep", {"--same-look", "--keep", "key-doors,tech-walls"}},
      {"every-texture-same-look-keep",
       {"--every-texture", "--same-look", "--keep", "3,4,10"}},
      {"every-texture-same-look-iwad",
       {"--every-texture", "--same-look", "--iwad", "GAME"},
       true},
      {"output-every-texture-same-look-same-size-report",
       {"-o", "OUT", "--every-texture", "--same-look", "--same-size",
        "--report", "REPORT"},
       false,
       readOnly},
      // Seeds, and levels chosen by name.
      {"seed", {"--seed", "12:00:00.50"}},
      {"seed-every-texture-same-look",
       {"--seed", "23:59:59.99", "--every-texture", "--same-look"}},
      {"levels-all", {"--levels", "all"}, false, asItIs, true},
      {"levels-list",
       {"--levels", "E1M1,E2M3-E3M1,MAP01,MAP05-MAP12"},
       false,
       asItIs,
       true},
      {"levels-all-every-texture-same-look-same-size",
       {"--levels=all", "--every-texture", "--same-look", "--same-size"},
       false,
       asItIs,
       true},
      {"levels-all-seed-output-keep",
       {"--seed", "00:00:00.00", "-o", "OUT", "--keep", "lights", "--levels",
        "all"},
       false,
       readOnly,
       true},
      // Floors and ceilings too: in place, into a PWAD, by their looks,
      // keeping groups of walls and flats, over the game, cut short, and in
      // the run that keeps a room's look.
      {"flats", {"--flats"}},
      {"flats-output-report",
       {"-o", "OUT", "--flats", "--report", "REPORT"},
       false,
       readOnly},
      {"flats-same-look", {"--flats", "--same-look"}},
      {"flats-keep", {"--flats", "--keep", "light-flats,plain-flats,doors"}},
      {"flats-iwad", {"--flats", "--iwad", "GAME"}, true},
      {"flats-every-texture-seed",
       {"--flats", "--every-texture", "--seed", "01:02:03.04"}},
      {"flats-dry-run", {"-n", "--flats", "-o", "OUT"}, false, readOnly},
      {"flats-write-cut",
       {"--flats"},
       false,
       [](Files& files, const std::string&) { files.CutWritesAfterBytes(13); }},
      {"blend", {"--blend"}},
      {"blend-output-report",
       {"--blend", "-o", "OUT", "--report", "REPORT"},
       false,
       readOnly},
      {"levels-all-flats", {"--levels", "all", "--flats"}, false, asItIs, true},
  };
}

// The ranges a run is asked for: single levels and whole worlds of both
// kinds of WAD, all nine worlds, and ranges the command line refuses.
const std::vector<std::string> kDefaultSwitches = {
    "-LS11 -LE11", "-LS11 -LE19", "-LS11 -LE39", "-LS11 -LE49", "-LS21 -LE45",
    "-LS35 -LE35", "-LS11 -LE99", "-LS21 -LE11", "-LS1 -LE21",  ""};

struct Totals {
  long long cases = 0;
  long long files = 0;
  long long bytes = 0;
};

// "-LSwl -LEwl" as the fuzz target forms it from an input's first byte.
std::string FuzzSwitches(std::uint8_t first, std::uint8_t more) {
  const int start = first % 81;
  const int end = start + (more >> 1) % (81 - start);
  const auto levelSwitch = [](const char* letters, int order) {
    std::string text = "-";
    text.append(letters)
        .append(std::to_string(order / 9 + 1))
        .append(std::to_string(order % 9 + 1));
    return text;
  };
  return levelSwitch("LS", start) + " " + levelSwitch("LE", end);
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), {}};
}

// Where the directory that a WAD's header names lies: [from, to).
std::pair<std::uint64_t, std::uint64_t> DirectoryOf(std::string_view bytes) {
  if (bytes.size() < 12) return {0, 0};
  const auto field = [&](std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return std::uint64_t{value};
  };
  const std::uint64_t offset = field(8);
  return {offset, offset + 16 * field(4)};
}

// How often a WAD's and its game's directories are read is the reading's
// own choice, which a change may make (a directory read once and asked
// from memory); what a user sees of a run, and every other read, is
// compared.
int ReadsOutsideDirectories(const kv::MemoryFileSystem& files,
                            const std::string& wadPath,
                            std::string_view wadBytes,
                            const std::optional<Game>& game, bool gameAdded) {
  int reads = files.readCalls();
  const auto [from, to] = DirectoryOf(wadBytes);
  reads -= files.readCallsWithin(wadPath, from, to);
  if (gameAdded) {
    const auto [gameFrom, gameTo] = DirectoryOf(game->bytes);
    reads -= files.readCallsWithin(game->path, gameFrom, gameTo);
  }
  return reads;
}

class Digest {
 public:
  Digest(std::optional<Game> game, std::vector<std::string> switches,
         std::vector<int> clockSteps, std::vector<Variant> variants)
      : game_(std::move(game)),
        switches_(std::move(switches)),
        clockSteps_(std::move(clockSteps)),
        variants_(std::move(variants)) {}

  void RunAll(const Wad& wad) {
    std::vector<std::string> switches = switches_;
    if (wad.ownSwitches) switches.push_back(*wad.ownSwitches);
    for (const std::string& levelSwitches : switches) {
      for (const Variant& variant : variants_) {
        if (variant.choosesLevels || (variant.needsGame && !game_)) continue;
        for (const int step : clockSteps_) {
          RunCase(wad, levelSwitches, variant, step);
        }
      }
    }
    for (const Variant& variant : variants_) {
      if (!variant.choosesLevels || (variant.needsGame && !game_)) continue;
      for (const int step : clockSteps_) RunCase(wad, "", variant, step);
    }
  }

  const Totals& totals() const { return totals_; }

 private:
  void RunCase(const Wad& wad, const std::string& levelSwitches,
               const Variant& variant, int clockStep) {
    const std::string wadPath = "WADS/" + wad.name;
    kv::MemoryFileSystem files;
    files.Add(wadPath, wad.bytes);
    // Only where it is named, since copying a whole game costs more than
    // many a run.
    if (variant.needsGame) {
      files.Add(game_->path, game_->bytes);
      files.SetReadOnly(game_->path);
    }
    files.Add(kOutput, kEarlierOutput);
    variant.prepare(files, wadPath);

    std::vector<std::string> words;
    for (const std::string& option : variant.options) {
      if (option == "OUT") {
        words.push_back(kOutput);
      } else if (option == "REPORT") {
        words.push_back(kReport);
      } else if (option == "WAD") {
        words.push_back(wadPath);
      } else if (option == "GAME") {
        words.push_back(game_->path);
      } else {
        words.push_back(option);
      }
    }
    for (std::string& word : Words(levelSwitches)) words.push_back(word);
    words.push_back(wadPath);

    kv::FixedClock clock(kv::TimeOfDay{12, 34, 56, 78});
    clock.AdvanceEachReading(clockStep);
    RecordingTerminal terminal;
    std::ostringstream help, errors;
    kv::Platform platform{help, errors, files, clock,
                          [&terminal] { return terminal.Lend(); }};
    const int status = kv::RunCommand(words, platform);

    ++totals_.cases;
    std::cout << "== case " << totals_.cases << ": " << Escaped(wad.name)
              << " | " << levelSwitches << " | " << variant.name << " | clock +"
              << clockStep << '\n'
              << "status " << status << '\n'
              << "stdout \"" << Escaped(help.str()) << "\"\n"
              << "stderr \"" << Escaped(errors.str()) << "\"\n"
              << "terminal changes " << terminal.changes << " flushes "
              << terminal.flushes << " polls " << terminal.polls << " waits "
              << terminal.waits << " clears " << terminal.clears << " history "
              << Hex(terminal.history) << '\n'
              << "io reads "
              << ReadsOutsideDirectories(files, wadPath, wad.bytes, game_,
                                         variant.needsGame)
              << " writes " << files.writeCalls() << " output-steps "
              << files.outputCalls() << " open " << files.openFiles() << '\n';
    PrintScreen(terminal.flushed);
    for (const std::string& path : files.Paths()) {
      const std::string bytes = files.Contents(path);
      ++totals_.files;
      totals_.bytes += static_cast<long long>(bytes.size());
      std::cout << "file " << Escaped(path) << ' ' << bytes.size() << ' '
                << Hex(HashBytes(bytes)) << '\n';
    }
  }

  // Each row's characters, then its colours, a hexadecimal digit pair (the
  // foreground, then the background) a cell.
  static void PrintScreen(const std::optional<kv::TextConsole>& screen) {
    if (!screen) {
      std::cout << "screen none\n";
      return;
    }
    for (int row = 1; row <= kv::TextConsole::kRows; ++row) {
      std::string colours;
      for (int column = 1; column <= kv::TextConsole::kColumns; ++column) {
        const kv::Cell& cell = screen->At(row, column);
        char pair[8];
        std::snprintf(pair, sizeof pair, "%02x%x", cell.foreground,
                      cell.background);
        colours += pair;
      }
      std::cout << "row " << row << " |" << Escaped(screen->RowText(row))
                << "| " << colours << '\n';
    }
  }

  std::optional<Game> game_;
  std::vector<std::string> switches_;
  std::vector<int> clockSteps_;
  std::vector<Variant> variants_;
  Totals totals_;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file, or the regular files of a folder in the order of their names.
std::vector<fs::path> FilesAt(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    if (entry.is_regular_file()) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

int Usage() {
  std::cerr << "usage: run_digest [--game FILE] [--switches \"-LSxy -LExy\"]"
               "... [--clock-steps 0,3,7]\n"
               "                  [--variants NAME,...] [--fuzz PATH]... "
               "[PATH]...\n";
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::optional<Game> game;
  std::vector<std::string> switches;
  std::vector<int> clockSteps = {0, 3, 7};
  std::vector<Variant> variants = AllVariants();
  std::vector<Wad> wads;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string_view word = argv[i];
      const bool hasValue = i + 1 < argc;
      if (word == "--game" && hasValue) {
        const fs::path path = argv[++i];
        game = Game{"GAME/" + path.filename().string(), ReadWhole(path)};
      } else if (word == "--switches" && hasValue) {
        switches.push_back(argv[++i]);
      } else if (word == "--clock-steps" && hasValue) {
        clockSteps.clear();
        for (const std::string& step : SplitAtCommas(argv[++i])) {
          clockSteps.push_back(std::stoi(step));
        }
      } else if (word == "--variants" && hasValue) {
        const std::vector<std::string> names = SplitAtCommas(argv[++i]);
        std::erase_if(variants, [&](const Variant& variant) {
          return std::find(names.begin(), names.end(), variant.name) ==
                 names.end();
        });
        if (variants.size() != names.size()) {
          std::cerr << "run_digest: unknown variant in " << argv[i] << '\n';
          return 2;
        }
      } else if (word == "--fuzz" && hasValue) {
        for (const fs::path& path : FilesAt(argv[++i])) {
          const std::string input = ReadWhole(path);
          if (input.size() < 2) continue;  // the fuzz target skips them too
          wads.push_back({path.filename().string(), input.substr(2),
                          FuzzSwitches(static_cast<std::uint8_t>(input[0]),
                                       static_cast<std::uint8_t>(input[1]))});
        }
      } else if (word.starts_with("--")) {
        return Usage();
      } else {
        for (const fs::path& path : FilesAt(argv[i])) {
          wads.push_back({path.filename().string(), ReadWhole(path), {}});
        }
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "run_digest: " << error.what() << '\n';
    return 2;
  }
  if (wads.empty()) return Usage();
  if (switches.empty()) switches = kDefaultSwitches;

  Digest digest(std::move(game), switches, clockSteps, variants);
  for (const Wad& wad : wads) digest.RunAll(wad);
  const Totals& totals = digest.totals();
  std::cout << "== totals: " << totals.cases << " cases, " << totals.files
            << " files, " << totals.bytes << " bytes\n";
  std::cout.flush();
  return std::cout ? 0 : 1;
}
