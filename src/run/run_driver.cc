#include "run/run_driver.h"

#include <chrono>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/fault.h"
#include "run/command_line.h"
#include "screen/main_screen.h"
#include "screen/progress_display.h"
#include "screen/status_lines.h"
#include "textscreen/cp437.h"
#include "textscreen/text_console.h"
#include "textures/random_source.h"
#include "textures/sidedef_rewriter.h"
#include "textures/substitution_table.h"
#include "textures/texture_list.h"
#include "wad/level_lookup.h"
#include "wad/sidedefs_lump.h"
#include "wad/texture_definitions.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {
namespace {

constexpr auto kKeyPollInterval = std::chrono::milliseconds(20);
constexpr char kOutOfMemoryText[] = "NOT ENOUGH MEMORY";

// The table holds DOOM's names, and a DOOM II WAD lacks some of them: its
// engine stops a level at a texture it does not define, so only the names
// the WAD defines are drawn (the original drew them all). The list holds
// only table names; it is put in a hash set once, since the filter is asked
// about every slot of every level.
TextureFilter OnlyNamesDefined(
    const std::optional<std::set<std::string>>& defined) {
  if (!defined) return nullptr;  // a WAD without a list: every name may go
  return [names = std::unordered_set<std::string>(
              defined->begin(), defined->end())](std::string_view name) {
    return names.contains(std::string(name));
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

// What standard error says of it: the fuller report where there is one.
std::string ReportText(const std::exception& fault) {
  if (const auto* userFault = dynamic_cast<const UserFault*>(&fault)) {
    return userFault->report();
  }
  if (dynamic_cast<const std::bad_alloc*>(&fault)) return kOutOfMemoryText;
  return fault.what();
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
      ReportToStandardError(fault.what());  // there is no screen to show it on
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
      ReportToStandardError(fault.what());  // the screen could not be shown
      return kExitFault;
    }
    return kExitSuccess;
  }

 private:
  // The run in the order of the screen.
  void RunScreen() {
    console_.Clear();
    const CommandLine commandLine = ParseCommandLine(commandTail_);
    DrawMainScreen(console_, commandLine.wadPath, commandLine.start.world,
                   commandLine.end.world, commandLine.start.level,
                   commandLine.end.level);
    ShowStatus(console_, kInitializeText, LineEnd::kYes);

    ValidateLevels(commandLine);
    wad_.emplace(WadFile::Open(platform_.files, commandLine.openPath,
                               FileAccess::kReadWrite, commandLine.wadPath));
    sourceNames_ = LoadTextureNames();

    const WadDirectory directory = ScanDirectory(*wad_);
    ShowStatus(console_, LevelsFoundText(directory.levelCount), LineEnd::kYes);
    // Every chosen level is found and checked before the first is rewritten,
    // so that a WAD without them is left as it was.
    const std::vector<LevelLump> levels = FindChosenLevels(
        directory, PlayOrder(commandLine.start), PlayOrder(commandLine.end));
    // Only the table's names are looked for in the WAD's texture lists.
    const std::set<std::string> tableNames(sourceNames_.begin(),
                                           sourceNames_.end());
    RewriteLevels(levels, ReadDefinedTextures(*wad_, directory, tableNames));
  }

  // From the earliest chosen level in play order to the latest, each with a
  // freshly drawn substitution table.
  void RewriteLevels(const std::vector<LevelLump>& levels,
                     const std::optional<std::set<std::string>>& defined) {
    SubstitutionTable table(sourceNames_, randomSource_, platform_.clock);
    ProgressDisplay progress(console_);
    ProgressListener listener(progress);
    const TextureFilter isDefined = OnlyNamesDefined(defined);
    SidedefsLump lump(*wad_);
    for (const LevelLump& level : levels) {
      table.BuildSubstitutionTable(isDefined);
      const auto lumpSize = static_cast<std::uint64_t>(level.lumpSize);
      lump.Start(static_cast<std::uint64_t>(level.offset), lumpSize);
      progress.BeginLevel(level.levelNumber, lumpSize);
      RewriteSidedefs(lump, table, listener);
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
    ReportToStandardError(ReportText(fault));
    if (second) ReportToStandardError(*second);
    return kExitFault;
  }

  // The prompt, a key, a cleared screen. A key typed earlier counts, and the
  // end of the input counts as a key, so nothing waits for ever.
  void ExitSequence() {
    ShowStatus(console_, kExitPromptText, LineEnd::kYes);
    terminal_->Flush(console_);
    while (!terminal_->PollKey()) terminal_->AwaitInput(kKeyPollInterval);
    terminal_->ClearScreen();
  }

  // Standard error is often a terminal: the message goes there as the
  // screen showed it, so that a path's control bytes stay harmless glyphs.
  void ReportToStandardError(const std::string& message) {
    platform_.errorOutput << "kvellan6: " << Cp437Text(message) << '\n';
    platform_.errorOutput.flush();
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
};

}  // namespace

int RunProgram(const std::string& commandTail, Platform& platform,
               const Options& options) {
  return RunDriver(commandTail, platform, options).Run();
}

}  // namespace kv
