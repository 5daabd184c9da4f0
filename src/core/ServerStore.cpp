#include "core/ServerStore.h"

#include "core/AppException.h"
#include "core/BMString.h"
#include "core/StorableText.h"
#include "platform/BundleIdentifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ServerStore {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw AppException(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason),
                       AppError::Io);
}

QString numbered(const QString& base, int n, const QString& extension)
{
    return BMString::FormatString(QStringLiteral("%s(%s).%s"),
                                  {base, QString::number(n), extension});
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A store is read whole into memory: far more than any real list needs (ten
// thousand servers take about 2 MB), and a bound on what a stray file can cost.
constexpr qint64 MaxStoreBytes = qint64(64) * 1024 * 1024;

enum class FileKind
{
    Regular,
    Other,      // a folder, a FIFO, a device, a socket, a dangling link
    TooLarge,   // a regular file larger than MaxStoreBytes
    Unreadable, // a regular file this user may not read (or that fails to read)
};

// Reads path into data when it is a regular file (a link to one is followed)
// of at most MaxStoreBytes; anything else is not opened, or not read, so a
// FIFO does not block and a device does not feed without end. A regular file
// that cannot be opened or read is Unreadable, and error tells why.
FileKind readRegular(const QString& path, QByteArray& data, int& error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(native.constData(), &st) != 0)
        return FileKind::Other;
    if (!S_ISREG(st.st_mode))
        return FileKind::Other;
    // Opened without waiting, and checked again: the name may have been given
    // to something else in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return FileKind::Unreadable;
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return FileKind::Unreadable;
    }
    if (!S_ISREG(st.st_mode))
        return FileKind::Other;
    if (st.st_size > MaxStoreBytes)
        return FileKind::TooLarge;
    data.clear();
    data.reserve(static_cast<qsizetype>(st.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return FileKind::Unreadable;
        }
        if (n == 0)
            return FileKind::Regular;
        if (data.size() + n > MaxStoreBytes) // grew while being read
            return FileKind::TooLarge;
        data.append(buffer, static_cast<qsizetype>(n));
    }
}

QString kindReason(FileKind kind, int error)
{
    switch (kind) {
    case FileKind::TooLarge:
        return QStringLiteral("the file is larger than %1 MiB").arg(MaxStoreBytes >> 20);
    case FileKind::Unreadable:
        return systemError(error);
    default:
        return QStringLiteral("not a regular file");
    }
}

// The files a save makes for itself beside the files it writes are hidden and
// end in suffixes that nothing else makes: a temporary is "." + the name of
// the file it is to become + "." + six letters or digits + TemporarySuffix.
// A save that was killed leaves its temporaries behind; the next save removes
// them, and nothing else.
const QString TemporarySuffix = QStringLiteral(".quillmere-save");
const QString LockSuffix = QStringLiteral(".quillmere-lock");

QString temporaryTemplate(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX") +
                               TemporarySuffix);
}

// Removes the regular files of folder whose names are those of temporaries
// of a file whose name matches names (a regular expression). A link is never
// followed: a name that is a link is left alone.
void removeStaleTemporaries(const QString& folder, const QString& names)
{
    const QRegularExpression pattern(QStringLiteral("^\\.(?:%1)\\.[A-Za-z0-9]{6}%2$")
                                         .arg(names, QRegularExpression::escape(TemporarySuffix)));
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList({QStringLiteral(".*") + TemporarySuffix},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : entries) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        struct stat st = {};
        if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(native.constData());
    }
}

// The names of the store and its numbered backups, as a regular expression.
QString storeNames()
{
    return QStringLiteral("RegsteredServer(?:\\([0-9]+\\))?\\.xml");
}

// Holds the lock beside the store (an flock on a hidden file of its own), so
// that saves of several running instances take turns; the kernel lets it go
// with a process that dies. The holder removes the file when it is done.
class StoreLock
{
public:
    explicit StoreLock(const QString& folder)
        : mPath(QDir(folder).filePath(QLatin1Char('.') + StoreFileName() + LockSuffix))
    {
        const QByteArray native = QFile::encodeName(mPath);
        for (;;) {
            mFd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (mFd < 0)
                fail(mPath, systemError(errno));
            int result;
            do
                result = ::flock(mFd, LOCK_EX);
            while (result != 0 && errno == EINTR);
            if (result != 0) {
                const int error = errno;
                ::close(mFd);
                fail(mPath, systemError(error));
            }
            // The previous holder may have removed the file while this one
            // waited: then the lock is on a file nobody else sees.
            struct stat held = {};
            struct stat named = {};
            if (::fstat(mFd, &held) == 0 && ::lstat(native.constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return;
            ::close(mFd);
        }
    }
    ~StoreLock()
    {
        ::unlink(QFile::encodeName(mPath).constData());
        ::close(mFd); // lets the lock go
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    QString mPath;
    int mFd = -1;
};

// Writes data to a new temporary file beside path (see temporaryTemplate), on
// disk before it returns, with permissions; returns its name. A write that
// fails leaves no file.
QString writeTemporary(const QString& path, const QByteArray& data,
                       QFileDevice::Permissions permissions)
{
    QTemporaryFile file(temporaryTemplate(path));
    if (!file.open())
        fail(path, file.errorString());
    // A write cut short (a full disk, a size limit) can leave the device
    // reporting success for what it only buffered: flush and sync first.
    if (file.write(data) != data.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        const int error = errno;
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                               : error != 0                         ? systemError(error)
                                            : QStringLiteral("not every byte could be written");
        fail(path, reason);
    }
    file.setPermissions(permissions);
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(path, file.errorString());
    file.setAutoRemove(false);
    return file.fileName();
}

void renameOver(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(to, systemError(errno));
}

// Whether anything stands at path: a link counts, whether it leads anywhere
// or not.
bool present(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The base name and the extension of fileName: the pieces before its first
// dot and after it ("RegsteredServer" and "xml").
std::pair<QString, QString> baseAndExtension(const QString& fileName)
{
    const QStringList parts = fileName.split(QLatin1Char('.'));
    return {parts.at(0), parts.value(1)};
}

// Numbered backups of fileName in dir: base(10).ext is deleted, base(9).ext ..
// base(1).ext each take the next number, and newest (the file itself, or a
// copy of it made beforehand) takes the name base(1).ext. A backup is moved by
// its name and never opened: a link moves (or goes) as a link, wherever it
// leads and whether it leads anywhere or not. fileName contains a dot.
void RenameOldFiles(const QDir& dir, const QString& fileName, const QString& newest)
{
    const auto [base, extension] = baseAndExtension(fileName);
    const QString oldest = dir.filePath(numbered(base, 10, extension));
    if (present(oldest) && ::unlink(QFile::encodeName(oldest).constData()) != 0)
        fail(oldest, QStringLiteral("the oldest backup cannot be deleted"));
    for (int n = 9; n >= 1; --n) {
        const QString from = dir.filePath(numbered(base, n, extension));
        if (!present(from))
            continue;
        const QString to = dir.filePath(numbered(base, n + 1, extension));
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            fail(from, systemError(errno));
    }
    renameOver(newest, dir.filePath(numbered(base, 1, extension)));
}

} // namespace

QString StoreFileName()
{
    return QStringLiteral("RegsteredServer.xml");
}

QString StoreFolder(const QString& applicationDataFolder)
{
    return QDir(applicationDataFolder).filePath(QString::fromLatin1(Bundle::Identifier));
}

QByteArray Serialise(const QList<ServerInfo>& servers)
{
    // XML 1.0 has no way to write some characters, and the writer would drop
    // them (a lone surrogate garbles the rest of the text): refuse the list.
    for (qsizetype i = 0; i < servers.size(); ++i) {
        const ServerInfo& s = servers.at(i);
        const std::pair<const char*, const QString*> fields[] = {
            {"ID", &s.mIdentification},
            {"UserName", &s.mUserName},
            {"ServerAddress", &s.mServerNameOrIP},
            {"DirPath", &s.mDirectoryPath},
            {"IconPath", &s.mIconFilePath}};
        for (const auto& [name, value] : fields) {
            const qsizetype at = StorableText::FirstUnstorable(*value);
            if (at < 0)
                continue;
            const QString code =
                QStringLiteral("%1").arg(value->at(at).unicode(), 4, 16, QLatin1Char('0'));
            fail(StoreFileName(),
                 QStringLiteral("entry %1 (%2), %3: the character U+%4 cannot be stored")
                     .arg(QString::number(i + 1), StorableText::Storable(s.mIdentification),
                          QLatin1String(name), code.toUpper()));
        }
    }

    QByteArray out;
    out.reserve(64 + servers.size() * 160);
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ServerList"));
    for (const ServerInfo& s : servers) {
        xml.writeEmptyElement(QStringLiteral("Server"));
        xml.writeAttribute(QStringLiteral("ID"), s.mIdentification);
        xml.writeAttribute(QStringLiteral("UserName"), s.mUserName);
        xml.writeAttribute(QStringLiteral("ServerAddress"), s.mServerNameOrIP);
        xml.writeAttribute(QStringLiteral("DirPath"), s.mDirectoryPath);
        xml.writeAttribute(QStringLiteral("IconPath"), s.mIconFilePath);
    }
    xml.writeEndDocument();
    if (xml.hasError())
        fail(StoreFileName(), QStringLiteral("the XML writer failed"));
    return out;
}

QList<ServerInfo> Parse(const QByteArray& data, const QString& source)
{
    QList<ServerInfo> servers;
    servers.reserve(data.size() / 80); // about the size of the shortest entry written
    QXmlStreamReader xml(data);
    bool inRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!inRoot) {
            // The root is the first element, whatever comes before it.
            inRoot = true;
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        // A file in another encoding can decode to what no store can hold
        // (half of a surrogate pair): read as U+FFFD, so that the list as
        // read can always be saved again.
        const auto value = [&attributes](QLatin1String name) {
            return StorableText::Storable(attributes.value(name).toString());
        };
        ServerInfo s;
        s.mIdentification = value(QLatin1String("ID"));
        s.mUserName = value(QLatin1String("UserName"));
        s.mServerNameOrIP = value(QLatin1String("ServerAddress"));
        s.mDirectoryPath = value(QLatin1String("DirPath"));
        s.mIconFilePath = value(QLatin1String("IconPath"));
        servers.append(std::move(s)); // the record read is the list's own copy
        xml.skipCurrentElement();
    }
    if (xml.hasError()) {
        fail(source, QStringLiteral("line %1, column %2: %3")
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())
                         .arg(xml.errorString()));
    }
    return servers;
}

std::optional<QList<ServerInfo>> Load(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    const QString path = QDir(folder).filePath(StoreFileName());
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QByteArray data;
    int error = 0;
    const FileKind kind = readRegular(path, data, error);
    if (kind != FileKind::Regular)
        fail(path, kindReason(kind, error));
    return Parse(data, path);
}

void MakeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        fail(folder, QStringLiteral("the folder cannot be made"));
}

void Save(const QString& folder, const QList<ServerInfo>& servers)
{
    // Everything that can fail for want of room, or for a list that cannot be
    // written, comes before the first file changes its name: such a save
    // changes nothing on disk. The text first, then the new store and the
    // copy of the current one as temporary files; only then do the backups
    // move up and the temporaries take their names.
    const QByteArray data = Serialise(servers);
    MakeFolder(folder);
    const StoreLock lock(folder);
    removeStaleTemporaries(folder, storeNames());

    const QDir dir(folder);
    const QString path = dir.filePath(StoreFileName());
    const QFileInfo info(path);
    const bool exists = present(path);
    const auto [base, extension] = baseAndExtension(StoreFileName());
    const QString backup = dir.filePath(numbered(base, 1, extension));
    // A current store that is no regular file, is too large to read or may
    // not be read is kept as it is: it moves to backup (1) itself.
    QByteArray current;
    int error = 0;
    const FileKind kind = exists ? readRegular(path, current, error) : FileKind::Other;
    if (exists && kind != FileKind::Regular && info.isDir()) // could never leave the backups
        fail(path, kindReason(kind, error));
    // Through a link, or a chain of links, to a regular file the new text
    // replaces the file at the chain's end, and every link stays; anything
    // else at the store's name is replaced itself.
    const bool linked = kind == FileKind::Regular && info.isSymLink();
    QString target = path;
    if (linked) {
        target = info.canonicalFilePath();
        if (target.isEmpty())
            fail(path, QStringLiteral("the link's target cannot be found"));
        // What a killed save left beside that file.
        const QFileInfo last(target);
        removeStaleTemporaries(last.path(), QRegularExpression::escape(last.fileName()));
    }
    // An emptied list leaves no store file, so that the next start finds none;
    // but a store that is a link stays where the user put it, and the file it
    // leads to is given the empty list.
    const bool writeNew = !servers.isEmpty() || linked;
    // The new store keeps the permissions of the one it replaces, unless this
    // user could not read that one.
    const QFileDevice::Permissions permissions =
        kind == FileKind::Regular && info.isFile()
            ? info.permissions()
            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther;

    QStringList temporaries;
    auto removeTemporaries = qScopeGuard([&temporaries] {
        for (const QString& name : std::as_const(temporaries))
            QFile::remove(name);
    });
    QString newStore;
    if (writeNew) {
        newStore = writeTemporary(target, data, permissions);
        temporaries << newStore;
    }
    QString copy; // of the current store, to become backup (1)
    if (exists) {
        if (kind == FileKind::Regular) {
            copy = writeTemporary(backup, current, permissions);
            temporaries << copy;
        }
        RenameOldFiles(dir, StoreFileName(), copy.isEmpty() ? path : copy);
        temporaries.removeAll(copy);
    }
    if (writeNew) {
        renameOver(newStore, target);
        temporaries.removeAll(newStore);
    } else if (!copy.isEmpty()) {
        // Every entry was removed: the next start finds no store, and the
        // previous contents live on as backup (1).
        QFile file(path);
        if (!file.remove())
            fail(path, file.errorString());
    }
}

} // namespace ServerStore
