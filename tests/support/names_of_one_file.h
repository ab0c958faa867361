// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_NAMES_OF_ONE_FILE_H_
#define KVELLAN6_TESTS_SUPPORT_NAMES_OF_ONE_FILE_H_

#include <string>
#include <vector>

namespace kv::testing {

// A path, and whether it names the file the cases are made around.
struct NameOfAFile {
  std::string path;
  bool namesTheFile = false;
};

// A file, game.wad, on disk in folder, and paths around it that a check of
// "the same file" must tell apart: the file by its path, by a path through
// other folders, by a hard link and by symbolic links, absolute and
// relative; and a file of the same bytes, a path to nothing, a dangling
// link and a path that runs through the file as if it were a folder.
struct NamesOfOneFile {
  std::string file;
  std::vector<NameOfAFile> names;
};

// Makes the files and links in folder, which must exist.
NamesOfOneFile MakeNamesOfOneFile(const std::string& folder);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_NAMES_OF_ONE_FILE_H_
