// The unmount dialog's password gate, over the real background shell (bash on
// a pseudo-terminal): which programs an answer reaches, what it leaves in the
// terminal, keys typed meanwhile, and the prompts one after another.

#include "UnmountDialogFixture.h"

class TestUnmountPasswordGate : public QObject, protected UnmountDialogFixture
{
    Q_OBJECT
private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void passwordReachesOnlyAProgramThatReads_data();
    void passwordReachesOnlyAProgramThatReads();
    void keysTypedWhileAnAnswerWaitsAreKept_data();
    void keysTypedWhileAnAnswerWaitsAreKept();
    void twoPromptsInARowOpenOneDialogAfterTheOther();
    void oneDialogPerChunkAndOneAtATime();
};

void TestUnmountPasswordGate::passwordReachesOnlyAProgramThatReads_data()
{
    QTest::addColumn<QString>("command");    // typed into the shell
    QTest::addColumn<bool>("closed");        // its programs can't be looked into
    QTest::addColumn<QString>("typedFirst"); // keys typed ahead of the answer
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("then");   // typed once the answer is in
    QTest::addColumn<QByteArray>("got"); // what the program recorded
    QTest::addColumn<QString>("notice"); // the console's line, or none
    // The program's wait on "hold" ends as soon as the answer is in.
    QTest::addColumn<bool>("releasedAtOnce");
    // A program that waits on the pipe "hold" goes on when the test opens it
    // (once the answer is in, and at the end).
    // The prompts are put together so that the typed lines do not hold them.
    const QString readSecret =
        "bash -c 'read -s -p \"Pass\"\"word: \" pw; printf %s \"$pw\" > got'";
    // Typed with blanks around it and sent with Return: it arrives trimmed.
    QTest::newRow("a program reads without echo")
        << readSecret << false << QString() << "  s3cret word " << QString()
        << QByteArray("s3cret word") << QString() << false;
    // A prompt printed by the shell itself while nothing reads: the answer
    // would run as a command line.
    QTest::newRow("the shell reads")
        << "printf '%s%s:\\n' Pass word" << false << QString() << "touch GATE_CANARY" << QString()
        << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    // A program holds the terminal but reads nothing, echo on: the answer
    // would show, and run once the program has ended (it ends when the test
    // makes the file "release").
    QTest::newRow("echo on while a program holds the terminal")
        << "printf '%s%s: ' Pass word; until [ -e release ]; do sleep 0.05; done" << false
        << QString() << "touch GATE_CANARY"
        << "" << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    // Echo left off and line mode on (as a password reader that was killed
    // leaves them), and nobody reads: the program in front opens the pipe
    // "hold" and waits there until the test releases it. Written then, the
    // answer would wait in the terminal and run once the shell is back.
    const QString echoLeftOff = "stty -echo; printf '%s%s: ' Pass word; cat hold; stty echo";
    QTest::newRow("echo left off, nobody reads")
        << echoLeftOff << false << QString() << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::DroppedNotice() << false;
    // The same where the program can't be looked into (as a set-user-ID
    // program of another user): the answer is written, and taken back when
    // nothing has read it.
    QTest::newRow("echo left off, nobody reads, closed to us")
        << echoLeftOff << true << QString() << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::TakenBackNotice() << false;
    // ... and taken back as soon as another program has the terminal: the
    // test releases the first wait as soon as the answer is in.
    QTest::newRow("closed to us, the terminal changes hands")
        << "stty -echo; printf '%s%s: ' Pass word; cat hold; cat hold2; stty echo" << true
        << QString() << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::TakenBackNotice() << true;
    // A program that waits in select or poll for the terminal and then ends
    // without reading (helper_ttywait: it ends when input comes, or at the
    // release): written
    // to it, the answer would be left to the shell. It is no reader.
    const QString waitsFor = "stty -echo; printf '%s%s: ' Pass word; ./ttywait %1 hold";
    QTest::newRow("waits in select, then ends")
        << waitsFor.arg("select") << false << QString() << "touch GATE_CANARY" << QString()
        << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    QTest::newRow("waits in poll, then ends")
        << waitsFor.arg("poll") << false << QString() << "touch GATE_CANARY" << QString()
        << QByteArray() << Window_CliantPasswordDialog::DroppedNotice() << false;
    // A reader that takes only the first bytes and ends: the shell reads
    // away the rest before it reads a command line, and the answer counts as
    // taken back.
    QTest::newRow("reads part of it (dd)")
        << "stty -echo; printf '%s%s: ' Pass word; dd bs=4 count=1 of=got status=none" << false
        << QString() << "abcd touch GATE_CANARY" << QString() << QByteArray("abcd")
        << Window_CliantPasswordDialog::TakenBackNotice() << false;
    QTest::newRow("reads part of it (head)")
        << "stty -echo; printf '%s%s: ' Pass word; head -c 3 > got" << false << QString()
        << "abc touch GATE_CANARY" << QString() << QByteArray("abc")
        << Window_CliantPasswordDialog::TakenBackNotice() << false;
    // A program of another user, which can't be looked into (as sudo can't
    // by a normal user), sleeps and ends as soon as the answer is in: the
    // shell takes the terminal back at once, and reads the answer away.
    QTest::newRow("another user's program sleeps, then ends")
        << "stty -echo; printf '%s%s: ' Pass word; cat hold | OTHER_USER cat" << false << QString()
        << "touch GATE_CANARY" << QString() << QByteArray()
        << Window_CliantPasswordDialog::TakenBackNotice() << true;
    // A reader of the whole line that ends at once still gets it whole.
    QTest::newRow("reads the whole line, then ends")
        << "stty -echo; printf '%s%s: ' Pass word; head -n 1 > got" << false << QString()
        << "s3cret" << QString() << QByteArray("s3cret\n") << QString() << false;
    // Keys typed into the console before the dialog opened wait unread in
    // the terminal: the program gets the answer alone.
    QTest::newRow("keys typed ahead")
        << readSecret << false << "s3c"
        << "s3cret" << QString() << QByteArray("s3cret") << QString() << false;
    // The shell's own read is a reader like any other.
    QTest::newRow("the shell's own read -s")
        << "read -s -p \"Pass\"\"word: \" pw; printf %s \"$pw\" > got" << false << QString()
        << "s3cret" << QString() << QByteArray("s3cret") << QString() << false;
    // Whatever the user has set in the shell, its reading away of what an
    // answer leaves works as ever: a whole answer read is no answer taken
    // back, and a partly read one leaves nothing to the shell.
    const QString readsPart =
        "stty -echo; env printf '%s%s: ' Pass word; dd bs=4 count=1 of=got status=none";
    // Under set -k the words of dd's line would be assignments.
    const QString headReadsPart = "stty -echo; env printf '%s%s: ' Pass word; head -c 4 > got";
    struct UserSetting
    {
        const char* name;
        QString setting;
        QString partReader;
    };
    const QList<UserSetting> userSettings = {
        {"noclobber", "set -C", readsPart},
        {"errexit, nounset, pipefail", "set -eu -o pipefail", readsPart},
        {"xtrace and verbose", "set -xv", readsPart},
        {"aliases named like its commands",
         "alias builtin=false read=false printf=false test=false local=false set=false "
         "return=false '[['=false",
         readsPart},
        {"functions named like its commands",
         "read() { return 1; }; printf() { return 1; }; test() { return 1; }; "
         "local() { return 1; }; set() { return 1; }",
         readsPart},
        {"a function named builtin", "builtin() { return 0; }", readsPart},
        {"keyword assignments anywhere", "set -k", headReadsPart},
        {"its commands disabled", "enable -n test read printf local set return builtin", readsPart},
        {"read-only variables named like its own",
         "readonly d=/nonexistent id=x n=1 turns=1 junk=x IFS=$' \\t\\n'", readsPart},
    };
    for (const UserSetting& user : userSettings) {
        QTest::newRow(qPrintable(QStringLiteral("%1: a program reads it whole").arg(user.name)))
            << user.setting + "; " + readSecret << false << QString() << "s3cret" << QString()
            << QByteArray("s3cret") << QString() << false;
        QTest::newRow(qPrintable(QStringLiteral("%1: a program reads part of it").arg(user.name)))
            << user.setting + "; " + user.partReader << false << QString()
            << "abcd touch GATE_CANARY" << QString() << QByteArray("abcd")
            << Window_CliantPasswordDialog::TakenBackNotice() << false;
    }
    // A pasted second line would run as a command after the first answered.
    QTest::newRow("line feed in the answer")
        << readSecret << false << QString() << "s3cret\ntouch GATE_CANARY"
        << "typed later" << QByteArray("typed later")
        << Window_CliantPasswordDialog::RefusedNotice() << false;
    // Other control characters: keys for the terminal or the line editor
    // (an interrupt, Escape, a carriage return taken as a line end, an erase),
    // or the start of a control sequence (C1).
    const auto refused = [&readSecret](const char* tag, const QString& answer) {
        QTest::newRow(tag) << readSecret << false << QString() << answer << "typed later"
                           << QByteArray("typed later")
                           << Window_CliantPasswordDialog::RefusedNotice() << false;
    };
    refused("Ctrl+C in the answer", QStringLiteral("s3c\x03touch GATE_CANARY"));
    refused("Escape in the answer", QStringLiteral("s3c\x1b[Atouch GATE_CANARY"));
    refused("carriage return in the answer", QStringLiteral("s3c\rtouch GATE_CANARY"));
    refused("DEL in the answer", QStringLiteral("s3cx\x7ftouch GATE_CANARY"));
    refused("C1 control in the answer", QStringLiteral("s3c") + QChar(0x9b) + "touch GATE_CANARY");
    // A terminal line holds 4096 bytes with its line end; beyond that it
    // would cut the answer short. The longest line passes whole.
    QTest::newRow("an answer too long")
        << readSecret << false << QString() << QString(4096, QLatin1Char('x'))
        << QString(4095, QLatin1Char('y')) << QByteArray(4095, 'y')
        << Window_CliantPasswordDialog::TooLongNotice() << false;
}

void TestUnmountPasswordGate::passwordReachesOnlyAProgramThatReads()
{
    QFETCH(QString, command);
    QFETCH(bool, closed);
    if (command.contains(QLatin1String("OTHER_USER"))) {
        const passwd* user = ::getpwnam("nobody");
        if (::geteuid() != 0 || !user)
            QSKIP("running a program as the user nobody needs root");
        command.replace(QLatin1String("OTHER_USER"),
                        QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups")
                            .arg(user->pw_uid)
                            .arg(user->pw_gid));
        // Root looks into every process; without this capability it can't
        // look into another user's, as a normal user can't into sudo.
        QVERIFY(SetMayTraceOthers(false));
    }
    QFETCH(QString, typedFirst);
    QFETCH(QString, answer);
    QFETCH(QString, then);
    QFETCH(QByteArray, got);
    QFETCH(QString, notice);
    const QByteArray hold = OpenWithHold(closed);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    const auto typeAhead = [&] {
        if (!typedFirst.isEmpty())
            Globals::mAsyncShell->Write(typedFirst); // as the console sends keys
        return true;
    };
    // The programs waiting on the FIFOs the command names go on in turn:
    // the first at once after the answer where the row says so, the others
    // at the end.
    std::vector<std::unique_ptr<FifoRelease>> holds;
    for (const QByteArray& fifo : {hold, hold + '2'}) {
        const QString name = QFile::decodeName(fifo.mid(fifo.lastIndexOf('/') + 1));
        if (command.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
            holds.push_back(std::make_unique<FifoRelease>(fifo));
    }
    const auto releaseHolds = [&holds] {
        for (const auto& fifo : holds) {
            fifo->Release();
            QTRY_VERIFY_WITH_TIMEOUT(fifo->Released(), Wait);
        }
    };
    QFETCH(bool, releasedAtOnce);
    QVERIFY(!releasedAtOnce || !holds.empty());
    FifoRelease* first = holds.empty() ? nullptr : holds.front().get();
    Answerer user({{answer, typeAhead, true,
                    releasedAtOnce ? std::function<void()>([first] { first->Release(); })
                                   : std::function<void()>()}});
    Type(command);
    QTRY_COMPARE_WITH_TIMEOUT(user.answered, 1, Wait);
    QVERIFY(user.prompts.first().contains("Password:"));
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    // The notice comes on a line of its own; a password taken back is so
    // before the program in front ends.
    // The shell never runs what is left of an answer, not even before the
    // notice.
    const QString canary = mLab->path() + "/GATE_CANARY";
    if (!notice.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(lines().contains(notice) || QFile::exists(canary), Wait);
        QVERIFY2(!QFile::exists(canary), "the shell ran the answer");
        QVERIFY2(lines().contains(notice), qPrintable(console->toPlainText()));
    }
    QFile release(mLab->path() + "/release");
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.close();
    releaseHolds();
    if (QTest::currentTestFailed())
        return;
    if (!then.isEmpty())
        Type(then);
    const QString record = mLab->path() + "/got";
    if (!got.isEmpty()) {
        // The redirection makes the file before the program writes to it.
        QTRY_COMPARE_WITH_TIMEOUT(FileBytes(record), got, Wait);
    }
    QVERIFY2(ConsoleReached(console, "AFTER_GATE"), qPrintable(console->toPlainText()));
    const QString shown = console->toPlainText();
    for (const QString& line : {Window_CliantPasswordDialog::DroppedNotice(),
                                Window_CliantPasswordDialog::RefusedNotice(),
                                Window_CliantPasswordDialog::TooLongNotice(),
                                Window_CliantPasswordDialog::TakenBackNotice()})
        QCOMPARE(shown.contains(line), line == notice);
    QVERIFY(!QFile::exists(canary));
    // Nothing of the answer shows.
    QVERIFY2(!shown.contains("s3c") && !shown.contains("GATE_CANARY") &&
                 !shown.contains("typed later") && !shown.contains("xxxx") &&
                 !shown.contains("yyyy"),
             qPrintable(shown));
}

// A line typed at once after Submit, while the answer waits to be read or
// the shell reads away what it left, is neither taken back with it nor
// read away: it reaches the terminal after it, and runs.
void TestUnmountPasswordGate::keysTypedWhileAnAnswerWaitsAreKept_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("got");
    QTest::addColumn<QString>("notice");
    QTest::newRow("nobody reads it, closed to us")
        << "stty -echo; printf '%s%s: ' Pass word; cat hold; stty echo" << true
        << "touch GATE_CANARY" << QByteArray() << Window_CliantPasswordDialog::TakenBackNotice();
    QTest::newRow("a program reads part of it")
        << "stty -echo; printf '%s%s: ' Pass word; dd bs=4 count=1 of=got status=none; stty echo"
        << false << "abcd touch GATE_CANARY" << QByteArray("abcd")
        << Window_CliantPasswordDialog::TakenBackNotice();
    QTest::newRow("a program reads it whole")
        << "bash -c 'read -s -p \"Pass\"\"word: \" pw; printf %s \"$pw\" > got'" << false
        << "s3cret" << QByteArray("s3cret") << QString();
}

void TestUnmountPasswordGate::keysTypedWhileAnAnswerWaitsAreKept()
{
    QFETCH(QString, command);
    QFETCH(bool, closed);
    QFETCH(QString, answer);
    QFETCH(QByteArray, got);
    QFETCH(QString, notice);
    const QByteArray hold = OpenWithHold(closed);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    Answerer user({{answer, {}, true, [] { Type("echo TYPED''_AFTER"); }}});
    Type(command);
    QTRY_COMPARE_WITH_TIMEOUT(user.answered, 1, Wait);
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    if (!notice.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(lines().contains(notice), Wait);
    FifoRelease release(hold);
    if (command.contains(QLatin1String("cat hold"))) {
        release.Release();
        QTRY_VERIFY_WITH_TIMEOUT(release.Released(), Wait);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains("TYPED_AFTER"), qPrintable(console->toPlainText()),
                              Wait);
    QVERIFY(ConsoleReached(console, "AFTER_KEYS"));
    QCOMPARE(FileBytes(mLab->path() + "/got"), got);
    QVERIFY(!QFile::exists(mLab->path() + "/GATE_CANARY"));
    for (const QString& line : {Window_CliantPasswordDialog::DroppedNotice(),
                                Window_CliantPasswordDialog::TakenBackNotice()})
        QCOMPARE(lines().contains(line), line == notice);
}

void TestUnmountPasswordGate::twoPromptsInARowOpenOneDialogAfterTheOther()
{
    StartShell(mLab->path());
    Open();
    Answerer user({{"one", {}}, {"two", {}}});
    Type(
        QStringLiteral("bash -c 'read -s -p \"Pass\"\"word: \" a; echo; "
                       "read -s -p \"Pass\"\"word again: \" b; printf %s/%s \"$a\" \"$b\" > got'"));
    QTRY_COMPARE_WITH_TIMEOUT(FileBytes(mLab->path() + "/got"), QByteArray("one/two"), Wait);
    QCOMPARE(user.answered, 2);
    QCOMPARE(user.mostOpenAtOnce, 1);
    QVERIFY(user.prompts.at(1).endsWith("Password again: "));
}

void TestUnmountPasswordGate::oneDialogPerChunkAndOneAtATime()
{
    StartShell(mLab->path());
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    // Both prompt words in one chunk make one prompt; while its dialog is open
    // a second prompt waits in the queue instead of opening a second dialog.
    // The second prompt is printed only once the first one's dialog is up,
    // so that each comes in a chunk of its own.
    const QString next = mLab->path() + "/next";
    Answerer user({{"x",
                    [console, next] {
                        QFile(next).open(QIODevice::WriteOnly);
                        return console->PendingPrompts() == 1;
                    }},
                   {"y", {}}});
    Type(QStringLiteral("printf '%s%s / %s%s\\n' Pass word パス ワード; "
                        "until [ -e next ]; do sleep 0.05; done; printf '%s%s-B\\n' Pass word"));
    QTRY_COMPARE_WITH_TIMEOUT(user.answered, 2, Wait);
    QCOMPARE(user.mostOpenAtOnce, 1);
    QVERIFY(user.prompts.at(0).contains("Password / パスワード"));
    QVERIFY(user.prompts.at(1).contains("Password-B"));
    QVERIFY(!user.prompts.at(1).contains("パスワード"));
    QVERIFY(ConsoleReached(console, "NO_THIRD"));
    QCOMPARE(console->PendingPrompts(), 0);
    QVERIFY(!console->PasswordDialogOpen());
}

QTEST_MAIN(TestUnmountPasswordGate)
#include "tst_unmountpasswordgate.moc"
