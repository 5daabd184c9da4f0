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

bool MayAnswer(qint64 foreground, qint64 shell)
{
    return foreground > 0 && shell > 0 && foreground != shell;
}

} // namespace ShellPrompts
