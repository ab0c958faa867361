// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_driver.h"

#include <chrono>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fault.h"
#include "cli/command_line.h"
#include "cli/level_listing.h"
#include "cli/run_request.h"
#include "levels/level_lookup.h"
#include "routes/counting_route.h"
#include "routes/level_route.h"
#include "routes/route_plan.h"
#include "run/game_draw_rule.h"
#include "run/lump_draws.h"
#include "run/provenance_lump.h"
#include "run/report_file.h"
#include "run/run_account.h"
#include "run/standard_error.h"
#include "screen/main_screen.h"
#include "screen/progress_display.h"
#include "screen/status_lines.h"
#include "textscreen/text_console.h"
#include "textures/random_source.h"
#include "textures/texture_list.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {
namespace {

constexpr auto kKeyPollInterval = std::chrono::milliseconds(20);
constexpr char kOutOfMemoryText[] = "NOT ENOUGH MEMORY";

// Where the screen's row of the output says the changes go: OUT, or what
// a dry run writes; none in place, as the original showed nothing.
std::optional<std::string> OutputRowText(RouteKind route,
                                         const Options& options) {
  switch (route) {
    case RouteKind::kInPlace:
      return std::nullopt;
    case RouteKind::kIntoPwad:
      return ShownPath(*options.output);
    case RouteKind::kDryRun:
      // The report is written all the same: the screen may not say nothing
      // is.
      return std::string(options.report ? kDryRunWithReportText : kDryRunText);
  }
  return std::nullopt;
}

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
    progress_ = MakeProgressDisplay(console_, terminal_->ShowsEveryChange()
                                                  ? ScreenShown::kEveryChange
                                                  : ScreenShown::kAtTheEnd);
    try {
      RunJob();
      // Releases the WAD, with any error the system deferred, before the
      // prompt waits for the user.
      CloseWad();
      // The report is put in place only now, once the WAD it tells of is
      // closed without a fault.
      if (report_) report_->Write(account_.tally());
    } catch (const std::exception& fault) {
      return ErrorTrap(fault);
    }
    try {
      ExitSequence();
    } catch (const std::exception& fault) {
      LeaveTerminal();
      Complain(platform_.errorOutput,
               fault.what());  // the screen could not be shown
      // The job itself was done: say so where the status says 1.
      account_.TellWhatWasWritten(platform_.errorOutput);
      account_.Tell(platform_.errorOutput);
      return kExitFault;
    }
    LeaveTerminal();
    account_.Tell(platform_.errorOutput);
    return kExitSuccess;
  }

 private:
  // The job, from the screen's first draw to the last level rewritten, in
  // the order of the screen.
  void RunJob() {
    // The real clock is read once, where the run starts.
    seed_ = options_.seed ? *options_.seed : platform_.clock.Now();
    console_.Clear();
    const RunRequest request = ReadRunRequest(commandTail_, options_);
    const RoutePlan routePlan(
        options_.dryRun, {request.openPath, options_.output, options_.iwad});
    DrawMainScreen(console_, request.shownPath, request.start, request.end);
    DrawRunRows(console_, {request.namedLevels,
                           OutputRowText(routePlan.kind(), options_)});
    ShowStatus(console_, kInitializeText, LineEnd::kYes);

    request.levels->Validate();
    account_.WordFieldsAs(routePlan.words());
    wad_.emplace(WadFile::Open(platform_.files, request.openPath,
                               routePlan.wadAccess(), request.shownPath));
    sourceNames_ = LoadTextureNames();

    const WadDirectory directory = ScanDirectory(*wad_);
    ShowStatus(console_, LevelsFoundText(directory.levelCount), LineEnd::kYes);
    // Mended (checks-first): every chosen level is found and checked before
    // the first is rewritten, so that a WAD without them is left as it was;
    // the original stopped at the first it could not decode, after
    // rewriting the ones before it.
    ChosenLevels chosen = request.levels->RequireIn(directory);
    account_.NoteLevels(std::move(chosen.notes));
    const std::vector<LevelLump>& levels = chosen.levels;
    // Now known, as with --levels all they were not: the first and the last.
    DrawLevelTable(console_, SwitchAt(levels.front().levelNumber),
                   SwitchAt(levels.back().levelNumber));
    // The floors and ceilings are found like the walls, before anything
    // is written.
    if (options_.flats) RequireSectors(directory, chosen.levels);
    // What may be drawn, read like every check before anything is written.
    const GameDrawRules rules =
        ReadGameDrawRules(*wad_, directory, platform_.files, options_);
    account_.NoteDraw(rules.walls, MayDrawMissingNames(rules.walls, directory));
    if (rules.flats) account_.NoteFlats(*rules.flats);
    // The route's own checks come after all of the WAD's, and before
    // anything is written.
    const std::unique_ptr<LevelRoute> route = routePlan.Open(
        platform_.files, *wad_, directory, levels,
        {kProvenanceLumpName,
         ProvenanceText(seed_, options_, request, wad_->size())});
    // The report's checks come last, and it is begun, like the route's
    // output, before anything is written.
    if (options_.report) {
      report_.emplace(platform_.files,
                      ReportPaths{*options_.report, request.openPath,
                                  options_.iwad, options_.output},
                      options_.flats ? ReportedFields::kTexturesAndFlats
                                     : ReportedFields::kTextures);
    }
    // Which name changed into which is counted only for a report.
    CountingRoute countingRoute(
        *route, directory, account_.tally(),
        report_ ? ChangeDetail::kNamePairs : ChangeDetail::kFieldsOnly);
    RewriteLevels(levels, rules, countingRoute);
    account_.FinishRewriting();
  }

  // From the earliest chosen level in play order to the latest, each with a
  // freshly drawn substitution table, and with --flats freshly drawn flats,
  // each stretch of its walked bytes going where the route sends it before
  // the walk reads on.
  void RewriteLevels(const std::vector<LevelLump>& levels,
                     const GameDrawRules& rules, LevelRoute& route) {
    LumpDraws draws(
        {*wad_, sourceNames_, randomSource_, flatRandomSource_, seed_}, rules,
        options_.keep, *progress_, account_);
    account_.BeginRewriting(levels.size(), seed_);
    for (const LevelLump& level : levels) {
      draws.DrawLevel();
      route.BeginMap(level);
      for (const WalkedLump& lump : WalkedLumpsOf(level)) {
        route.BeginLump(lump);
        draws.For(lump).Walk(lump, level.levelNumber, route);
      }
      route.FinishMap(level);
    }
    route.Finish();
  }

  void CloseWad() {
    if (wad_) wad_->Close();
  }

  // Shows what went wrong and ends through the exit sequence; nothing is
  // retried or undone. A fault on the way is told on standard error after.
  // Mended (exit-status): a fault ends with status 1 and its message on
  // standard error too; the original ended with 0 and left the error line
  // blank for most faults.
  int ErrorTrap(const std::exception& fault) {
    // A report begun is not put in place: it would tell of a job not done.
    report_.reset();
    std::optional<std::string> second;
    try {
      CloseWad();
      // Where a fault stopped the walk, as it stood before the error line
      // was written.
      progress_->Show();
      ShowError(console_, ErrorLineText(fault));
      ExitSequence();
    } catch (const std::exception& failure) {
      second = failure.what();
    }
    LeaveTerminal();
    // The screen has been cleared, or could not be shown: say it where it
    // stays, and what kept the screen from showing it after it.
    Complain(platform_.errorOutput, ReportText(fault));
    if (const auto* userFault = dynamic_cast<const UserFault*>(&fault);
        userFault && !userFault->hint().empty()) {
      Complain(platform_.errorOutput, userFault->hint());
    }
    if (second) Complain(platform_.errorOutput, *second);
    account_.Tell(platform_.errorOutput);
    return kExitFault;
  }

  // The prompt, a key, a cleared screen. A key typed earlier counts, and the
  // end of the input counts as a key, so nothing waits for ever.
  void ExitSequence() {
    // Where the walks came to, or where a fault stopped one, before the
    // screen is shown.
    progress_->Show();
    ShowStatus(console_, kExitPromptText, LineEnd::kYes);
    terminal_->Flush(console_);
    while (!terminal_->PollKey()) terminal_->AwaitInput(kKeyPollInterval);
    terminal_->ClearScreen();
  }

  // Puts the terminal back as the user had it, line wrap among its modes,
  // before standard error is told anything: a line written while the
  // screen's modes hold stops at the right margin.
  void LeaveTerminal() {
    console_.SetObserver(nullptr);
    terminal_.reset();
  }

  const std::string commandTail_;
  Platform& platform_;
  // What the options in front of the switches ask of the run.
  const Options options_;
  // Opened once the levels are valid, for the rest of the run.
  std::optional<WadFile> wad_;
  TextConsole console_;
  std::unique_ptr<Terminal> terminal_;
  // Chosen for the terminal, once it is open.
  std::unique_ptr<ProgressDisplay> progress_;
  TextureNames sourceNames_;
  // Lives for the whole run: its state carries over from level to level.
  RandomSource randomSource_;
  // The flats', apart from the walls'.
  RandomSource flatRandomSource_;
  // The time of day the draws' clock starts at.
  TimeOfDay seed_;
  // What standard error is told once the screen is gone.
  RunAccount account_;
  // With --report, begun once every check has passed.
  std::optional<ReportFile> report_;
};

}  // namespace

int RunProgram(const std::string& commandTail, Platform& platform,
               const Options& options) {
  return RunDriver(commandTail, platform, options).Run();
}

int ListLevelsOf(const std::string& path, Platform& platform) {
  std::string listing;
  try {
    WadFile wad =
        WadFile::Open(platform.files, path, FileAccess::kRead, ShownPath(path));
    const WadDirectory directory = ScanDirectory(wad);
    wad.Close();
    listing = LevelListingText(directory);
  } catch (const std::exception& fault) {
    Complain(platform.errorOutput, ReportText(fault));
    return kExitFault;
  }
  if (listing.empty())
    Complain(platform.errorOutput, "note: no level in " + path);
  platform.helpOutput << listing << std::flush;
  if (platform.helpOutput) return kExitSuccess;
  Complain(platform.errorOutput, "cannot write to standard output");
  return kExitFault;
}

}  // namespace kv
