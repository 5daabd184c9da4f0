#pragma once
// Reading the texts the mount library receives: shell words as the quoted
// command line spells them, turned back into plain values without a shell.

#include <string>
#include <string_view>
#include <vector>

namespace voskel3 {

// Splits text into words the way bash does, where it can do so without
// running anything: unquoted blanks and tabs separate words; '...' keeps
// everything literally; "..." keeps everything but a backslash before $, `,
// ", \ or a line end; an unquoted backslash keeps the next character (and a
// backslash before a line end joins the lines). The one expansion read is the
// piece "$(printf '\NNN...')" in double quotes, which the quoted command line
// writes for control characters: it gives the bytes printf prints. Returns
// false, with words left empty, for anything else bash would not take
// literally (so that a value is never read differently from bash): a "$",
// backtick or "!" in double quotes; an unquoted "$", backtick, "~", "*", "?",
// "[", "{", "!", ";", "&", "|", "<", ">", "(", ")", "#", or a line end that
// more than blanks follow; a quote that is not closed; a lone backslash at
// the end.
bool splitWords(std::string_view text, std::vector<std::string>& words);

// The one word of text: false when text does not hold exactly one word (or
// its quoting is unbalanced). With allowNone, a text of no words at all gives
// the empty word.
bool singleWord(std::string_view text, std::string& word, bool allowNone = false);

} // namespace voskel3
