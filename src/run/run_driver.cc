#include "run/run_driver.h"

#include <chrono>
#include <exception>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/fault.h"
#include "run/command_line.h"
#include "run/level_choice.h"
#include "run/standard_error.h"
#include "screen/main_screen.h"
#include "screen/progress_display.h"
#include "screen/status_lines.h"
#include "textscreen/text_console.h"
#include "textures/random_source.h"
#include "textures/sidedef_rewriter.h"
#include "textures/substitution_table.h"
#include "textures/texture_list.h"
#include "wad/iwad_textures.h"
#include "wad/level_lookup.h"
#include "wad/lump_copy.h"
#include "wad/output_path.h"
#include "wad/pwad_writer.h"
#include "wad/sidedefs_lump.h"
#include "wad/texture_definitions.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"
#include "wad/whole_map.h"

namespace kv {
namespace {

constexpr auto kKeyPollInterval = std::chrono::milliseconds(20);
constexpr char kOutOfMemoryText[] = "NOT ENOUGH MEMORY";

// The table holds DOOM's names, and a DOOM II game lacks some of them: its
// engine stops a level at a texture it does not define, so only names the
// texture list that counts defines are drawn (the original drew them all).
// Nor is the list's first texture: the engines take texture number 0 for
// "no texture" and leave a wall given it undrawn, so the original's draws of
// AASTINKY into DOOM's levels showed the hall of mirrors. The table's names
// are looked up in the list once, since the filter is asked about every
// slot of every level.
TextureFilter OnlyDrawableNames(const std::optional<TextureDefinitions>& list,
                                const TextureNames& tableNames) {
  if (!list) return nullptr;  // no list is known: every name may go
  std::unordered_set<std::string> drawable;
  for (const std::string& name : tableNames) {
    if (name != list->firstName && list->Defines(name)) drawable.insert(name);
  }
  return [drawable = std::move(drawable)](std::string_view name) {
    return drawable.contains(std::string(name));
  };
}

// A substitute of another size shows wrongly in the original engines (they
// read a texture's columns as 128 pixels high and repeat it at a power of
// two) and moves floors that rise to the shortest lower texture: with
// --same-size each name keeps its width and height.
TextureSizeOf SizesIn(const std::optional<TextureDefinitions>& list,
                      bool sameSize) {
  if (!sameSize || !list) return nullptr;  // without a list the run stopped
  return [&list = *list](std::string_view name) -> std::optional<TextureSize> {
    const auto found = list.sizes.find(std::string(name));
    if (found == list.sizes.end()) return std::nullopt;
    return found->second;
  };
}

// The walk tells the progress display where it has come to.
class ProgressListener : public StepListener {
 public:
  explicit ProgressListener(ProgressDisplay& display) : display_(display) {}
  std::uint64_t StepAt(std::uint64_t offset) override {
    return display_.StepAt(offset);
  }

 private:
  ProgressDisplay& display_;
};

// What the error line shows for a fault: a UserFault names itself; any other
// fault leaves the line blank, as every late fault did originally.
std::string ErrorLineText(const std::exception& fault) {
  if (dynamic_cast<const UserFault*>(&fault)) return fault.what();
  if (dynamic_cast<const std::bad_alloc*>(&fault)) return kOutOfMemoryText;
  return "";
}

// What standard error says of it: the fuller report where there is one,
// and the system's reason where the fault carries it nested ("CANNOT WRITE
// OUTPUT FILE: cannot create a file in /usr/share: Permission denied").
std::string ReportText(const std::exception& fault) {
  std::string text = fault.what();
  if (const auto* userFault = dynamic_cast<const UserFault*>(&fault)) {
    text = userFault->report();
  } else if (dynamic_cast<const std::bad_alloc*>(&fault)) {
    text = kOutOfMemoryText;
  }
  try {
    std::rethrow_if_nested(fault);
  } catch (const std::exception& cause) {
    text.append(": ").append(cause.what());
  }
  return text;
}

class RunDriver {
 public:
  RunDriver(const std::string& commandTail, Platform& platform,
            const Options& options)
      : commandTail_(commandTail), platform_(platform), options_(options) {}

  int Run() {
    try {
      terminal_ = platform_.openTerminal();
    } catch (const std::exception& fault) {
      Complain(platform_.errorOutput,
               fault.what());  // there is no screen to show it on
      return kExitFault;
    }
    console_.SetObserver(terminal_.get());
    try {
      RunScreen();
      // Releases the WAD, with any error the system deferred, before the
      // prompt waits for the user.
      CloseWad();
    } catch (const std::exception& fault) {
      return ErrorTrap(fault);
    }
    try {
      ExitSequence();
    } catch (const std::exception& fault) {
      Complain(platform_.errorOutput,
               fault.what());  // the screen could not be shown
      ReportNotes();
      return kExitFault;
    }
    ReportNotes();
    return kExitSuccess;
  }

 private:
  // The run in the order of the screen.
  void RunScreen() {
    console_.Clear();
    const RunRequest request = ReadRunRequest(commandTail_, options_);
    DrawMainScreen(console_, request.shownPath, request.start.world,
                   request.end.world, request.start.level, request.end.level);
    ShowStatus(console_, kInitializeText, LineEnd::kYes);

    request.levels->Validate();
    // Written out, the WAD is only read: a read-only one works, and no run
    // can change it.
    wad_.emplace(WadFile::Open(
        platform_.files, request.openPath,
        options_.output ? FileAccess::kRead : FileAccess::kReadWrite,
        request.shownPath));
    sourceNames_ = LoadTextureNames();

    const WadDirectory directory = ScanDirectory(*wad_);
    ShowStatus(console_, LevelsFoundText(directory.levelCount), LineEnd::kYes);
    // Every chosen level is found and checked before the first is rewritten,
    // so that a WAD without them is left as it was.
    ChosenLevels chosen = request.levels->FindIn(directory);
    notes_ = std::move(chosen.notes);
    const std::vector<LevelLump>& levels = chosen.levels;
    // Now known, as with --levels all they were not: the first and the last.
    const LevelSwitch first = SwitchAt(levels.front().levelNumber);
    const LevelSwitch last = SwitchAt(levels.back().levelNumber);
    DrawLevelTable(console_, first.world, last.world, first.level, last.level);
    // Only the table's names are looked for in the texture lists.
    const std::set<std::string> tableNames(sourceNames_.begin(),
                                           sourceNames_.end());
    const std::optional<TextureDefinitions> list =
        ReadTexturesThatCount(directory, tableNames);
    if (!options_.output) {
      SidedefsLump lump(*wad_);
      RewriteLevels(directory, levels, list, lump, nullptr);
      return;
    }
    // The output's checks come after all of the WAD's, and before anything
    // is written. The PWAD takes the output path's place only once it is
    // whole; until then a fault or a signal removes it.
    RequireWholeMaps(directory, levels);
    RequireOutputIsNotWad(platform_.files, request.openPath, *options_.output);
    if (options_.iwad) {
      RequireOutputIsNotIwad(platform_.files, *options_.iwad, *options_.output);
    }
    PwadWriter pwad(platform_.files, *options_.output);
    SidedefsLump lump(*wad_, pwad);
    RewriteLevels(directory, levels, list, lump, &pwad);
    pwad.Commit();
  }

  // The list the game shows the WAD with: the WAD's own, or with --iwad the
  // game's where the WAD has none. Read, like every check, before anything
  // is written.
  std::optional<TextureDefinitions> ReadTexturesThatCount(
      const WadDirectory& directory, const std::set<std::string>& wanted) {
    if (options_.iwad) {
      return ReadTexturesOverIwad(*wad_, directory, platform_.files,
                                  *options_.iwad, ShownPath(*options_.iwad),
                                  wanted);
    }
    std::optional<TextureDefinitions> own =
        ReadDefinedTextures(*wad_, directory, wanted);
    if (!own && options_.sameSize) {
      throw UserFault("SAME SIZE NEEDS A TEXTURE1 OR AN IWAD");
    }
    // A WAD of MAPxx levels without textures of its own is played over a
    // DOOM II game, which lacks some of the table's names.
    mayDrawMissingNames_ = !own && LevelName(directory, 1).starts_with("MAP");
    return own;
  }

  // From the earliest chosen level in play order to the latest, each with a
  // freshly drawn substitution table. Written out to a PWAD, each level is
  // its whole map: its lumps in their order, with the SIDEDEFS lump as the
  // walk leaves it.
  void RewriteLevels(const WadDirectory& directory,
                     const std::vector<LevelLump>& levels,
                     const std::optional<TextureDefinitions>& list,
                     SidedefsLump& lump, PwadWriter* pwad) {
    SubstitutionTable table(sourceNames_, randomSource_, platform_.clock);
    ProgressDisplay progress(console_);
    ProgressListener listener(progress);
    const TextureFilter isDrawable = OnlyDrawableNames(list, sourceNames_);
    const TextureSizeOf sizeOf = SizesIn(list, options_.sameSize);
    rewriting_ = true;
    for (const LevelLump& level : levels) {
      table.BuildSubstitutionTable(isDrawable, sizeOf);
      const WholeMap map = pwad ? FindWholeMap(directory, level) : WholeMap{};
      CopyLumps(directory, map.beforeSidedefs, pwad);
      if (pwad) pwad->BeginLump(map.sidedefs->name);
      const auto lumpSize = static_cast<std::uint64_t>(level.lumpSize);
      lump.Start(static_cast<std::uint64_t>(level.offset), lumpSize);
      progress.BeginLevel(level.levelNumber, lumpSize);
      RewriteSidedefs(lump, table, listener);
      CopyLumps(directory, map.afterSidedefs, pwad);
    }
  }

  void CopyLumps(const WadDirectory& directory,
                 std::span<const DirectoryEntry> lumps, PwadWriter* pwad) {
    for (const DirectoryEntry& entry : lumps) {
      CopyLump(*wad_, directory, entry, *pwad);
    }
  }

  void CloseWad() {
    if (wad_) wad_->Close();
  }

  // Shows what went wrong and ends through the exit sequence; nothing is
  // retried or undone. A fault after this point ends the program at once.
  int ErrorTrap(const std::exception& fault) {
    std::optional<std::string> second;
    try {
      CloseWad();
      ShowError(console_, ErrorLineText(fault));
      ExitSequence();
    } catch (const std::exception& failure) {
      second = failure.what();
    }
    // The screen has been cleared, or could not be shown: say it where it
    // stays, and what kept the screen from showing it after it.
    Complain(platform_.errorOutput, ReportText(fault));
    if (const auto* userFault = dynamic_cast<const UserFault*>(&fault);
        userFault && !userFault->hint().empty()) {
      Complain(platform_.errorOutput, userFault->hint());
    }
    if (second) Complain(platform_.errorOutput, *second);
    ReportNotes();
    return kExitFault;
  }

  // Said once the screen is gone, where they stay; the run itself went
  // well, so the error line stays empty. Missing names only where names were
  // drawn.
  void ReportNotes() {
    for (const std::string& note : notes_) {
      Complain(platform_.errorOutput, note);
    }
    if (!rewriting_ || !mayDrawMissingNames_) return;
    Complain(platform_.errorOutput,
             "note: the WAD has no TEXTURE1, so names that its game lacks may "
             "have been drawn; --iwad FILE, naming the game, prevents it");
  }

  // The prompt, a key, a cleared screen. A key typed earlier counts, and the
  // end of the input counts as a key, so nothing waits for ever.
  void ExitSequence() {
    ShowStatus(console_, kExitPromptText, LineEnd::kYes);
    terminal_->Flush(console_);
    while (!terminal_->PollKey()) terminal_->AwaitInput(kKeyPollInterval);
    terminal_->ClearScreen();
  }

  const std::string commandTail_;
  Platform& platform_;
  // What the options in front of the switches ask of the run.
  const Options options_;
  // Opened once the levels are valid, for the rest of the run.
  std::optional<WadFile> wad_;
  TextConsole console_;
  std::unique_ptr<Terminal> terminal_;
  TextureNames sourceNames_;
  // Lives for the whole run: its state carries over from level to level.
  RandomSource randomSource_;
  // What standard error is told of the chosen levels after the screen.
  std::vector<std::string> notes_;
  // No texture list was known for a WAD of MAPxx levels.
  bool mayDrawMissingNames_ = false;
  // Set once the first level is about to be rewritten.
  bool rewriting_ = false;
};

}  // namespace

int RunProgram(const std::string& commandTail, Platform& platform,
               const Options& options) {
  return RunDriver(commandTail, platform, options).Run();
}

}  // namespace kv
