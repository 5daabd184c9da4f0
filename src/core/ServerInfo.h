#pragma once
// One registered server: what the user keeps in the main window's server list
// and what the registered-server store writes, one "Server" element each.

#include <QString>
#include <QtGlobal>

class ServerInfo
{
public:
    QString mIdentification; // "ID"
    QString mUserName;       // "UserName"
    QString mDirectoryPath;  // "DirPath": the remote directory to mount
    QString mServerNameOrIP; // "ServerAddress"
    QString mIconFilePath;   // "IconPath": the volume icon file; may be empty

    // A new record with copies of the five fields.
    ServerInfo Clone() const { return *this; }

    bool operator==(const ServerInfo& other) const = default;
};
Q_DECLARE_TYPEINFO(ServerInfo, Q_RELOCATABLE_TYPE);
