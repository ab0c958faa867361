// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/report_file.h"

#include <cstdint>
#include <exception>
#include <span>
#include <utility>

#include "base/fault.h"
#include "run/change_report.h"
#include "wad/replaced_path.h"

namespace kv {
namespace {

constexpr char kCannotWriteText[] = "CANNOT WRITE REPORT FILE";
constexpr char kWriteErrorText[] = "WRITE ERROR ON REPORT FILE";

// A path's folder, as the system takes it, and its last part.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Whether both paths name one file, or, where it does not exist yet, one
// place in one folder: a PWAD and a report renamed onto one path would
// leave only the one put there last.
bool SamePlace(FileSystem& files, const std::string& a, const std::string& b) {
  if (a == b || files.SameFile(a, b)) return true;
  const auto [folderA, nameA] = FolderAndName(a);
  const auto [folderB, nameB] = FolderAndName(b);
  return nameA == nameB && files.SameFile(folderA, folderB);
}

constexpr ReplacedPathTexts kReportTexts{kCannotWriteText,
                                         "REPORT FILE IS A WAD"};

// The checks a PWAD's path gets, for the report's, and last the file's own
// in its making.
std::unique_ptr<OutputFile> BeginReport(FileSystem& files,
                                        const ReportPaths& paths) {
  RequireNotTheSame(files, paths.report, paths.wad,
                    "REPORT FILE IS THE WAD ITSELF", kReportTexts, SamePlace);
  if (paths.iwad) {
    RequireNotTheSame(files, paths.report, *paths.iwad,
                      "REPORT FILE IS THE IWAD", kReportTexts, SamePlace);
  }
  if (paths.output) {
    RequireNotTheSame(files, paths.report, *paths.output,
                      "REPORT FILE IS THE OUTPUT FILE", kReportTexts,
                      SamePlace);
  }
  RequireNoWadAt(files, paths.report, RefusedWads::kEveryWad, kReportTexts);
  try {
    return files.CreateOutputFile(paths.report);
  } catch (const FileOpenFault&) {
    std::throw_with_nested(UserFault(kCannotWriteText));
  }
}

}  // namespace

ReportFile::ReportFile(FileSystem& files, const ReportPaths& paths,
                       ReportedFields fields)
    : file_(BeginReport(files, paths)), fields_(fields) {}

void ReportFile::Write(const ChangeTally& tally) {
  const std::string text = ChangeReportText(tally, fields_);
  try {
    file_->WriteAt(0,
                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                             text.size()));
    file_->Commit();
  } catch (const FileWriteFault&) {
    std::throw_with_nested(UserFault(kWriteErrorText));
  }
}

}  // namespace kv
