#pragma once

#include <string>
#include <string_view>

// A text read from a file, a file name or another program, as a message may
// show it: valid UTF-8 (broken sequences become U+FFFD), with control and
// other invisible or reordering characters (C0, DEL, C1, line and paragraph
// separators, direction marks and overrides, zero-width ones) written as
// "\xNN" or "\u{NNNN}" so that nothing hides or fakes what is around it.
std::string ShownText(std::string_view text);
