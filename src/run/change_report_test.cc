// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/change_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kv {
namespace {

// Starts from an all-NUL field, so a shorter name is padded with NULs and ends where NameText
// looks for its end; bytes past the width are cut off.
std::array<std::uint8_t, kTextureNameWidth> Field(const std::string& bytes) {
  std::array<std::uint8_t, kTextureNameWidth> field{};
  std::memcpy(field.data(), bytes.data(), std::min(bytes.size(), field.size()));
  return field;
}

TEST(ChangeReportText, IsAHeaderAndARowALevelAndName) {
  ChangeTally tally;
  // E1M2 stands between two changed levels with no changes of its own, and must leave no row.
  tally.levels = {
      {"E1M1",
       {{Field("BROWN1"), Field("STONE2"), 12},
        {Field("STARTAN3"), Field("TEKWALL1"), 1}}},
      {"E1M2", {}},
      {"E1M3", {{Field("SW1VINE"), Field("SW1BRN1"), 3}}},
  };
  EXPECT_EQ(ChangeReportText(tally),
            "level\tfound\tsubstitute\tfields\n"
            "E1M1\tBROWN1\tSTONE2\t12\n"
            "E1M1\tSTARTAN3\tTEKWALL1\t1\n"
            "E1M3\tSW1VINE\tSW1BRN1\t3\n");
  EXPECT_EQ(ChangeReportText({}), "level\tfound\tsubstitute\tfields\n");
}

// With the flats a fifth column says which kind of field a row counts, a
// level's textures before its flats.
TEST(ChangeReportText, SaysWhichRowsAreFlats) {
  ChangeTally tally;
  tally.levels = {
      {"E1M1",
       {{Field("BROWN1"), Field("STONE2"), 12}},
       {{Field("FLOOR4_8"), Field("FLAT14"), 9},
        {Field("TLITE6_1"), Field("TLITE6_5"), 2}}},
      {"E1M2", {}, {{Field("FLAT1"), Field("FLAT19"), 1}}},
  };
  EXPECT_EQ(ChangeReportText(tally, ReportedFields::kTexturesAndFlats),
            "level\tfound\tsubstitute\tfields\tkind\n"
            "E1M1\tBROWN1\tSTONE2\t12\ttexture\n"
            "E1M1\tFLOOR4_8\tFLAT14\t9\tflat\n"
            "E1M1\tTLITE6_1\tTLITE6_5\t2\tflat\n"
            "E1M2\tFLAT1\tFLAT19\t1\tflat\n");
}

// A name ends at its first NUL; a byte that would split a row or end it,
// or read as an escape, is written as one.
TEST(ChangeReportText, ShowsEveryNameOnItsRow) {
  // The explicit length 8 keeps the bytes behind the NUL, where a plain literal would stop at AB;
  // they must not reach the row. Bytes above 127 pass unescaped, valid UTF-8 or not.
  const std::pair<std::string, std::string> cases[] = {
      {std::string("AB\0CDEFG", 8), "AB"}, {"TAB\tNAME", "TAB\\x09NAME"},
      {"LINE\nEND", "LINE\\x0AEND"},       {"CR\rBACK\\", "CR\\x0DBACK\\x5C"},
      {"BACK\\ASH", "BACK\\x5CASH"},       {"DEL\x7f\x01", "DEL\\x7F\\x01"},
      {"\xc3\xa9T\xe9", "\xc3\xa9T\xe9"},  {"EIGHTCHR", "EIGHTCHR"},
  };
  for (const auto& [bytes, shown] : cases) {
    ChangeTally tally;
    // The level name holds a tab too, since it goes through the same escaping as the names: it
    // must come out as MAP\x091.
    tally.levels = {{"MAP\t1", {{Field(bytes), Field("STONE2"), 2}}}};
    EXPECT_EQ(ChangeReportText(tally),
              "level\tfound\tsubstitute\tfields\nMAP\\x091\t" + shown +
                  "\tSTONE2\t2\n")
        << shown;
  }
}

}  // namespace
}  // namespace kv
