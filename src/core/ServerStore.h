#pragma once
// The registered-server store: one XML file in the application's own folder of
// the user's application-data folder, with up to ten numbered backups of the
// versions it replaced. The routines here take the store folder, so they work
// on any folder; the application object supplies the real one.
//
// Failures (a folder that cannot be made, a file that cannot be read, written
// or renamed, a store that is not well-formed) throw AppException with
// AppError::Io; the message names the file and the reason.

#include "core/LocalizedText.h"
#include "core/ServerInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ServerStore {

// "RegsteredServer.xml"
QString StoreFileName();

// The store folder: the child of the application-data folder named by the
// bundle identifier.
QString StoreFolder(const QString& applicationDataFolder);

// The store as XML text: root "ServerList", one "Server" element per entry in
// list order, attributes "ID", "UserName", "ServerAddress", "DirPath",
// "IconPath" in this order. Throws, naming the entry and the field, when a
// value holds a character XML 1.0 cannot hold (see StorableText.h), and when
// the XML writer fails.
QByteArray Serialise(const QList<ServerInfo>& servers);

// The entries of store text: every element child of the document's first
// element, whatever the names; a missing attribute leaves its field empty,
// and a character XML 1.0 cannot hold (which a file in another encoding can
// decode to) is read as U+FFFD, so that what is read can be written again.
// Throws when the text is not well-formed XML; source names it in the message.
QList<ServerInfo> Parse(const QByteArray& data, const QString& source = QString());

// The entries of the store file in folder, or nothing when the folder or the
// file does not exist. Only a regular file (or a link to one) of at most
// 64 MiB is read: anything else at the store's name (a folder, a FIFO, a
// device) throws without being opened or read on.
std::optional<QList<ServerInfo>> Load(const QString& folder);

// Makes folder (and its parents) when missing.
void MakeFolder(const QString& folder);

// The whole save: the store text is made first, then MakeFolder; under the
// lock beside the store (".RegsteredServer.xml.quillmere-lock", so that saves
// of several running instances take turns) the temporaries a killed save left
// behind are removed, the new store and a copy of the current one are written
// as temporary files, and only then do the backups move up and the
// temporaries take their names. A save that fails before that (a list that
// cannot be written, a full disk) changes nothing on disk.
// Backups move up by one: "RegsteredServer(10).xml" is deleted, (9) .. (1)
// each take the next number, and the copy of the current store becomes (1).
// A backup is moved by its name and never opened or written through: a link
// at a backup's name moves (or is deleted) as a link, also one that leads
// nowhere. Temporaries are hidden, named after the file they are to become,
// with a suffix of their own (".RegsteredServer.xml.AbC123.quillmere-save");
// the clearing up removes nothing else. A store that is a link, or a chain of
// links, to a regular file is written through to the file at the chain's end
// and every link stays, also when the list is empty: that file then holds a
// list with no entry. A current store that is no regular file (a link that
// leads nowhere too), or that this user may not read, moves to backup (1) as
// it is. An empty list leaves no store file unless the store is such a link.
void Save(const QString& folder, const QList<ServerInfo>& servers);

} // namespace ServerStore

// Messages about the store; "%s" is the file and the reason.
namespace StoreStrings {
QM_TEXT(StoreStrings, LoadFailed,
        "The list of registered servers could not be read.\n%s\nThe list starts empty. The file "
        "is left as it is and is kept as a backup when the list is next saved.")
QM_TEXT(StoreStrings, SaveFailed,
        "The list of registered servers could not be saved.\n%s\nThe previously saved list is "
        "kept.")
} // namespace StoreStrings
