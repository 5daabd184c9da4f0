#include "mount/ShellPrompts.h"

namespace ShellPrompts {

bool HoldsPasswordPrompt(const QString& chunk)
{
    return chunk.contains(QStringLiteral("Password"), Qt::CaseInsensitive) ||
           chunk.contains(QStringLiteral("パスワード"), Qt::CaseInsensitive);
}

QString TrimLineEnds(const QString& text)
{
    auto isEnd = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isEnd(text.at(first)))
        ++first;
    while (last > first && isEnd(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool MayAnswer(qint64 foreground, qint64 shell, bool hiddenLine)
{
    return foreground > 0 && shell > 0 && foreground != shell && hiddenLine;
}

bool AnswerRefused(const QString& answer)
{
    for (const QChar c : answer) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            return true;
    }
    return false;
}

} // namespace ShellPrompts
