#include "voskel3/MountWords.h"

namespace voskel3 {

namespace {
bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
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
            bool closed = false;
            while (i < n) {
                const char d = text[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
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
            inWord = true;
        } else if (c == '\\') {
            if (i + 1 >= n)
                return false;
            if (text[i + 1] != '\n') {
                current += text[i + 1];
                inWord = true;
            }
            i += 2;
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
