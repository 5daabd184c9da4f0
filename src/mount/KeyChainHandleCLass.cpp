/*
 * Fills mKeyCHainNameLIst, at construction and on each later call, with the name of each keychain
 * the platform service reports; a name whose lookup fails is logged with its status and left out.
 */
#include "mount/KeyChainHandleCLass.h"

#include "platform/Platform.h"

#include <QDebug>

KeyChainHandleCLass::KeyChainHandleCLass()
{
    CreateKeyChainList();
}

void KeyChainHandleCLass::CreateKeyChainList()
{
    mKeyCHainNameLIst.clear();
    const KeychainService& keychains = *Platform::get().keychains;

    // One buffer serves every keychain and is not cleared between them.
    std::uint8_t buffer[256] = {};
    for (int i = 0; i < keychains.count(); ++i) {
        const int status = keychains.getName(i, buffer);
        if (status != 0) {
            qDebug().noquote() << QStringLiteral("KCGetKeychainName returned ") +
                                      QString::number(status);
            continue;
        }
        // The first byte holds the name's length, and the UTF-8 name follows it.
        const int length = buffer[0];
        mKeyCHainNameLIst << QString::fromUtf8(reinterpret_cast<const char*>(buffer + 1), length);
    }
}
