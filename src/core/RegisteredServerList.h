#pragma once
// The working list of registered servers, in one place: the application
// object holds it and loads it at start-up, the main window shows it (row i
// of its list box is entry i) and changes it only through Add and Remove, and
// every save of the list is its own, against the registered-server store in
// the application-data folder.
//
// A change is saved at once, so that it outlives a run that ends without
// closing the main window. A save writes only a list that changed in this
// run and that the store does not hold as it stands (one that an earlier save
// of this run wrote is not written again, and the backups do not move up for
// it). A save that fails tells the user, and the next save tries again.

#include "core/ServerInfo.h"

#include <QList>

#include <optional>

class RegisteredServerList
{
public:
    // The servers, in list order.
    const QList<ServerInfo>& Servers() const { return mServers; }

    // The list has changed since it was loaded. Add and Remove set it; only
    // loading clears it, a save leaves it as it is.
    bool mIsDirty = false;

    // Reads the registered-server store. A missing store leaves the list as
    // it is; one that cannot be read leaves it empty, and the user is told
    // (the file stays untouched, and the next save keeps it as a backup).
    void Load();
    // The list as loaded: servers replace the entries, and the list is not
    // marked as changed.
    void Adopt(QList<ServerInfo> servers);

    // Appends a copy of server and saves the list.
    void Add(const ServerInfo& server);
    // Takes out the entry at index, the ones after it moving up by one, and
    // saves the list. False, and nothing changes, when there is no such entry.
    bool Remove(qsizetype index);
    // The list has changed: marks it and saves it.
    void Changed();

    // Writes the list to the store when it has changed and the store does not
    // hold it as it stands; a failure is shown to the user.
    void Save();

private:
    QList<ServerInfo> mServers;
    // The list as the last successful save of this run wrote it.
    std::optional<QList<ServerInfo>> mSaved;
};
