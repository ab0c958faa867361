// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_POSIX_IO_H_
#define KVELLAN6_PLATFORM_POSIX_IO_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace kv {

static_assert(sizeof(off_t) == 8, "file offsets must be 64 bits wide");

inline constexpr std::uint64_t kMaxFileOffset =
    std::numeric_limits<off_t>::max();

// The system's words for an errno value.
std::string SystemReason(int error);

// Throws FaultType("DOING PATH: REASON").
template <typename FaultType>
[[noreturn]] void ThrowSystemFault(const std::string& doing,
                                   const std::string& path, int error) {
  throw FaultType(doing + " " + path + ": " + SystemReason(error));
}

// Throws FileOpenFault("DOING PATH: REASON") with REASON, the system's
// words for error, as its reason(); a path that names nothing (ENOENT) has
// none.
[[noreturn]] void ThrowOpenFault(const std::string& doing,
                                 const std::string& path, int error);

// Throws FileOpenFault for a path that names something other than a regular
// file, of the given mode: what it is ("Is a directory", "not a regular
// file (a FIFO)").
[[noreturn]] void ThrowNotARegularFile(const std::string& doing,
                                       const std::string& path, mode_t mode);

// Writes all of data at offset of the file open on descriptor, however many
// calls it takes. A failure throws FileWriteFault naming path and saying how
// many bytes reached the file before it.
void WriteAllAt(int descriptor, const std::string& path, std::uint64_t offset,
                std::span<const std::uint8_t> data);

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_POSIX_IO_H_
