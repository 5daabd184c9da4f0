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
// outstanding (one test for a file). Otherwise: the report begins, and once
// it shows the answer is looked for again (an answer settled before that
// point is not the shell's to read away; see End); then the terminal is read
// (without echo, whole characters, a few milliseconds at a time) while the
// application is still writing and once more after that; `read -t 0` first
// makes bytes just written reach the terminal's input. Whatever the user has
// set in the shell, it runs the same: its options are its own while it runs
// (`local -`: no errexit, nounset, noclobber or xtrace), every command goes
// through `builtin` with a quoted first word (no alias, no function of the
// same name), and its trace and errors go nowhere. "$?" of the user's last
// command is kept by bash around PROMPT_COMMAND.
const char* const Hook = R"({ __quillmere_answer_guard() {
\builtin local -
\builtin set +euxCvn
\builtin local d=%1 id='' junk='' n=0 turns=0
\builtin test -e "$d/answer" || \builtin return 0
IFS= \builtin read -r id < "$d/answer" || \builtin return 0
\builtin printf '%s\n' "$id" >| "$d/shell"
if ! \builtin test -e "$d/answer"; then
\builtin printf '%s 0\n' "$id" >| "$d/shell"
\builtin return 0
fi
while \builtin test -e "$d/writing" && \builtin test "$turns" -lt 400; do
turns=$(( turns + 1 ))
junk=''
IFS= \builtin read -r -s -N 65536 -t 0.005 junk
n=$(( n + ${#junk} ))
done
\builtin read -t 0
junk=''
IFS= \builtin read -r -s -N 65536 -t 0.01 junk
n=$(( n + ${#junk} ))
\builtin printf '%s %s\n' "$id" "$n" >| "$d/shell"
\builtin return 0
}; __quillmere_answer_guard; } 2>/dev/null)";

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
    // The answer first: a shell that begins its report after this finds
    // it gone and reads nothing (see ShellDone). The report stays, for
    // ShellDone; the next Begin drops it.
    const QString folder = mFolder->path();
    QFile::remove(folder + QLatin1Char('/') + AnswerFile);
    QFile::remove(folder + QLatin1Char('/') + WritingFile);
}

bool AnswerGuard::ShellDone(quint64 number) const
{
    return Report(number) != Shell::Clearing;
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
