#pragma once
// Runs generated command lines through real shells, for tests. The sshfs
// command path in a line is replaced by a helper that records the arguments it
// receives, so a test can compare them with the values typed into the fields
// and look for files that a value should never have been able to create.

#include "PtyShell.h"
#include "core/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace ShellLabRules {

// How sshfs options escape their commas and backslashes.
inline QString EscapeOption(const QString& v)
{
    QString out = v;
    out.replace("\\", "\\\\");
    out.replace(",", "\\,");
    return out;
}

// The options one "-o" argument holds, split and unescaped the way FUSE does.
inline QStringList FuseOptions(const QString& argument)
{
    QStringList options{QString()};
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c == '\\' && i + 1 < argument.size())
            options.last() += argument.at(++i);
        else if (c == ',')
            options << QString();
        else
            options.last() += c;
    }
    return options;
}

inline QString TrimBlanks(QString v)
{
    while (v.startsWith(' '))
        v.remove(0, 1);
    while (v.endsWith(' '))
        v.chop(1);
    return v;
}

// The arguments sshfs must receive for input: the values as typed.
inline QStringList ExpectedArgs(const CommandLine::Input& in)
{
    QStringList a;
    a << in.userName.trimmed() + "@" + in.server.trimmed() + ":" + in.remotePath.trimmed();
    a << in.mountRoot + in.mountPoint.trimmed();
    const bool macFuse = in.dialect == CommandLine::Dialect::MacOS;
    if (macFuse && !in.volumeName.trimmed().isEmpty())
        a << "-o"
          << "volname=" + EscapeOption(in.volumeName.trimmed());
    if (in.configFile.ticked)
        a << "-F" << in.configFile.value;
    if (macFuse && in.iconFile.ticked)
        a << "-o"
          << "modules=volicon,iconpath=" + EscapeOption(in.iconFile.value);
    if (in.port.ticked)
        a << "-p" << TrimBlanks(in.port.value);
    if (in.defaultPermission.ticked)
        a << "-o"
          << "default_permissions";
    if (in.otherUserAccess.ticked)
        a << "-o"
          << "allow_other";
    if (in.reconnect.ticked)
        a << "-o"
          << "reconnect";
    if (in.symLink.ticked)
        a << "-o"
          << "follow_symlinks";
    if (in.compress.ticked)
        a << "-C";
    return a;
}

} // namespace ShellLabRules

class ShellLab
{
public:
    struct Run
    {
        bool finished = false;
        QStringList args;
        QString diagnostics;
    };

    // False when the lab can't be set up (no such shells, no helper).
    bool init(QString& why)
    {
        if (!mDir.isValid())
            return why = "no temporary folder", false;
        for (const char* shell : {"bash", "dash", "zsh"})
            if (QStandardPaths::findExecutable(shell).isEmpty())
                return why = QString("no %1").arg(shell), false;
        QDir(mDir.path()).mkdir("bin");
        QDir(mDir.path()).mkdir("Volumes");
        mHelper = mDir.path() + "/bin/printargs";
        if (!QFile::link(QStringLiteral(QM_TEST_HELPER_DIR "/helper_printargs"), mHelper))
            return why = "no helper", false;
        // The helper's path is spliced into lines as it is.
        if (CommandLine::ShellWord(mHelper) != mHelper)
            return why = "helper path needs quoting: " + mHelper, false;
        mOut = mDir.path() + "/args.bin";
        mEnv = QStringList{"HOME=" + mDir.path(),
                           "ZDOTDIR=" + mDir.path(),
                           "PATH=/usr/bin:/bin",
                           "TERM=dumb",
                           "PS1=$ ",
                           "LANG=C.UTF-8",
                           "QM_PRINTARGS_OUT=" + mOut};
        return true;
    }

    QString folder() const { return mDir.path(); }
    // A mount root inside the lab (with its trailing "/"), for lines that
    // make their mount point: they make it here, not in the system's folder.
    QString volumesRoot() const { return mDir.path() + "/Volumes/"; }
    // Whether a line made exactly the folder path; the lab's mount root is
    // emptied afterwards, so that the next run must make it again.
    bool takeMadeFolder(const QString& path)
    {
        const bool made = QFileInfo(path).isDir();
        QDir(volumesRoot()).removeRecursively();
        QDir(mDir.path()).mkdir("Volumes");
        return made;
    }
    QString helper() const { return mHelper; }

    // line with its sshfs command path replaced by the helper's.
    QString runnable(const QString& line) const
    {
        QString out = line;
        const QString command = CommandLine::SshfsCommand.trimmed();
        const qsizetype at = out.indexOf(command);
        if (at >= 0)
            out.replace(at, command.size(), mHelper);
        return out;
    }

    // Runs script with shell (bash, dash or zsh) in the lab folder.
    Run runScript(const QString& shell, const QString& script)
    {
        const QString path = mDir.path() + "/driver.sh";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(script.toUtf8());
        f.close();
        return runProgram(QStandardPaths::findExecutable(shell), {path});
    }

    // Runs an executable file directly.
    Run runFile(const QString& path) { return runProgram(path, {}); }

    // Types each text into an interactive shell (bash or zsh) on a
    // pseudo-terminal, waiting after each until the shell has run it.
    Run runInteractive(const QString& shell, const QList<QByteArray>& typed)
    {
        QFile::remove(mOut);
        PtyShell pty;
        const QStringList args =
            shell == "zsh" ? QStringList{"-f", "-i"} : QStringList{"--norc", "--noprofile", "-i"};
        Run run;
        if (!pty.start(QStandardPaths::findExecutable(shell), args, mDir.path(), mEnv))
            return run;
        run.finished = true;
        for (const QByteArray& text : typed) {
            if (!pty.run(text)) {
                run.finished = false;
                break;
            }
        }
        run.diagnostics = QString::fromUtf8(pty.output());
        pty.stop();
        run.args = takeArgs();
        return run;
    }

    // Files whose name holds CANARY in the lab folder; they are removed, so
    // that the next run starts clean.
    QStringList takeCanaries()
    {
        const QStringList found = QDir(mDir.path()).entryList({"*CANARY*"}, QDir::AllEntries);
        for (const QString& name : found)
            QFile::remove(mDir.path() + "/" + name);
        return found;
    }

private:
    Run runProgram(const QString& program, const QStringList& arguments)
    {
        QFile::remove(mOut);
        QProcess p;
        QProcessEnvironment env;
        for (const QString& e : mEnv)
            env.insert(e.section('=', 0, 0), e.section('=', 1));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(mDir.path());
        p.start(program, arguments);
        Run run;
        run.finished = p.waitForFinished(20000);
        if (!run.finished) {
            p.kill();
            p.waitForFinished(5000);
        }
        run.diagnostics = QString::fromUtf8(p.readAllStandardError());
        run.args = takeArgs();
        return run;
    }

    QStringList takeArgs()
    {
        QFile f(mOut);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<helper not run>")};
        const QByteArray bytes = f.readAll();
        f.close();
        f.remove();
        QStringList args;
        for (const QByteArray& a : bytes.split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast(); // after the last terminator
        return args;
    }

    QTemporaryDir mDir;
    QString mHelper;
    QString mOut;
    QStringList mEnv;
};
