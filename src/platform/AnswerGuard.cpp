#include "platform/AnswerGuard.h"

#include "platform/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString AnswerFile = QStringLiteral("answer");
const QString WritingFile = QStringLiteral("writing");
const QString ShellFile = QStringLiteral("shell");

// The shell's side. Run before each prompt; quick when no answer is
// outstanding (one test for a file). Otherwise: the report begins, the
// terminal is read (without echo, whole characters, a few milliseconds at a
// time) while the application is still writing and once more after that;
// `read -t 0` first makes bytes just written reach the terminal's input.
// "$?" of the user's last command is kept by bash around PROMPT_COMMAND.
const char* const Hook = R"(__quillmere_answer_guard() {
local d=%1 id junk n=0 turns=0
[[ -e $d/answer ]] || return 0
{ IFS= read -r id < "$d/answer"; } 2>/dev/null || return 0
{ printf '%s\n' "$id" > "$d/shell"; } 2>/dev/null
while [[ -e $d/writing ]] && (( turns++ < 400 )); do
IFS= read -r -s -N 65536 -t 0.005 junk
n=$(( n + ${#junk} ))
done
read -t 0
IFS= read -r -s -N 65536 -t 0.01 junk
n=$(( n + ${#junk} ))
{ printf '%s %s\n' "$id" "$n" > "$d/shell"; } 2>/dev/null
}; __quillmere_answer_guard)";

// Writes text to file whole or not at all (the shell may read it at any time).
bool writeWhole(const QString& folder, const QString& name, const QByteArray& text)
{
    const QString file = folder + QLatin1Char('/') + name;
    QFile next(file + QStringLiteral(".next"));
    if (!next.open(QIODevice::WriteOnly | QIODevice::Truncate) || next.write(text) != text.size())
        return false;
    next.close();
    return std::rename(QFile::encodeName(next.fileName()).constData(),
                       QFile::encodeName(file).constData()) == 0;
}

} // namespace

AnswerGuard::AnswerGuard()
    : mFolder(std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/quillmere-answer-XXXXXX")))
{
    // QTemporaryDir makes it for its owner alone (0700).
}

AnswerGuard::~AnswerGuard() = default;

bool AnswerGuard::Usable() const
{
    return mFolder->isValid();
}

QString AnswerGuard::Folder() const
{
    return Usable() ? mFolder->path() : QString();
}

QString AnswerGuard::PromptCommand() const
{
    if (!Usable())
        return {};
    return QString::fromLatin1(Hook).arg(ShellQuote::quote(mFolder->path()));
}

quint64 AnswerGuard::Begin()
{
    if (!Usable())
        return 0;
    const QString folder = mFolder->path();
    QFile::remove(folder + QLatin1Char('/') + ShellFile);
    // "writing" before "answer": a shell that sees the answer waits for it.
    writeWhole(folder, WritingFile, {});
    mCurrent = ++mLast;
    writeWhole(folder, AnswerFile, QByteArray::number(mCurrent) + '\n');
    return mCurrent;
}

void AnswerGuard::Written()
{
    if (Usable())
        QFile::remove(mFolder->path() + QLatin1Char('/') + WritingFile);
}

void AnswerGuard::End(quint64 number)
{
    if (!Usable() || number == 0 || number != mCurrent)
        return;
    const QString folder = mFolder->path();
    QFile::remove(folder + QLatin1Char('/') + AnswerFile);
    QFile::remove(folder + QLatin1Char('/') + WritingFile);
    QFile::remove(folder + QLatin1Char('/') + ShellFile);
    mCurrent = 0;
}

AnswerGuard::Shell AnswerGuard::Report(quint64 number) const
{
    if (!Usable() || number == 0)
        return Shell::Away;
    QFile file(mFolder->path() + QLatin1Char('/') + ShellFile);
    if (!file.open(QIODevice::ReadOnly))
        return Shell::Away;
    const QByteArray text = file.read(64);
    // Seen between the shell's emptying the file and its writing it.
    if (!text.endsWith('\n'))
        return Shell::Clearing;
    const QList<QByteArray> words = text.trimmed().split(' ');
    if (words.first() != QByteArray::number(number))
        return Shell::Away; // an earlier answer's
    if (words.size() < 2)
        return Shell::Clearing;
    return words.at(1) == "0" ? Shell::Clear : Shell::Cleared;
}
