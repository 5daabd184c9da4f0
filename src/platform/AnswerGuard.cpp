#include "platform/AnswerGuard.h"

#include "platform/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString AnswerFile = QStringLiteral("answer");
const QString WritingFile = QStringLiteral("writing");
const QString ShellFile = QStringLiteral("shell");

// The shell's side, in two steps.
//
// In the interactive shell, before each prompt: the answer file is opened
// as a redirection of a call to a function of the guard's own. No answer,
// no file: the redirection fails, nothing runs and nothing is started. An
// answer: the function runs a fresh bash that does the work. Nothing there
// depends on what the user has set in the shell: no builtin is called (a
// disabled or replaced one can't stop it), no variable is read (a read-only
// one or `set -u` can't), no word looks like an assignment (`set -k`), the
// program's path is quoted (no alias, function or PATH finds another one),
// and the `||` keeps a failure from ending the shell under errexit. The
// braces send its trace and errors nowhere. "$?" of the user's last command
// is kept by bash around PROMPT_COMMAND.
const char* const Hook = "{ __quillmere_answer_guard() { __quillmere_answer_guard=$(%1 -i %2 "
                         "--norc --noprofile -c %3 quillmere-answer-guard %4); }; "
                         "__quillmere_answer_guard 3<%5 || __quillmere_answer_guard=; } "
                         "2>/dev/null";

// The fresh bash, with an empty environment (no exported function, option
// or start-up file of the user's): the report begins, and once it shows
// the answer is looked for again (an answer settled before that point is
// not the shell's to read away; see End); then the terminal is read
// (without echo, a few milliseconds at a time) while the application is
// still writing and once more after that; `read -t 0` first makes bytes
// just written reach the terminal's input. A report that can't be written
// does not stop the reading: what an answer left never reaches the shell.
const char* const Clearer = R"(d=$1
IFS= read -r id < "$d/answer" || exit 0
printf '%s\n' "$id" > "$d/shell"
[ -e "$d/answer" ] || { printf '%s 0\n' "$id" > "$d/shell"; exit 0; }
n=0 turns=0
while [ -e "$d/writing" ] && [ "$turns" -lt 400 ]; do
turns=$((turns + 1))
junk=''
IFS= read -r -s -N 65536 -t 0.005 junk
n=$((n + ${#junk}))
done
read -t 0
junk=''
IFS= read -r -s -N 65536 -t 0.01 junk
n=$((n + ${#junk}))
printf '%s %s\n' "$id" "$n" > "$d/shell"
exit 0)";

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

QString AnswerGuard::PromptCommand(const QString& bash) const
{
    const QString env = QStandardPaths::findExecutable(QStringLiteral("env"));
    if (!Usable() || env.isEmpty() || bash.isEmpty())
        return {};
    // The shell runs it from wherever it has changed folder to.
    const QString program = QFileInfo(bash).absoluteFilePath();
    const QString folder = mFolder->path();
    return QString::fromLatin1(Hook).arg(ShellQuote::quote(env), ShellQuote::quote(program),
                                         ShellQuote::quote(QString::fromLatin1(Clearer)),
                                         ShellQuote::quote(folder),
                                         ShellQuote::quote(folder + QLatin1Char('/') + AnswerFile));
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
