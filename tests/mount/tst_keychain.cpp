/*
 * Checks how KeyChainHandleCLass builds its name list from the fake platform's keychain entries,
 * and how KeyringFolderKeychains lists the collections in a folder. Each name is read into a
 * buffer whose first byte holds its length.
 */
#include "FakePlatform.h"
#include "mount/KeyChainHandleCLass.h"
#include "platform/DesktopServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestKeychain : public QObject
{
    Q_OBJECT
private slots:
    void noKeychainsNothingLogged();
    void unreadableNameLogsAndIsSkipped();
    void longestNameFits();
    void keyringFolderListsCollections();
};

void TestKeychain::noKeychainsNothingLogged()
{
    FakePlatform fake;
    // Any warning fails the test, so an empty keychain list must produce no warnings.
    QTest::failOnWarning(QRegularExpression(".*"));
    KeyChainHandleCLass handle;
    QVERIFY(handle.mKeyCHainNameLIst.isEmpty());
}

void TestKeychain::unreadableNameLogsAndIsSkipped()
{
    FakePlatform fake;
    // The middle entry carries an error code. Its debug message is expected, and its name is left
    // out, while the other names keep their order.
    fake.keychains.entries = {{"login", 0}, {"", -25294}, {"System", 0}};
    QTest::ignoreMessage(QtDebugMsg, "KCGetKeychainName returned -25294");
    KeyChainHandleCLass handle;
    QCOMPARE(handle.mKeyCHainNameLIst, (QStringList{"login", "System"}));
}

void TestKeychain::longestNameFits()
{
    FakePlatform fake;
    // 255 is the largest length the leading length byte can hold.
    fake.keychains.entries = {{QByteArray(255, 'k'), 0}};
    KeyChainHandleCLass handle;
    QCOMPARE(handle.mKeyCHainNameLIst, QStringList{QString(255, 'k')});
}

void TestKeychain::keyringFolderListsCollections()
{
    QTemporaryDir dir;
    // Only the two .keyring files count. The .keystore file is not listed.
    for (const char* n : {"login.keyring", "Default_keyring.keyring", "user.keystore"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    KeyringFolderKeychains keyrings(dir.path());
    QCOMPARE(keyrings.count(), 2);
    std::uint8_t buf[256] = {};
    // getName returns 0 on success and drops the ".keyring" extension.
    QCOMPARE(keyrings.getName(0, buf), 0);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(buf + 1), buf[0]), QByteArray("Default_keyring"));
    QCOMPARE(keyrings.getName(1, buf), 0);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(buf + 1), buf[0]), QByteArray("login"));
}

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
