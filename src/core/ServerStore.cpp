#include "core/ServerStore.h"

#include "core/AppException.h"
#include "core/BMString.h"
#include "core/StorableText.h"
#include "platform/BundleIdentifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ServerStore {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw AppException(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason),
                       AppError::Io);
}

// Writes data to path in one step: the old file, if any, stays whole until the
// new one is complete.
void writeWhole(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    // A write cut short (a full disk, a size limit) can leave the device
    // reporting success for what it only buffered: flush and compare sizes
    // before the new file may replace the old one.
    if (file.write(data) != data.size() || !file.flush() || file.size() != data.size()) {
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("not every byte could be written");
        file.cancelWriting();
        fail(path, reason);
    }
    if (!file.commit())
        fail(path, file.errorString());
}

QString numbered(const QString& base, int n, const QString& extension)
{
    return BMString::FormatString(QStringLiteral("%s(%s).%s"),
                                  {base, QString::number(n), extension});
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
        ServerInfo s;
        s.mIdentification = attributes.value(QLatin1String("ID")).toString();
        s.mUserName = attributes.value(QLatin1String("UserName")).toString();
        s.mServerNameOrIP = attributes.value(QLatin1String("ServerAddress")).toString();
        s.mDirectoryPath = attributes.value(QLatin1String("DirPath")).toString();
        s.mIconFilePath = attributes.value(QLatin1String("IconPath")).toString();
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(path, file.errorString());
    return Parse(data, path);
}

void RenameOldFiles(const QString& folder, const QString& fileName)
{
    const QStringList parts = fileName.split(QLatin1Char('.'));
    if (parts.size() < 2)
        fail(QDir(folder).filePath(fileName), QStringLiteral("the file name has no extension"));
    const QString base = parts.at(0);
    const QString extension = parts.at(1);
    const QDir dir(folder);

    const QString oldest = dir.filePath(numbered(base, 10, extension));
    if (QFileInfo::exists(oldest) && !QFile::remove(oldest))
        fail(oldest, QStringLiteral("the oldest backup cannot be deleted"));

    const QString current = dir.filePath(fileName);
    if (!QFileInfo::exists(current))
        return;

    for (int n = 9; n >= 1; --n) {
        const QString from = dir.filePath(numbered(base, n, extension));
        if (!QFileInfo::exists(from))
            continue;
        const QString to = dir.filePath(numbered(base, n + 1, extension));
        QFile file(from);
        if (!file.rename(to))
            fail(from, file.errorString());
    }

    // Copied, not moved: the current file stays until its successor is complete.
    QFile source(current);
    if (!source.open(QIODevice::ReadOnly))
        fail(current, source.errorString());
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError)
        fail(current, source.errorString());
    writeWhole(dir.filePath(BMString::FormatString(QStringLiteral("%s(1).%s"), {base, extension})),
               data);
}

namespace {
// Replaces the store file with data in one step, or removes it when there is
// no data: the next start then finds none, and the previous contents live on
// as backup (1).
void WriteData(const QString& folder, const std::optional<QByteArray>& data)
{
    const QString path = QDir(folder).filePath(StoreFileName());
    if (data) {
        writeWhole(path, *data);
        return;
    }
    QFile file(path);
    if (file.exists() && !file.remove())
        fail(path, file.errorString());
}

std::optional<QByteArray> StoreData(const QList<ServerInfo>& servers)
{
    if (servers.isEmpty())
        return std::nullopt;
    return Serialise(servers);
}
} // namespace

void Write(const QString& folder, const QList<ServerInfo>& servers)
{
    WriteData(folder, StoreData(servers));
}

void MakeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        fail(folder, QStringLiteral("the folder cannot be made"));
}

void Save(const QString& folder, const QList<ServerInfo>& servers)
{
    // The text first: a list that cannot be written changes no file.
    const std::optional<QByteArray> data = StoreData(servers);
    MakeFolder(folder);
    if (QFileInfo::exists(QDir(folder).filePath(StoreFileName())))
        RenameOldFiles(folder, StoreFileName());
    WriteData(folder, data);
}

} // namespace ServerStore
