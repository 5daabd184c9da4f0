#include "voskel3/MountWords.h"

namespace voskel3 {

namespace {
bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// Characters that bash would not take literally outside quotes: expansions
// ("$", "`", "~", globs, braces, "!" history), operators that end or redirect
// the command, a comment, and an unescaped line end, which ends the command
// (see splitWords for one that only blanks follow).
bool expandsUnquoted(char c)
{
    switch (c) {
    case '$':
    case '`':
    case '~':
    case '*':
    case '?':
    case '[':
    case '{':
    case '!':
    case ';':
    case '&':
    case '|':
    case '<':
    case '>':
    case '(':
    case ')':
    case '#':
    case '\n':
        return true;
    default:
        return false;
    }
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// Reads the control-character piece "$(printf '\NNN...')" that the quoted
// command line writes in double quotes, starting just after the opening
// double quote at i; on success appends the bytes it prints, moves i past the
// closing double quote and answers true. Each \NNN is exactly three octal
// digits, 001 to 377; NUL and the line end are not taken (bash drops the one
// and strips the other at the end of the output).
bool readPrintedBytes(std::string_view text, std::size_t& i, std::string& out)
{
    static constexpr std::string_view open = "$(printf '";
    static constexpr std::string_view close = "')\"";
    if (text.substr(i, open.size()) != open)
        return false;
    std::size_t at = i + open.size();
    std::string bytes;
    while (at + 4 <= text.size() && text[at] == '\\') {
        const char a = text[at + 1], b = text[at + 2], c = text[at + 3];
        if (a < '0' || a > '3' || !isOctal(b) || !isOctal(c))
            return false;
        const int value = (a - '0') * 64 + (b - '0') * 8 + (c - '0');
        if (value == 0 || value == '\n')
            return false;
        bytes += static_cast<char>(value);
        at += 4;
    }
    if (bytes.empty() || text.substr(at, close.size()) != close)
        return false;
    out += bytes;
    i = at + close.size();
    return true;
}
} // namespace

bool splitWords(std::string_view text, std::vector<std::string>& words)
{
    words.clear();
    std::vector<std::string> found;
    std::string current;
    bool inWord = false;
    std::size_t i = 0;
    const std::size_t n = text.size();

    while (i < n) {
        const char c = text[i];
        if (isSeparator(c)) {
            if (inWord) {
                found.push_back(current);
                current.clear();
                inWord = false;
            }
            ++i;
        } else if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos)
                return false;
            current.append(text.substr(i + 1, close - i - 1));
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            ++i;
            inWord = true;
            if (readPrintedBytes(text, i, current))
                continue;
            bool closed = false;
            while (i < n) {
                const char d = text[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Expansions bash makes inside double quotes.
                if (d == '$' || d == '`' || d == '!')
                    return false;
                if (d == '\\' && i + 1 < n) {
                    const char e = text[i + 1];
                    if (e == '$' || e == '`' || e == '"' || e == '\\') {
                        current += e;
                        i += 2;
                        continue;
                    }
                    if (e == '\n') {
                        i += 2;
                        continue;
                    }
                }
                current += d;
                ++i;
            }
            if (!closed)
                return false;
        } else if (c == '\\') {
            if (i + 1 >= n)
                return false;
            if (text[i + 1] != '\n') {
                current += text[i + 1];
                inWord = true;
            }
            i += 2;
        } else if (c == '\n' && text.find_first_not_of(" \t\n", i) == std::string_view::npos) {
            // Nothing but blanks after the command's end.
            break;
        } else if (expandsUnquoted(c)) {
            return false;
        } else {
            current += c;
            inWord = true;
            ++i;
        }
    }
    if (inWord)
        found.push_back(current);
    words = std::move(found);
    return true;
}

bool singleWord(std::string_view text, std::string& word, bool allowNone)
{
    std::vector<std::string> words;
    if (!splitWords(text, words))
        return false;
    if (words.empty() && allowNone) {
        word.clear();
        return true;
    }
    if (words.size() != 1)
        return false;
    word = words.front();
    return true;
}

} // namespace voskel3
