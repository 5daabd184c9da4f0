#pragma once
// Registered-server records for tests, the fields in the store's attribute order.

#include "core/ServerInfo.h"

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
