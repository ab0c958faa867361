// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_STANDARD_DESCRIPTORS_H_
#define KVELLAN6_PLATFORM_STANDARD_DESCRIPTORS_H_

namespace kv {

// Opens each of standard input, output and error that is closed on
// /dev/null, as if the shell had redirected it there. Called before anything
// else is opened: a file opened while one of them is closed would take its
// number, and what the program reads or prints there would reach that file
// (a pipe read for keys, the WAD written with the screen). A closed input so
// reads as at its end, and a closed output takes the text and keeps none.
// Throws Fault when /dev/null cannot be opened.
void OpenClosedStandardDescriptors();

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_STANDARD_DESCRIPTORS_H_
