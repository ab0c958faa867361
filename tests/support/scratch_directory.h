// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_SCRATCH_DIRECTORY_H_
#define KVELLAN6_TESTS_SUPPORT_SCRATCH_DIRECTORY_H_

#include <filesystem>
#include <string_view>

namespace kv::testing {

// A private directory under the system's temporary directory, named by
// prefix and six random characters (never by a test's name, which holds a
// "/" when the test is parameterized), removed with everything in it when
// the object goes.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(std::string_view prefix = "kvellan6-test");
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const {
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_SCRATCH_DIRECTORY_H_
