// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_REPORT_FILE_H_
#define KVELLAN6_RUN_REPORT_FILE_H_

#include <memory>
#include <optional>
#include <string>

#include "routes/change_tally.h"
#include "run/change_report.h"
#include "wad/file_system.h"

namespace kv {

// The files a run names, as typed, that the report may not replace.
struct ReportPaths {
  std::string report;
  std::string wad;
  // The game given with --iwad.
  std::optional<std::string> iwad;
  // The PWAD given with -o.
  std::optional<std::string> output;
};

// The file --report writes the table of what changed to (ChangeReportText),
// made as a PWAD is: its bytes go to a temporary file beside it, which
// takes its place only once it is whole.
class ReportFile {
 public:
  // Makes the report's checks and begins the file, before anything else is
  // written. Throws UserFault:
  //   "REPORT FILE IS THE WAD ITSELF", "REPORT FILE IS THE IWAD",
  //   "REPORT FILE IS THE OUTPUT FILE"  it names that file, by any name,
  //                                     or the place the PWAD goes;
  //   "REPORT FILE IS A WAD"            an IWAD or a PWAD stands there;
  //   "CANNOT WRITE REPORT FILE"        its folder takes no new file, or it
  //                                     is a directory or a device;
  // the system's fault nested in it where there is one.
  // The table's columns are those of the fields the run rewrites.
  ReportFile(FileSystem& files, const ReportPaths& paths,
             ReportedFields fields = ReportedFields::kTextures);

  // Writes the table and puts the file in place, or throws UserFault("WRITE
  // ERROR ON REPORT FILE") with the system's fault nested. Destroyed
  // without it, the path stays as it was.
  void Write(const ChangeTally& tally);

 private:
  std::unique_ptr<OutputFile> file_;
  ReportedFields fields_;
};

}  // namespace kv

#endif  // KVELLAN6_RUN_REPORT_FILE_H_
