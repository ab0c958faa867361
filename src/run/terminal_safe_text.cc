// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/terminal_safe_text.h"

#include <cstddef>
#include <cstdint>

namespace kv {
namespace {

bool InRange(std::string_view bytes, std::size_t at, std::uint8_t low,
             std::uint8_t high) {
  if (at >= bytes.size()) return false;
  const auto byte = static_cast<std::uint8_t>(bytes[at]);
  return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence that bytes begins with, or 0:
// no overlong forms, no surrogates, nothing past U+10FFFF (RFC 3629).
std::size_t SequenceLength(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const auto follows = [&](std::size_t count, std::uint8_t low,
                           std::uint8_t high) -> std::size_t {
    if (!InRange(bytes, 1, low, high)) return 0;
    for (std::size_t at = 2; at <= count; ++at) {
      if (!InRange(bytes, at, 0x80, 0xBF)) return 0;
    }
    return count + 1;
  };
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1, 0x80, 0xBF);
  if (lead == 0xE0) return follows(2, 0xA0, 0xBF);
  if (lead == 0xED) return follows(2, 0x80, 0x9F);
  if (lead >= 0xE1 && lead <= 0xEF) return follows(2, 0x80, 0xBF);
  if (lead == 0xF0) return follows(3, 0x90, 0xBF);
  if (lead >= 0xF1 && lead <= 0xF3) return follows(3, 0x80, 0xBF);
  if (lead == 0xF4) return follows(3, 0x80, 0x8F);
  return 0;
}

bool IsControl(std::string_view sequence) {
  const auto lead = static_cast<std::uint8_t>(sequence[0]);
  if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F: C2 80 to C2 9F.
  return lead == 0xC2 && static_cast<std::uint8_t>(sequence[1]) <= 0x9F;
}

void AppendEscaped(std::uint8_t byte, std::string& out) {
  switch (byte) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

std::string TerminalSafeText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = SequenceLength(bytes);
    // A byte that begins no well-formed sequence goes alone: the next one
    // may begin one.
    const std::string_view sequence = bytes.substr(0, length == 0 ? 1 : length);
    if (length == 0 || IsControl(sequence)) {
      for (char byte : sequence) {
        AppendEscaped(static_cast<std::uint8_t>(byte), out);
      }
    } else {
      out += sequence;
    }
    bytes.remove_prefix(sequence.size());
  }
  return out;
}

}  // namespace kv
