#pragma once
// Collects the names of the user's keychains once at start.

#include <QStringList>

class KeyChainHandleCLass
{
public:
    KeyChainHandleCLass();

    // Rebuilds mKeyCHainNameLIst from the keychains present now.
    void CreateKeyChainList();

    QStringList mKeyCHainNameLIst;
};
