#pragma once
// Reading the texts the mount library receives: shell words as the quoted
// command line spells them, turned back into plain values without a shell.

#include <string>
#include <string_view>
#include <vector>

namespace voskel3 {

// Splits text into words the way a POSIX shell does, without expanding
// anything: unquoted blanks, tabs and line ends separate words; '...' keeps
// everything literally; "..." keeps everything but a backslash before $, `,
// ", \ or a line end; an unquoted backslash keeps the next character (and a
// backslash before a line end joins the lines). "$", "`", "~", "*" and the
// like stay as they are. Returns false, with words left empty, when a quote
// is not closed or the text ends in a lone backslash.
bool splitWords(std::string_view text, std::vector<std::string>& words);

// The one word of text: false when text does not hold exactly one word (or
// its quoting is unbalanced). With allowNone, a text of no words at all gives
// the empty word.
bool singleWord(std::string_view text, std::string& word, bool allowNone = false);

} // namespace voskel3
