// The mount wrapper against stand-in mount libraries: what it hands the
// library, how it reports result codes, and how it finds the library.

#include "FakePlatform.h"
#include "RecordingMountLibrary.h"
#include "core/AppException.h"
#include "mount/sshfswrapper.h"

#include <QFile>
#include <QTest>

namespace {
const QString kRecordingLibrary = RecordingMountLibrary::File;
const QString kLibraryWithoutFunction =
    QStringLiteral(QM_TEST_HELPER_DIR "/mountlib_nofunction/libvoskel3.so");

// Fills the wrapper as the command-line builder does for a volume name and
// the reconnect option.
void fillExample(sshfswrapper& w)
{
    // Clearing first keeps a wrapper that is filled again from carrying options over from an
    // earlier fill.
    w.OptionList().clear();
    w.Command("/usr/local/bin/sshfs ");
    w.UserAndHost("user1@192.0.2.10");
    w.RemotePath("'/Users/user1/Projects' ");
    w.MountPoint("'/Volumes/Projects-now' ");
    // Each piece brings its own outer blanks, and the wrapper adds one more between pieces, so
    // these two become " -o volname='Projects'  -o reconnect " with two blanks in the middle.
    w.OptionList() << " -o volname='Projects' "
                   << "-o reconnect ";
}
} // namespace

class TestSshfsWrapper : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshWrapperDoesNothing();
    void handsOverStoredTexts();
    void optionsJoinedWithSingleBlanks_data();
    void optionsJoinedWithSingleBlanks();
    void passwordReadAfreshAndTrimmed_data();
    void passwordReadAfreshAndTrimmed();
    void resultCodeMessages_data();
    void resultCodeMessages();
    void libraryFromFrameworksFolder();
    void missingLibraryOrFunctionIsUnhandled_data();
    void missingLibraryOrFunctionIsUnhandled();

private:
    // The calls recorded so far, five texts each.
    QList<QStringList> calls() const;
    // The recording library writes to this file because init() names it in
    // QM_RECORDING_MOUNT_FILE, and calls() reads it back.
    QString recordFile() const { return mFake->scratch() + "/calls"; }

    std::unique_ptr<FakePlatform> mFake;
};

void TestSshfsWrapper::init()
{
    mFake = std::make_unique<FakePlatform>();
    // Leaving QM_RECORDING_MOUNT_CODE unset here means only resultCodeMessages chooses the code
    // that the library returns.
    qputenv("QM_RECORDING_MOUNT_FILE", recordFile().toUtf8());
    qunsetenv("QM_RECORDING_MOUNT_CODE");
}

void TestSshfsWrapper::cleanup()
{
    qunsetenv("QM_RECORDING_MOUNT_FILE");
    qunsetenv("QM_RECORDING_MOUNT_CODE");
    // The environment is cleared before the fake platform goes, so no test sees another's record
    // file.
    mFake.reset();
}

QList<QStringList> TestSshfsWrapper::calls() const
{
    return RecordingMountLibrary::Calls(recordFile());
}

void TestSshfsWrapper::freshWrapperDoesNothing()
{
    sshfswrapper w;
    bool asked = false;
    w.setPasswordSource([&asked] {
        asked = true;
        return QStringLiteral("pw");
    });
    // With no values stored, DoMount returns before it asks for the password or looks up the
    // library; a library lookup here would throw, as missingLibraryOrFunctionIsUnhandled shows.
    w.setLibraryFile(mFake->scratch() + "/no-such-library.so");
    w.DoMount(); // does not reach the (missing) library
    QVERIFY(!asked);
    QVERIFY(mFake->messageBox.shown.isEmpty());

    // One missing value is enough to stop.
    w.UserAndHost("u@h");
    // The mount point is still unset, so this mount stops too.
    w.RemotePath("'/p' ");
    w.DoMount();
    QVERIFY(!asked);
}

void TestSshfsWrapper::handsOverStoredTexts()
{
    sshfswrapper w;
    w.setLibraryFile(kRecordingLibrary);
    // The outer blank and tab are trimmed away, giving "pass word", and the inner blank is kept.
    w.setPasswordSource([] { return QStringLiteral(" pass word \t"); });
    fillExample(w);
    w.DoMount();

    QCOMPARE(calls(), (QList<QStringList>{{"user1@192.0.2.10", "'/Users/user1/Projects' ",
                                           "'/Volumes/Projects-now' ", "pass word",
                                           " -o volname='Projects'  -o reconnect "}}));
    QVERIFY(mFake->messageBox.shown.isEmpty());
    // After the call the password is cleared from the wrapper, while the joined options stay
    // stored.
    QCOMPARE(w.mPasswordStr, QString());
    QCOMPARE(w.mExtraOptionsStr, QStringLiteral(" -o volname='Projects'  -o reconnect "));

    // Mounting again without a new build hands over the same values.
    w.DoMount();
    // Because the list still has two pieces, DoMount neither consumes nor appends to OptionList.
    QCOMPARE(calls().size(), 2);
    QCOMPARE(calls().at(1), calls().at(0));
    QCOMPARE(w.OptionList().size(), 2);
}

void TestSshfsWrapper::optionsJoinedWithSingleBlanks_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("joined");

    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("volume name and reconnect")
        << QStringList{" -o volname='Projects' ", "-o reconnect "}
        << " -o volname='Projects'  -o reconnect ";
    QTest::newRow("configuration file, port, reconnect, compression")
        << QStringList{"-F '/Users/user1/.ssh/config' ", "-p 22 ", "-o reconnect ", "-C "}
        << "-F '/Users/user1/.ssh/config'  -p 22  -o reconnect  -C ";
}

void TestSshfsWrapper::optionsJoinedWithSingleBlanks()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, joined);
    sshfswrapper w;
    w.setLibraryFile(kRecordingLibrary);
    fillExample(w);
    // The whole list is replaced, so the "none" row checks that an empty list joins to "".
    w.OptionList() = pieces;
    w.DoMount();
    // Index 4 of a call is the options text; value() yields empty for a missing call, so a mount
    // that never ran fails the compare instead of crashing.
    QCOMPARE(calls().value(0).value(4), joined);
}

void TestSshfsWrapper::passwordReadAfreshAndTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");

    QTest::newRow("as typed") << "s3cret"
                              << "s3cret";
    QTest::newRow("outer blanks removed, inner kept") << "  a b  c\t\n"
                                                      << "a b  c";
    QTest::newRow("only blanks: empty") << "   \t"
                                        << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSshfsWrapper::passwordReadAfreshAndTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QString field = QStringLiteral("first");
    sshfswrapper w;
    w.setLibraryFile(kRecordingLibrary);
    // The lambda captures field by reference, so each DoMount sees the value that field holds at
    // that moment; the second call proves the password is read anew and not cached.
    w.setPasswordSource([&field] { return field; });
    fillExample(w);
    w.DoMount();
    field = typed;
    w.DoMount();
    // Index 3 of a call is the password.
    QCOMPARE(calls().value(0).value(3), QStringLiteral("first"));
    QCOMPARE(calls().value(1).value(3), sent);
    QCOMPARE(w.mPasswordStr, QString());
}

void TestSshfsWrapper::resultCodeMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // "" = nothing shown

    QTest::newRow("0") << 0 << "";
    QTest::newRow("-1") << -1 << "Error : Not Found Local Mount Point. Error Code = -1";
    QTest::newRow("-2") << -2 << "Error: Failed to invoke the sshfs process. Error Code = -2";
    QTest::newRow("1") << 1
                       << "Authentication failed: Please check your password or username. Error "
                          "code = 1";
    QTest::newRow("127") << 127
                         << "The sshfs command was not found. Please check whether sshfs (such as "
                            "macFUSE) is installed on your operating system. Error Code = 127";
    QTest::newRow("255") << 255
                         << "Connection Failed: Unable to reach the server. Error Code = 255";
    QTest::newRow("5") << 5
                       << "Already mounted: a volume is already mounted at this mount point. "
                          "Error Code = 5";
    QTest::newRow("2") << 2 << "Mount failed. Error Code = 2";
    QTest::newRow("124") << 124 << "Mount failed. Error Code = 124";
    // Codes outside the known set, whether negative or large, get the general "Mount failed" text
    // with the code appended.
    QTest::newRow("-12345") << -12345 << "Mount failed. Error Code = -12345";
    QTest::newRow("1000000") << 1000000 << "Mount failed. Error Code = 1000000";
}

void TestSshfsWrapper::resultCodeMessages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    // The variable is set before DoMount, and the recording library returns this number as its
    // result.
    qputenv("QM_RECORDING_MOUNT_CODE", QByteArray::number(code));
    sshfswrapper w;
    w.setLibraryFile(kRecordingLibrary);
    fillExample(w);
    w.DoMount();
    // Each mount shows one box at most, and code 0 shows none.
    QCOMPARE(mFake->messageBox.shown, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestSshfsWrapper::libraryFromFrameworksFolder()
{
    sshfswrapper w;
    // With no setLibraryFile call, the default is libvoskel3.so under the build's bin folder.
    QCOMPARE(w.libraryFile(), QStringLiteral(QM_BINARY_DIR "/bin/libvoskel3.so"));

    // The folder is asked at every mount.
    mFake->folders.frameworks = QStringLiteral(QM_TEST_HELPER_DIR "/mountlib_recording");
    fillExample(w);
    w.DoMount();
    QCOMPARE(calls().size(), 1);
    mFake->folders.frameworks = mFake->scratch() + "/empty";
    // An empty folder has no library, so the mount throws and nothing new is recorded.
    QVERIFY_THROWS_EXCEPTION(AppException, w.DoMount());
    QCOMPARE(calls().size(), 1);
}

void TestSshfsWrapper::missingLibraryOrFunctionIsUnhandled_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("no library") << QStringLiteral("/nonexistent/libvoskel3.so");
    QTest::newRow("no function") << kLibraryWithoutFunction;
    // A file that exists but is no shared library fails in the same way, with FunctionNotFound.
    QTest::newRow("not a library") << QStringLiteral(QM_SOURCE_DIR "/CMakeLists.txt");
}

void TestSshfsWrapper::missingLibraryOrFunctionIsUnhandled()
{
    QFETCH(QString, library);
    sshfswrapper w;
    w.setLibraryFile(library);
    w.setPasswordSource([] { return QStringLiteral("s3cret"); });
    fillExample(w);
    try {
        w.DoMount();
        QFAIL("no failure raised");
    } catch (const AppException& e) {
        // A missing file, a missing symbol and an unloadable file all yield the same error number;
        // the message names the function and the path that was tried.
        QCOMPARE(e.errorNumber(), AppError::FunctionNotFound);
        QVERIFY(e.message().contains("quillmere_with_password"));
        QVERIFY(e.message().contains(library));
    }
    QVERIFY(mFake->messageBox.shown.isEmpty());
    // The options are joined and stored before the library is looked up, so they survive the
    // failure.
    QCOMPARE(w.mExtraOptionsStr, QStringLiteral(" -o volname='Projects'  -o reconnect "));
    QCOMPARE(w.mPasswordStr, QString()); // not kept for a mount that never happened
}

QTEST_GUILESS_MAIN(TestSshfsWrapper)
#include "tst_sshfswrapper.moc"
