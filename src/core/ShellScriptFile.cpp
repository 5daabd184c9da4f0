/*
 * Writes generated command lines to files. WriteNewScript truncates or creates the file, writes a
 * zsh script and adds execute bits. AppendLine first reads the file's last byte, then opens the
 * file for appending and adds one line. Every failure goes through Report, which shows the
 * formatted CantWriteFile message and returns false, so each public function returns that result
 * directly.
 */
#include "core/ShellScriptFile.h"

#include "core/BMString.h"
#include "platform/Platform.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace ShellScriptFile {

namespace {

bool Report(const QString& path, const QString& reason)
{
    Platform::get().messageBox->showMessage(
        BMString::FormatString(ScriptFileStrings::CantWriteFile(), {path, reason}));
    return false;
}

bool WriteAll(QFile& file, const QByteArray& bytes)
{
    // A short write counts as a failure, and flush pushes Qt's buffer out so that a write error
    // shows up here rather than only at close.
    return file.write(bytes) == bytes.size() && file.flush();
}

// Whether the file has text after its last line end; false when unreadable.
bool EndsInsideALine(const QString& path, bool& inside, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    inside = false;
    // A sequential device has no size to seek in, so it is treated as empty and gets no leading
    // line feed.
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size > 0) {
        char last = 0;
        if (!file.seek(size - 1) || !file.getChar(&last)) {
            reason = file.errorString();
            return false;
        }
        inside = last != '\n';
    }
    return true;
}

} // namespace

bool WriteNewScript(const QString& path, const QString& line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Report(path, file.errorString());
    const QByteArray bytes = QByteArrayLiteral("#!/bin/zsh\n") + line.toUtf8() + '\n';
    if (!WriteAll(file, bytes))
        return Report(path, file.errorString());
    file.close();
    // close writes out whatever is still buffered, so an error it reports is still a failed write.
    if (file.error() != QFileDevice::NoError)
        return Report(path, file.errorString());

    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    // The existing permission bits are kept and 0111 is added, so a file of mode 0644 becomes
    // 0755.
    if (::stat(native.constData(), &info) != 0 ||
        ::chmod(native.constData(), (info.st_mode & 07777) | 0111) != 0)
        return Report(path, QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

bool AppendLine(const QString& path, const QString& line)
{
    return AppendLine(path, [&line] { return line; });
}

bool AppendLine(const QString& path, const std::function<QString()>& makeLine)
{
    bool inside = false;
    QString reason;
    if (!EndsInsideALine(path, inside, reason))
        return Report(path, reason);

    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::ExistingOnly))
        return Report(path, file.errorString());
    QByteArray bytes;
    // A file ending in "abc" with no line feed gets "\n" + line + "\n", so the new line does not
    // run on from the old last line.
    if (inside)
        bytes += '\n';
    bytes += makeLine().toUtf8();
    bytes += '\n';
    if (!WriteAll(file, bytes))
        return Report(path, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return Report(path, file.errorString());
    return true;
}

} // namespace ShellScriptFile
