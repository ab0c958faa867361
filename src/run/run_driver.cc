#include "run/run_driver.h"

#include <chrono>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/fault.h"
#include "platform/file_channel.h"
#include "run/command_line.h"
#include "run/error_text.h"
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
#include "wad/texture_definitions.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {
namespace {

constexpr auto kKeyPollInterval = std::chrono::milliseconds(20);

// The table holds DOOM's names, and a DOOM II WAD lacks some of them: its
// engine stops a level at a texture it does not define, so only the names
// the WAD defines are drawn (the original drew them all). The table's names
// are looked up in the WAD's list once, since the filter is asked about
// every slot of every level.
TextureFilter OnlyNamesDefined(
    const TextureNames& tableNames,
    const std::optional<std::set<std::string>>& defined) {
  if (!defined) return nullptr;  // a WAD without a list: every name may go
  std::unordered_set<std::string> definedTableNames;
  for (std::string name : tableNames) {
    name.resize(kTextureNameWidth, '\0');  // as the WAD's list holds them
    if (defined->contains(name)) definedTableNames.insert(name);
  }
  return [definedTableNames](std::string_view name) {
    return definedTableNames.contains(std::string(name));
  };
}

class RunDriver {
 public:
  RunDriver(const std::string& commandTail, Platform& platform,
            const Options& options)
      : commandTail_(commandTail),
        platform_(platform),
        options_(options),
        wad_(platform.files) {}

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
      // Releases the WAD, writing out what the channel held back, before the
      // prompt waits for the user.
      wad_.Close();
      ExitSequence();
      return kExitSuccess;
    } catch (const std::exception& fault) {
      return ErrorTrap(fault);
    }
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

    errorText_.Set("INVALID LEVEL SPECIFIED");
    ValidateLevels(commandLine);

    errorText_.Set("FILE NOT FOUND " + commandLine.wadPath);
    CheckWadExists(wad_, commandLine.openPath);
    errorText_.Clear();

    errorText_.Set("CANNOT OPEN WAD FOR WRITING");
    const std::int64_t wadEnd = MeasureWad(wad_, commandLine.openPath);
    errorText_.Clear();

    LoadTextureNames(sourceNames_);

    errorText_.Set("CANNOT OPEN WAD FOR WRITING");
    OpenWad(wad_, commandLine.openPath);
    errorText_.Clear();

    const WadDirectory directory = ScanDirectory(wad_, wadEnd);
    ShowStatus(console_, LevelsFoundText(directory.levelCount), LineEnd::kYes);
    // Every chosen level is found and checked before the first is rewritten,
    // so that a WAD without them is left as it was.
    const std::vector<LevelLump> levels = FindChosenLevels(
        directory, PlayOrder(commandLine.start), PlayOrder(commandLine.end));
    RewriteLevels(levels, ReadDefinedTextures(wad_, directory));
  }

  // From the earliest chosen level in play order to the latest, each with a
  // freshly drawn substitution table.
  void RewriteLevels(const std::vector<LevelLump>& levels,
                     const std::optional<std::set<std::string>>& defined) {
    SubstitutionTable table(sourceNames_, randomSource_, platform_.clock);
    ProgressDisplay progress(console_);
    const TextureFilter isDefined = OnlyNamesDefined(sourceNames_, defined);
    for (const LevelLump& level : levels) {
      table.BuildSubstitutionTable(isDefined);
      RewriteSidedefs(wad_, table, progress, level.offset, level.lumpSize,
                      level.levelNumber);
    }
  }

  // Shows what went wrong and ends through the exit sequence; nothing is
  // retried or undone. A fault after this point ends the program at once.
  int ErrorTrap(const std::exception& fault) {
    const std::string message = errorText_.For(fault);
    try {
      wad_.Close();
      ShowError(console_, message);
      ExitSequence();
    } catch (const std::exception& second) {
      ReportToStandardError(second.what());
      return kExitFault;
    }
    // The screen has been cleared: say it once more where it stays.
    ReportToStandardError(message.empty() ? fault.what() : message);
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
  FileChannel wad_;
  TextConsole console_;
  std::unique_ptr<Terminal> terminal_;
  ErrorText errorText_;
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
