// The unmount dialog's console, over the real background shell (bash on a
// pseudo-terminal): what closing the dialog stops, the keys of the console and
// what they may leave unfinished in the shell's line, the application's own
// lines behind a command that runs, and what the console shows.

#include "UnmountDialogFixture.h"

class TestUnmountConsole : public QObject, protected UnmountDialogFixture
{
    Q_OBJECT
private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void closingStopsTheConsoleAndDestroysTheDialog();
    void keysInTheConsoleGoToTheShell_data();
    void keysInTheConsoleGoToTheShell();
    void applicationCommandsRunExactlyWhateverTheConsoleHolds_data();
    void applicationCommandsRunExactlyWhateverTheConsoleHolds();
    void unfinishedLineGoesWhenTheDialogCloses_data();
    void unfinishedLineGoesWhenTheDialogCloses();
    void umountLineWaitsForTheProgramInTheConsole();
    void umountLineWaitsForACommandOfTheShell_data();
    void umountLineWaitsForACommandOfTheShell();
    void consoleShowsPlainText_data();
    void consoleShowsPlainText();
    void longLinesShowWholeInBoundedPieces_data();
    void longLinesShowWholeInBoundedPieces();
};

void TestUnmountConsole::closingStopsTheConsoleAndDestroysTheDialog()
{
    StartShell(mLab->path());
    QPointer<ConsoleTextArea> console;
    bool timersRanAtClose = true;
    bool ran = false;
    WhenDialogUp("Window_UnMountDialog", [&](QDialog* d) {
        ran = true;
        auto* dialog = static_cast<Window_UnMountDialog*>(d);
        console = dialog->TextArea_console();
        QVERIFY(console->OutputTimer().isActive());
        QVERIFY(console->PromptTimer().isActive());
        QVERIFY(ConsoleReached(console, "BEFORE_CLOSE"));
        connect(dialog, &QDialog::finished, [&] {
            timersRanAtClose =
                console->OutputTimer().isActive() || console->PromptTimer().isActive();
        });
        QTest::mouseClick(dialog->Button_Close(), Qt::LeftButton);
    });
    UnMountProcess(mFake->folders.volumes, Globals::mAsyncShell).ShowUnMountDialog(nullptr);
    QVERIFY(ran);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!timersRanAtClose);
    QVERIFY(console.isNull()); // destroyed with its dialog
}

void TestUnmountConsole::keysInTheConsoleGoToTheShell_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("focusLeaves");
    QTest::addColumn<bool>("closes"); // the dialog
    // What the console shows when the terminal echoes the bytes sent back
    // as they are.
    QTest::addColumn<QString>("echoShown");
    QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << QByteArray("a") << false
                            << false << "a";
    QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QByteArray("\n")
                            << false << false << "\n";
    // Completion in the shell.
    QTest::newRow("tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << QByteArray("\t") << false
                         << false << "";
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << QByteArray("\x1b[Z") << false << false << "";
    QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << QByteArray() << true << false << "";
    QTest::newRow("ctrl+shift+tab")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QByteArray() << true << false << "";
    // Escape cancels the dialog, as its Close button does; the shell's line
    // editor would take it as a Meta prefix of the next key it reads (the
    // next umount line would lose its first letter).
    QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << QByteArray()
                            << false << true << "";
}

void TestUnmountConsole::keysInTheConsoleGoToTheShell()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QByteArray, sent);
    QFETCH(bool, focusLeaves);
    QFETCH(bool, closes);
    QFETCH(QString, echoShown);
    ScriptedChannels channels;
    OpenOnScriptedShell(channels);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    mDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mDialog));
    console->setFocus();
    QTRY_VERIFY(console->hasFocus());

    QTest::keyClick(console, Qt::Key(key), modifiers);
    QCOMPARE(channels.last()->written, sent);
    if (closes) {
        QTRY_VERIFY(mDialog.isNull()); // closed, and so destroyed
        // Nothing reaches the shell afterwards either.
        Globals::mAsyncShell->TimerAction(nullptr);
        QCOMPARE(channels.last()->written, sent);
        return;
    }
    QCOMPARE(console->hasFocus(), !focusLeaves);
    QVERIFY(mDialog->isVisible());
    QVERIFY(console->toPlainText().isEmpty());

    // The echo, and a mark after it: once the mark shows, the echo has. (A
    // character beyond ASCII: after a lone ESC, any other would end a
    // sequence.)
    const QString mark = QStringLiteral("\u00b7");
    channels.last()->Print(sent);
    channels.last()->Print(mark.toUtf8());
    QTRY_VERIFY(console->toPlainText().endsWith(mark));
    QCOMPARE(console->toPlainText(), echoShown + mark);
}

void TestUnmountConsole::applicationCommandsRunExactlyWhateverTheConsoleHolds_data()
{
    // Keys the user typed into the console and left there, without ending
    // the command; then UnMount is clicked, or the dialog is closed and the
    // application queues the same line for the shell (as the Option road of
    // Copy queues its line).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<QString>("typedAfter"); // once UnMount has been clicked
    // Each would change the umount line or keep it from running.
    QTest::newRow("an unfinished word") << "touch LEFT_CANARY" << false << QString();
    QTest::newRow("an unfinished word, then a queued command")
        << "touch LEFT_CANARY" << true << QString();
    QTest::newRow("a Meta prefix (Ctrl+[)") << "\x1b" << false << QString();
    QTest::newRow("a Meta prefix, then a queued command") << "\x1b" << true << QString();
    QTest::newRow("the Ctrl+X prefix") << "\x18" << false << QString();
    // The line editor waits a moment after a lone Escape in vi mode for the
    // rest of a sequence.
    QTest::newRow("vi mode, Escape to its command mode")
        << "set -o vi\ntouch LEFT_CANARY\x1b" << false << QString();
    QTest::newRow("a quoted insert") << "touch LEFT_CANARY\x16" << false << QString();
    QTest::newRow("a history search") << "\x12" << false << QString();
    QTest::newRow("an open quote continued on the next line") << "touch LEFT_CANARY \"x\n"
                                                              << false << QString();
    QTest::newRow("an open quote, then a queued command") << "touch LEFT_CANARY \"x\n"
                                                          << true << QString();
    QTest::newRow("a here-document") << "cat <<STOP >LEFT_CANARY\nline\n" << false << QString();
    // Without a line editor the shell reads its lines whole.
    QTest::newRow("no line editor, an unfinished word")
        << "set +o emacs +o vi\ntouch LEFT_CANARY" << false << QString();
    QTest::newRow("no line editor, an open quote continued on the next line")
        << "set +o emacs +o vi\ntouch LEFT_CANARY \"x\n"
        << false << QString();
    // A program started in the console holds the terminal and reads it: the
    // umount line waits until it has ended (Return hands it the unfinished
    // line, Ctrl+D then ends its input).
    QTest::newRow("a program reading the terminal, with an unfinished line")
        << "cat\ntouch LEFT_CANARY" << false << "\n\x04";
}

void TestUnmountConsole::applicationCommandsRunExactlyWhateverTheConsoleHolds()
{
    QFETCH(QString, typed);
    QFETCH(bool, closeFirst);
    QFETCH(QString, typedAfter);
    StartShell(mLab->path(), LabBin());
    const QString path = Volume("data");
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    QVERIFY(ConsoleReached(console, "BEFORE_KEYS"));
    TypeKeysForProgram(console, typed);
    if (QTest::currentTestFailed())
        return;
    const QString command = UnmountCommand::ForNativePath(QFile::encodeName(path));
    if (closeFirst) {
        QTest::mouseClick(mDialog->Button_Close(), Qt::LeftButton);
        QTRY_VERIFY(mDialog.isNull());
        Globals::mAsyncShell->RequestExecCMD(command, QString());
    } else {
        Choose(Row("data"));
        QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
        TypeKeys(console, typedAfter);
    }

    const QString record = mLab->path() + "/umount-args";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), Wait);
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().split('\0'), (QList<QByteArray>{"--", QFile::encodeName(path), ""}));
    if (!closeFirst)
        QVERIFY(ConsoleReached(console, "AFTER_UMOUNT"));
    // What was left never ran, neither before the line nor after it.
    const QStringList left =
        QDir(mLab->path()).entryList({QStringLiteral("LEFT_CANARY*")}, QDir::AllEntries);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// What the user typed into the console and left unfinished is thrown away
// when the dialog closes: keys typed once it is open again (at once) never
// join it, and none of them is lost.
void TestUnmountConsole::unfinishedLineGoesWhenTheDialogCloses_data()
{
    QTest::addColumn<QString>("typed");      // before closing
    QTest::addColumn<bool>("byEscape");      // else by Close
    QTest::addColumn<QString>("typedAfter"); // at once after opening again
    QTest::addColumn<QString>("shownAfter"); // a line the console shows then
    QTest::addColumn<QString>("neverShown"); // what would show had they joined
    QTest::newRow("at the shell's prompt, closed by Escape")
        << "touch LEFT_CANARY" << true << "touch KEPT_AFTER\necho KEPT''_SHOWN\n"
        << "KEPT_SHOWN" << QString();
    QTest::newRow("at the shell's prompt, closed by Close")
        << "touch LEFT_CANARY" << false << "touch KEPT_AFTER\necho KEPT''_SHOWN\n"
        << "KEPT_SHOWN" << QString();
    // A program reads the terminal line by line: what it has not read of
    // the unfinished line goes; the program goes on.
    QTest::newRow("a program reads the terminal")
        << "sed s/^/GOT:/\nabc" << true << "xyz\n\x04touch KEPT_AFTER\n"
        << "GOT:xyz"
        << "GOT:abc";
    // The same for the shell's own read.
    QTest::newRow("the shell's read reads the terminal")
        << "while read -r l; do echo \"GOT:$l\"; done\nabc" << true << "xyz\n\x04touch KEPT_AFTER\n"
        << "GOT:xyz"
        << "GOT:abc";
}

void TestUnmountConsole::unfinishedLineGoesWhenTheDialogCloses()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEscape);
    QFETCH(QString, typedAfter);
    QFETCH(QString, shownAfter);
    QFETCH(QString, neverShown);
    StartShell(mLab->path());
    Open();
    QVERIFY(ConsoleReached(mDialog->TextArea_console(), "BEFORE_KEYS"));
    TypeKeysForProgram(mDialog->TextArea_console(), typed);
    if (QTest::currentTestFailed())
        return;
    if (byEscape)
        QTest::keyClick(mDialog->TextArea_console(), Qt::Key_Escape);
    else
        QTest::mouseClick(mDialog->Button_Close(), Qt::LeftButton);
    QTRY_VERIFY(mDialog.isNull());

    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    TypeKeys(console, typedAfter);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mLab->path() + "/KEPT_AFTER"), Wait);
    QVERIFY(ConsoleReached(console, "AFTER_KEYS"));
    const QStringList lines = console->toPlainText().split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(shownAfter), qPrintable(console->toPlainText()));
    if (!neverShown.isEmpty())
        QVERIFY2(!console->toPlainText().contains(neverShown), qPrintable(console->toPlainText()));
    const QStringList left =
        QDir(mLab->path()).entryList({QStringLiteral("LEFT_CANARY*")}, QDir::AllEntries);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// While a program started in the console holds the terminal, UnMount's line
// waits: the dialog says so, shows nothing as written, and does not queue a
// second line for a second click; once the program has ended, the line runs
// once and shows.
void TestUnmountConsole::umountLineWaitsForTheProgramInTheConsole()
{
    StartShell(mLab->path(), LabBin());
    const QString path = Volume("data");
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    QVERIFY(ConsoleReached(console, "BEFORE_KEYS"));
    TypeKeysForProgram(console, QStringLiteral("cat\n"));
    if (QTest::currentTestFailed())
        return;
    const QString command = UnmountCommand::ForNativePath(QFile::encodeName(path));
    Choose(Row("data"));
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains(Window_UnMountDialog::WaitsNotice()),
                              qPrintable(console->toPlainText()), Wait);
    QVERIFY(!mDialog->Button_Unmount()->isEnabled());
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
    QVERIFY2(!console->toPlainText().contains(command), qPrintable(console->toPlainText()));
    // Requests go in order: this one runs after anything UnMount queued.
    Globals::mAsyncShell->RequestExecCMD(QStringLiteral("echo QUEUE''_DONE"), QString());

    TypeKeys(console, QStringLiteral("\x04")); // the program's input ends: it ends
    const QString record = mLab->path() + "/umount-args";
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains("QUEUE_DONE"), qPrintable(console->toPlainText()),
                              Wait);
    QCOMPARE(FileBytes(record).split('\0'), (QList<QByteArray>{"--", QFile::encodeName(path), ""}));
    QVERIFY2(lines().contains(command), qPrintable(console->toPlainText()));
    QVERIFY(mDialog->Button_Unmount()->isEnabled());
}

// The shell itself runs the command (a builtin that reads the terminal, a
// loop, a wait): it holds the terminal as a program would, and UnMount's
// line waits for it as for a program; interrupting it would end the
// command halfway.
void TestUnmountConsole::umountLineWaitsForACommandOfTheShell_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typedBefore"); // once the command runs
    QTest::addColumn<QString>("file");        // what the command writes
    QTest::addColumn<QByteArray>("before");   // there before it ends
    QTest::addColumn<QString>("typedToEnd");  // empty: the FIFO "hold" is opened
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("a loop that reads the terminal")
        << "while read -r l; do echo \"$l\" >> wl; done; echo END >> wl"
        << "one\n"
        << "wl" << QByteArray("one\n") << "\x04" << QByteArray("one\nEND\n");
    QTest::newRow("a lone read") << "read x; echo \"X=[$x]\" > f" << QString() << "f"
                                 << QByteArray() << "two\n"
                                 << QByteArray("X=[two]\n");
    QTest::newRow("a wait for a job in the background")
        << "cat hold > /dev/null & wait; echo END > f" << QString() << "f" << QByteArray()
        << QString() << QByteArray("END\n");
}

void TestUnmountConsole::umountLineWaitsForACommandOfTheShell()
{
    QFETCH(QString, command);
    QFETCH(QString, typedBefore);
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(QString, typedToEnd);
    QFETCH(QByteArray, after);
    const QByteArray hold = QFile::encodeName(mLab->path() + "/hold");
    QCOMPARE(::mkfifo(hold.constData(), 0600), 0);
    StartShell(mLab->path(), LabBin());
    const QString path = Volume("data");
    Open();
    ConsoleTextArea* console = mDialog->TextArea_console();
    QVERIFY(ConsoleReached(console, "BEFORE_KEYS"));
    const QString written = mLab->path() + "/" + file;
    TypeKeys(console, command + "\n" + typedBefore);
    if (!before.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(FileBytes(written), before, Wait);
    // The shell runs the command (in its read, where it reads the terminal),
    // not its line editor.
    const bool reads = !typedToEnd.isEmpty();
    const auto inCommand = [reads] {
        AsyncShellClass* shell = Globals::mAsyncShell.get();
        return shell->ForegroundProcessGroup() == shell->PID() && !shell->ShellAtPrompt() &&
               (!reads || shell->ForegroundReading() == TerminalReaders::Reader::Reads);
    };
    QTRY_VERIFY_WITH_TIMEOUT(inCommand(), Wait);

    const QString umount = UnmountCommand::ForNativePath(QFile::encodeName(path));
    Choose(Row("data"));
    QTest::mouseClick(mDialog->Button_Unmount(), Qt::LeftButton);
    const auto lines = [console] { return console->toPlainText().split(QLatin1Char('\n')); };
    QTRY_VERIFY2_WITH_TIMEOUT(lines().contains(Window_UnMountDialog::WaitsNotice()),
                              qPrintable(console->toPlainText()), Wait);
    QVERIFY(!mDialog->Button_Unmount()->isEnabled());
    const QString record = mLab->path() + "/umount-args";
    QVERIFY(!QFile::exists(record));
    QCOMPARE(FileBytes(written), before);

    FifoRelease release(hold);
    if (typedToEnd.isEmpty()) {
        release.Release();
        QTRY_VERIFY_WITH_TIMEOUT(release.Released(), Wait);
    } else {
        TypeKeys(console, typedToEnd);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), Wait);
    QCOMPARE(FileBytes(written), after);
    QVERIFY(ConsoleReached(console, "AFTER_UMOUNT"));
    QCOMPARE(FileBytes(record).split('\0'), (QList<QByteArray>{"--", QFile::encodeName(path), ""}));
    QVERIFY2(lines().contains(umount), qPrintable(console->toPlainText()));
    QVERIFY(mDialog->Button_Unmount()->isEnabled());
}

void TestUnmountConsole::consoleShowsPlainText_data()
{
    // The pieces of output, each read by itself, and what the console shows.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    const auto row = [](const char* tag, QList<QByteArray> pieces, const char* shown, int beeps) {
        QTest::newRow(tag) << pieces << QString::fromUtf8(shown) << beeps;
    };
    row("a bell and a colour", {"A\aB\x1b[0mC\n"}, "ABC\n", 1);
    // What bash rings for Tab with nothing to complete, or Shift+Tab.
    row("bells alone", {"\a", "\a\a"}, "", 1);
    // The line editor's redraw: erase to the line's end, cursor moves.
    row("line editor's redraw", {"$ ls\r\x1b[K$ ls -l\x1b[C\x1b[2D\n"}, "$ ls$ ls -l\n", 0);
    // Strings end with a bell (which then rings nothing) or with ESC \.
    row("a window title", {"\x1b]0;user@host: ~\aX\n"}, "X\n", 0);
    row("strings ended by ESC \\", {"\x1b]2;t\x1b\\X\x1bP1$r0m\x1b\\Y\x1b_app\x1b\\Z\n"}, "XYZ\n",
        0);
    row("sequences cut between reads",
        {"A\x1b", "[1;31", "mB\xc3", "\xa9\x1b]0;ti", "tle\x1b", "\\C\x1b", "(BD\n"},
        "AB\xc3\xa9"
        "CD\n",
        0);
    row("short ESC sequences",
        {"\x1b(B\x1b"
         "7\x1b"
         "8\x1b=\x1b>E\n"},
        "E\n", 0);
    row("other control characters", {"F\x01\x0e\x7f\x1bZ\x1a G\n"}, "F G\n", 0);
    // The control sequence opener as one character (U+009B).
    row("single-character opener",
        {"\xc2\x9b"
         "31mH\xc2\x9d"
         "0;t\aI\n"},
        "HI\n", 0);
}

void TestUnmountConsole::consoleShowsPlainText()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    ScriptedChannels channels;
    OpenOnScriptedShell(channels);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    for (const QByteArray& piece : pieces)
        channels.last()->Print(piece);
    channels.last()->Print("|"); // once it shows, everything before it has
    QTRY_VERIFY(console->toPlainText().endsWith(QLatin1Char('|')));
    QCOMPARE(console->toPlainText(), shown + QLatin1Char('|'));
    QCOMPARE(mFake->beeper.count, beeps);
}

void TestUnmountConsole::longLinesShowWholeInBoundedPieces_data()
{
    // What the shell prints: as the console shows it, but for the line
    // ends of the pieces.
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("unbroken"); // shown as printed, without pieces
    const int piece = ConsoleTextArea::MaxPieceCharacters;
    QString mixed;
    for (int i = 0; mixed.size() < 300000; ++i)
        mixed += i % 97 == 0 ? QStringLiteral("\U0001F600") : QString(QChar(u'a' + i % 26));
    QTest::newRow("a line of 300,000 characters without its end") << mixed << false;
    QTest::newRow("a character beyond the BMP across a piece's end")
        << QString(piece - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600") +
               QString(3 * piece, QLatin1Char('b'))
        << false;
    QTest::newRow("a line exactly one piece long") << QString(piece, QLatin1Char('c')) + "\n"
                                                   << true;
    QTest::newRow("long lines among short ones")
        << "short\n" + QString(5 * piece + 7, QLatin1Char('d')) + "\nshort again\n" +
               QString(piece + 1, QLatin1Char('e')) + "\n"
        << false;
}

void TestUnmountConsole::longLinesShowWholeInBoundedPieces()
{
    QFETCH(QString, printed);
    QFETCH(bool, unbroken);
    ScriptedChannels channels;
    OpenOnScriptedShell(channels);
    if (QTest::currentTestFailed())
        return;
    ConsoleTextArea* console = mDialog->TextArea_console();
    const QByteArray bytes = printed.toUtf8();
    for (qsizetype at = 0; at < bytes.size(); at += 65536)
        channels.last()->Print(bytes.mid(at, 65536));
    channels.last()->Print("|"); // once it shows, everything before it has
    QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().endsWith(QLatin1Char('|')), Wait);
    const QString shown = console->toPlainText().chopped(1);
    // Every character, in order; only line ends are added between pieces.
    QCOMPARE(QString(shown).remove(QLatin1Char('\n')), QString(printed).remove(QLatin1Char('\n')));
    if (unbroken)
        QCOMPARE(shown, printed);
    // No paragraph is long, nor a line in it (a piece may take one more
    // unit to keep a character whole), and none begins inside a character.
    const int piece = ConsoleTextArea::MaxPieceCharacters;
    for (QTextBlock block = console->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QVERIFY2(text.size() <= 3 * piece, qPrintable(QString::number(text.size())));
        for (const QString& line : text.split(QChar::LineSeparator))
            QVERIFY2(line.size() <= piece + 1, qPrintable(QString::number(line.size())));
        QVERIFY(text.isEmpty() || !text.front().isLowSurrogate());
    }
}

QTEST_MAIN(TestUnmountConsole)
#include "tst_unmountconsole.moc"
