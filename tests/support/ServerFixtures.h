#pragma once
// Registered-server records for tests, the fields in the store's attribute order.

#include "core/ServerInfo.h"

#include <QList>
#include <QStringList>

inline ServerInfo MakeServer(const QString& id, const QString& user, const QString& address,
                             const QString& dir, const QString& icon = QString())
{
    ServerInfo s;
    s.mIdentification = id;
    s.mUserName = user;
    s.mServerNameOrIP = address;
    s.mDirectoryPath = dir;
    s.mIconFilePath = icon;
    return s;
}

// The identifiers of servers, in order.
inline QStringList Ids(const QList<ServerInfo>& servers)
{
    QStringList ids;
    for (const ServerInfo& s : servers)
        ids << s.mIdentification;
    return ids;
}
