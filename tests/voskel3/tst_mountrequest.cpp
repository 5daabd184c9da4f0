// The mount library's reading of its texts: unquoting, the option check and
// the outcome classifier, as tables of accepted and refused inputs.

#include "platform/ShellQuote.h"
#include "voskel3/MountRequest.h"
#include "voskel3/MountTable.h"
#include "voskel3/MountWords.h"
#include "voskel3/Outcome.h"
#include "voskel3/SshDefaults.h"
#include "voskel3/voskel3.h"

#include <QProcess>
#include <QTest>

#include <cerrno>

// Lets Observation be the type of a data column, so classify_data can hand whole observations to
// classify row by row.
Q_DECLARE_METATYPE(voskel3::Observation)

namespace {
// Decodes each word as UTF-8 into a QStringList, so a failing QCOMPARE prints the words readably;
// an empty vector gives an empty list.
QStringList toList(const std::vector<std::string>& words)
{
    QStringList out;
    for (const std::string& w : words)
        out << QString::fromStdString(w);
    return out;
}

// The words bash makes of text as a command's arguments, as bytes.
QList<QByteArray> bashWords(const QByteArray& text)
{
    // Runs a real bash as the judge of how the text splits; --norc and --noprofile keep the user's
    // startup files from changing what it does.
    QProcess bash;
    // The text goes after printf unquoted, so bash itself splits, unquotes and expands it, and
    // printf then writes each resulting word followed by a NUL byte.
    bash.start(QStringLiteral("bash"), {"--norc", "--noprofile", "-c", "printf '%s\\0' " + text});
    // On a timeout of ten seconds or a non-zero exit, one marker word carrying bash's error output
    // comes back, so the comparison fails and shows why.
    if (!bash.waitForFinished(10000) || bash.exitCode() != 0)
        return {"<bash failed: " + bash.readAllStandardError() + ">"};
    // Splitting on NUL leaves one empty piece after the final terminator: for words "a" and "b"
    // the output "a\0b\0" splits into "a", "b", "", and the empty piece is dropped.
    QList<QByteArray> words = bash.readAllStandardOutput().split('\0');
    words.removeLast(); // after the last terminator
    return words;
}

// Keeps each word as raw bytes with no text decoding in between, so the words can be compared byte
// for byte with bash's output.
QList<QByteArray> toBytes(const std::vector<std::string>& words)
{
    QList<QByteArray> out;
    for (const std::string& w : words)
        out << QByteArray::fromStdString(w);
    return out;
}

// A file that exists in the source folder, used where a request's -F configuration file has to
// exist and be a regular file.
const QString kExistingFile = QStringLiteral(QM_SOURCE_DIR "/CMakeLists.txt");
} // namespace

// Table-driven tests: each _data slot fills rows that its matching slot runs one by one, and the
// remaining slots check single cases.
class TestMountRequest : public QObject
{
    Q_OBJECT
private slots:
    void splitWords_data();
    void splitWords();
    void wordsAsBashReadsThem_data();
    void wordsAsBashReadsThem();
    void quotedValuesReadBack();
    void readRequest_data();
    void readRequest();
    void classify_data();
    void classify();
    void mountTableFieldsDecoded();
    void sshDefaultsComeLast();
};

// Each row gives the text, whether its quotes are balanced, and the words expected; unbalanced
// rows expect no words at all.
void TestMountRequest::splitWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("balanced");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("quoted path, trailing blank")
        << "'/Users/user1/Projects' " << true << QStringList{"/Users/user1/Projects"};
    QTest::newRow("blank inside quotes")
        << "'/srv/My Files' " << true << QStringList{"/srv/My Files"};
    QTest::newRow("quoted host after user")
        << "user1@'[fd00::5]'" << true << QStringList{"user1@[fd00::5]"};
    // The usual way of writing a quote inside single quotes: close them, an escaped quote, open
    // again, which gives "it's".
    QTest::newRow("quote written as '\\''") << "'it'\\''s' " << true << QStringList{"it's"};
    QTest::newRow("double quotes") << "\"a b\" c" << true << QStringList{"a b", "c"};
    // Inside double quotes a backslash escapes only a quote, a backslash or a dollar sign here;
    // before n it stays, giving a backslash and n.
    QTest::newRow("escapes inside double quotes")
        << "\"x\\\"y\\\\z\\$w\\n\"" << true << QStringList{"x\"y\\z$w\\n"};
    QTest::newRow("backslash outside quotes") << "a\\ b\\'c" << true << QStringList{"a b'c"};
    // A backslash before a line end removes both, joining "a" and "b" into one word.
    QTest::newRow("backslash line end joins") << "a\\\nb" << true << QStringList{"ab"};
    // Empty quotes still make a word, so two pairs give two empty words, while blanks alone give
    // none.
    QTest::newRow("empty quotes are a word") << "'' \"\"" << true << QStringList{"", ""};
    QTest::newRow("only blanks") << " \t\n " << true << QStringList{};
    QTest::newRow("empty") << "" << true << QStringList{};
    QTest::newRow("options as joined by the wrapper")
        << " -o volname='Projects'  -o reconnect " << true
        << QStringList{"-o", "volname=Projects", "-o", "reconnect"};
    QTest::newRow("quotes glued to text")
        << "-o 'ssh_command=touch x'y" << true << QStringList{"-o", "ssh_command=touch xy"};
    // The quote after "it" closes the first quote, so the last quote opens a new one that is never
    // closed.
    QTest::newRow("unclosed single quote") << "'/srv/it's' " << false << QStringList{};
    QTest::newRow("unclosed double quote") << "\"abc" << false << QStringList{};
    // The last double quote is escaped by the backslash before it, so the opening one is never
    // closed.
    QTest::newRow("escaped closing double quote") << "\"abc\\\"" << false << QStringList{};
    QTest::newRow("lone backslash at end") << "abc\\" << false << QStringList{};
    // A backslash is taken as it stands inside single quotes, so the second quote closes them and
    // the last one is left open.
    QTest::newRow("backslash does not escape in single quotes")
        << "'a\\'b'" << false << QStringList{};
}

void TestMountRequest::splitWords()
{
    QFETCH(QString, text);
    QFETCH(bool, balanced);
    QFETCH(QStringList, words);
    // Starts with a word already in the vector, to show that splitWords empties it instead of
    // adding to it, both when it succeeds and when it refuses.
    std::vector<std::string> out{"left over"};
    QCOMPARE(voskel3::splitWords(text.toStdString(), out), balanced);
    QCOMPARE(toList(out), words);
}

// Accepted rows are compared with what bash really makes of them; refused rows are texts whose
// words bash could change, or which it could read as more than one command.
void TestMountRequest::wordsAsBashReadsThem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("quoted path") << QByteArray("'/srv/My Files' ") << true;
    QTest::newRow("quoted host after user") << QByteArray("user1@'[fd00::5]'") << true;
    QTest::newRow("quote written as '\\''") << QByteArray("'it'\\''s' ") << true;
    QTest::newRow("escapes in double quotes") << QByteArray("\"x\\\"y\\\\z\\$w\\n\"") << true;
    QTest::newRow("backslashes outside quotes") << QByteArray("a\\ b\\'c\\\nd") << true;
    QTest::newRow("empty quotes, blanks, tabs") << QByteArray("'' \"\" \t x\t") << true;
    QTest::newRow("line end in single quotes") << QByteArray("'a\nb' ") << true;
    QTest::newRow("characters bash takes as they are") << QByteArray("%=^]}+,.:@-_") << true;
    QTest::newRow("escaped option value") << QByteArray("-o volname='x\\,y'") << true;
    // A command substitution of printf inside double quotes, holding nothing but three-digit octal
    // escapes, is accepted; the refused printf rows further down vary this form one point at a
    // time.
    QTest::newRow("printed control character")
        << QByteArray("'/Volumes/a'\"$(printf '\\001')\"'b' ") << true;
    QTest::newRow("printed bytes of one character at the start")
        << QByteArray("\"$(printf '\\302\\206')\"u@h") << true;
    // Pieces glued into one word: single-quoted text, printed bytes, an empty quote and an escaped
    // quote, which must all join into a single word just as bash joins them.
    QTest::newRow("two pieces and an empty end")
        << QByteArray("'v'\"$(printf '\\011')\"''\\''x'\"$(printf '\\033\\177')\"'' ") << true;

    // Each of the rows that follow is refused, however bash itself would treat that text.
    QTest::newRow("variable in double quotes") << QByteArray("\"$HOME\"") << false;
    QTest::newRow("variable") << QByteArray("$USER") << false;
    QTest::newRow("command substitution") << QByteArray("$(touch x)") << false;
    QTest::newRow("backticks") << QByteArray("`id`") << false;
    QTest::newRow("backticks in double quotes") << QByteArray("\"`id`\"") << false;
    QTest::newRow("tilde") << QByteArray("~/x") << false;
    QTest::newRow("tilde after equals") << QByteArray("volname=~") << false;
    QTest::newRow("globs") << QByteArray("/*") << false;
    QTest::newRow("question mark") << QByteArray("/tm?") << false;
    QTest::newRow("bracket") << QByteArray("/[t]mp") << false;
    QTest::newRow("braces") << QByteArray("{a,b}") << false;
    QTest::newRow("history") << QByteArray("a!b") << false;
    QTest::newRow("history in double quotes") << QByteArray("\"a!b\"") << false;
    QTest::newRow("command separator") << QByteArray("a;b") << false;
    // Here the line end has a word after it, so bash would run that word as a second command; in
    // the row after it only blanks follow, and one word remains.
    QTest::newRow("unquoted line end") << QByteArray("a\nb") << false;
    QTest::newRow("line end with only blanks after it") << QByteArray("a \n \n") << true;
    QTest::newRow("background") << QByteArray("a&") << false;
    QTest::newRow("pipe") << QByteArray("a|b") << false;
    QTest::newRow("redirection") << QByteArray("a>b") << false;
    QTest::newRow("parentheses") << QByteArray("(a)") << false;
    QTest::newRow("comment") << QByteArray("a #b") << false;
    // In the rows that follow, the printf piece differs from the accepted form: extra text, a
    // short escape, the bytes NUL, line end or past 255, no escape at all, a format, or no double
    // quotes.
    QTest::newRow("printf piece with more text") << QByteArray("\"$(printf '\\001')x\"") << false;
    QTest::newRow("printf piece, short octal") << QByteArray("\"$(printf '\\1')\"") << false;
    QTest::newRow("printf piece, NUL") << QByteArray("\"$(printf '\\000')\"") << false;
    QTest::newRow("printf piece, line end") << QByteArray("\"$(printf '\\012')\"") << false;
    QTest::newRow("printf piece, past a byte") << QByteArray("\"$(printf '\\400')\"") << false;
    QTest::newRow("printf piece, empty") << QByteArray("\"$(printf '')\"") << false;
    QTest::newRow("printf with a format") << QByteArray("\"$(printf '%s' x)\"") << false;
    QTest::newRow("printf piece not in double quotes") << QByteArray("$(printf '\\001')") << false;
}

// Every text the library accepts gives exactly the words bash makes of it;
// what it cannot read as bash does it refuses.
void TestMountRequest::wordsAsBashReadsThem()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    // Starts with a word already in the vector, so a refusal has to empty it, and no partial words
    // are left behind.
    std::vector<std::string> words{"left over"};
    QCOMPARE(voskel3::splitWords(text.toStdString(), words), accepted);
    // An accepted text must give exactly bash's bytes; a refused one must give an empty list.
    if (accepted)
        QCOMPARE(toBytes(words), bashWords(text));
    else
        QVERIFY(words.empty());
}

// Values with every kind of character, quoted as the command line quotes
// them: read back as bash reads them, which is the value itself.
void TestMountRequest::quotedValuesReadBack()
{
    // Values full of shell metacharacters, a non-ASCII letter, a line end, two C1 control
    // characters and DEL, all of which the quoting has to carry through unchanged.
    QStringList values{QStringLiteral("it's $HOME `id` ~ *?[x]{a,b}!#;&|<>()"),
                       QStringLiteral("/Volumes/My Files/ü"), QStringLiteral("a\nb"),
                       QStringLiteral("\u0085x\u009f"), QStringLiteral("\x7f")};
    // Adds each control character from 1 to 31 except the line end, once placed around a quote and
    // once on its own; the line end is already covered by "a\nb".
    for (int c = 1; c < 0x20; ++c)
        if (c != '\n')
            values << QStringLiteral("a%1'b%1").arg(QChar(c)) << QString(QChar(c));
    for (const QString& value : values) {
        // The quoting that the command line uses; its output is read back here in two ways, by the
        // library and by bash.
        const QByteArray quoted = ShellQuote::quote(value).toUtf8();
        std::string word;
        // singleWord must accept the quoted text as exactly one word; on failure the quoted text
        // is printed.
        QVERIFY2(voskel3::singleWord(quoted.toStdString(), word), quoted.constData());
        QCOMPARE(QByteArray::fromStdString(word), value.toUtf8());
        // Bash must make the same single word of it, so the library and the shell agree on every
        // value.
        QCOMPARE(bashWords(quoted), QList<QByteArray>{value.toUtf8()});
    }
}

// Each row gives the four texts of a request, whether it is for macFUSE, the expected code, and
// for accepted rows the sshfs words.
void TestMountRequest::readRequest_data()
{
    QTest::addColumn<QString>("userAndHost");
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("macFuse");
    QTest::addColumn<int>("code");
    // For accepted requests: the sshfs words "user@host:path", mount point,
    // options..., and "-F" with the configuration file when one is given.
    QTest::addColumn<QStringList>("words");

    // An accepted request is reported with the same code as a finished mount.
    const int ok = VOSKEL3_MOUNTED;
    const int refused = VOSKEL3_REFUSED_INPUT;
    const QString cfg = kExistingFile;

    // On Linux the volume name option is dropped and reconnect is kept; quotes and trailing blanks
    // are removed from the paths.
    QTest::newRow("volume name and reconnect (Linux)")
        << "user1@192.0.2.10"
        << "'/Users/user1/Projects' "
        << "'/Volumes/Projects-now' "
        << " -o volname='Projects'  -o reconnect " << false << ok
        << QStringList{"user1@192.0.2.10:/Users/user1/Projects", "/Volumes/Projects-now", "-o",
                       "reconnect"};
    // With macFUSE the volume name and icon options are kept, with their quotes removed and the
    // blank inside the icon path kept.
    QTest::newRow("volume name and icon kept for macFUSE")
        << "u@h"
        << "'/p' "
        << "'/Volumes/p' "
        << " -o volname='My Disk'  -o modules=volicon,iconpath='/a b/sshfs.icns' " << true << ok
        << QStringList{"u@h:/p",          "/Volumes/p", "-o",
                       "volname=My Disk", "-o",         "modules=volicon,iconpath=/a b/sshfs.icns"};
    // Escaped commas and backslashes stay escaped in the option text, so that the mount library
    // reads them as part of the value.
    QTest::newRow("escaped comma and backslash kept for macFUSE")
        << "u@h"
        << "'/p' "
        << "'/Volumes/p' "
        << "-o volname='a\\,b\\\\c'  -o modules=volicon,iconpath='/i\\,x.icns' " << true << ok
        << QStringList{"u@h:/p", "/Volumes/p",
                       "-o",     "volname=a\\,b\\\\c",
                       "-o",     "modules=volicon,iconpath=/i\\,x.icns"};
    // On Linux the whole volume name option is left out, so the ssh_command written after the
    // escaped comma never reaches sshfs.
    QTest::newRow("escaped comma left out on Linux")
        << "u@h"
        << "'/p' "
        << "'/Volumes/p' "
        << "-o volname='a\\,ssh_command=x' " << false << ok << QStringList{"u@h:/p", "/Volumes/p"};
    QTest::newRow("icon left out on Linux") << "u@h"
                                            << "'/p' "
                                            << "'/Volumes/p' "
                                            << "-o modules=volicon,iconpath='/x.icns' " << false
                                            << ok << QStringList{"u@h:/p", "/Volumes/p"};
    // The -F file is taken out of the options and comes last; the other options keep their order:
    // -p 22, -o reconnect, -C.
    QTest::newRow("quoted host, blank in path, config, port, compression")
        << "user1@'[fd00::5]'"
        << "'/srv/My Files' "
        << "'/Volumes/share' "
        << "-F '" + cfg + "'  -p 22  -o reconnect  -C " << false << ok
        << QStringList{"user1@[fd00::5]:/srv/My Files",
                       "/Volumes/share",
                       "-p",
                       "22",
                       "-o",
                       "reconnect",
                       "-C",
                       "-F",
                       cfg};
    QTest::newRow("every plain option")
        << "u@h"
        << "'/p' "
        << "'/m' "
        << "-o default_permissions  -o allow_other  -o reconnect  -o follow_symlinks  -C " << false
        << ok
        << QStringList{"u@h:/p", "/m",        "-o", "default_permissions", "-o", "allow_other",
                       "-o",     "reconnect", "-o", "follow_symlinks",     "-C"};
    QTest::newRow("no options") << "u@h"
                                << "'/p' "
                                << "'/m' "
                                << "" << false << ok << QStringList{"u@h:/p", "/m"};
    // An empty remote path leaves nothing after the colon: "u@h:".
    QTest::newRow("empty remote path: home folder")
        << "u@h"
        << "'' "
        << "'/m' "
        << "" << false << ok << QStringList{"u@h:", "/m"};
    // 65535 is accepted; 0 and 65536 are refused further down, which fixes the range at 1 to
    // 65535.
    QTest::newRow("highest port") << "u@h"
                                  << "'/p' "
                                  << "'/m' "
                                  << "-p 65535 " << false << ok
                                  << QStringList{"u@h:/p", "/m", "-p", "65535"};

    const QStringList none;
    // Options that would make ssh run a command of its own are refused.
    QTest::newRow("ProxyCommand") << "u@h"
                                  << "'/p' "
                                  << "'/m' "
                                  << "-o ProxyCommand='touch /tmp/x' " << false << refused << none;
    QTest::newRow("ssh_command") << "u@h"
                                 << "'/p' "
                                 << "'/m' "
                                 << "-o 'ssh_command=touch /tmp/x' " << false << refused << none;
    QTest::newRow("LocalCommand") << "u@h"
                                  << "'/p' "
                                  << "'/m' "
                                  << "-o LocalCommand=id -o PermitLocalCommand=yes " << false
                                  << refused << none;
    // A comma-separated option is checked item by item, so a forbidden item after a comma is
    // found.
    QTest::newRow("option smuggled after a comma")
        << "u@h"
        << "'/p' "
        << "'/m' "
        << "-o reconnect,ssh_command=x " << false << refused << none;
    // With macFUSE an unescaped comma would end the volume name, so ssh_command would be read as
    // an option of its own.
    QTest::newRow("comma inside a volume name")
        << "u@h"
        << "'/p' "
        << "'/m' "
        << "-o volname='a,ssh_command=x' " << true << refused << none;
    // A final backslash has nothing to escape, so the icon path is refused.
    QTest::newRow("lone backslash ending an icon path")
        << "u@h"
        << "'/p' "
        << "'/m' "
        << "-o modules=volicon,iconpath='a\\' " << true << refused << none;
    // -o and its value must be separate words; joined, or quoted into one word as in the row after
    // the next, they are refused.
    QTest::newRow("option glued to -o") << "u@h"
                                        << "'/p' "
                                        << "'/m' "
                                        << "-oreconnect " << false << refused << none;
    QTest::newRow("-o without a value") << "u@h"
                                        << "'/p' "
                                        << "'/m' "
                                        << "-o " << false << refused << none;
    QTest::newRow("two options as one word") << "u@h"
                                             << "'/p' "
                                             << "'/m' "
                                             << "'-o reconnect' " << false << refused << none;
    QTest::newRow("port 0") << "u@h"
                            << "'/p' "
                            << "'/m' "
                            << "-p 0 " << false << refused << none;
    QTest::newRow("port too high") << "u@h"
                                   << "'/p' "
                                   << "'/m' "
                                   << "-p 65536 " << false << refused << none;
    QTest::newRow("port with text") << "u@h"
                                    << "'/p' "
                                    << "'/m' "
                                    << "-p 22x " << false << refused << none;
    QTest::newRow("port missing") << "u@h"
                                  << "'/p' "
                                  << "'/m' "
                                  << "-p " << false << refused << none;
    // The -F file must exist and must not be a folder; an empty name is refused as well.
    QTest::newRow("config file missing")
        << "u@h"
        << "'/p' "
        << "'/m' "
        << "-F '/nonexistent/ssh_config' " << false << refused << none;
    QTest::newRow("config file empty") << "u@h"
                                       << "'/p' "
                                       << "'/m' "
                                       << "-F '' " << false << refused << none;
    QTest::newRow("config file is a folder")
        << "u@h"
        << "'/p' "
        << "'/m' "
        << "-F '" QM_SOURCE_DIR "' " << false << refused << none;
    QTest::newRow("unknown flag") << "u@h"
                                  << "'/p' "
                                  << "'/m' "
                                  << "-C -f " << false << refused << none;
    QTest::newRow("unbalanced options") << "u@h"
                                        << "'/p' "
                                        << "'/m' "
                                        << "-o 'reconnect " << false << refused << none;
    // A user or host that starts with a dash is refused, even when its quotes would hide the dash.
    QTest::newRow("user begins with -") << "-oProxyCommand=x@h"
                                        << "'/p' "
                                        << "'/m' "
                                        << "" << false << refused << none;
    QTest::newRow("host begins with -") << "u@'-oProxyCommand=x'"
                                        << "'/p' "
                                        << "'/m' "
                                        << "" << false << refused << none;
    QTest::newRow("no host") << "u@"
                             << "'/p' "
                             << "'/m' "
                             << "" << false << refused << none;
    // User and host must make exactly one word.
    QTest::newRow("user and host in two words") << "my user@h"
                                                << "'/p' "
                                                << "'/m' "
                                                << "" << false << refused << none;
    QTest::newRow("quote inside the remote path") << "u@h"
                                                  << "'/srv/it's' "
                                                  << "'/m' "
                                                  << "" << false << refused << none;
    // A control character printed by bash's printf form is accepted, and the mount point then
    // holds that byte itself.
    QTest::newRow("control character in the mount point, as bash prints it")
        << "u@h"
        << "'/p' "
        << "'/Volumes/a'\"$(printf '\\001')\"'b' "
        << "" << false << ok
        << QStringList{"u@h:/p", "/Volumes/a\x01"
                                 "b"};
    QTest::newRow("expansion in the mount point") << "u@h"
                                                  << "'/p' "
                                                  << "'/Volumes/'$HOME "
                                                  << "" << false << refused << none;
    QTest::newRow("mount point begins with -") << "u@h"
                                               << "'/p' "
                                               << "'-o' "
                                               << "" << false << refused << none;
    QTest::newRow("two mount points") << "u@h"
                                      << "'/p' "
                                      << "'/a' '/b' "
                                      << "" << false << refused << none;
    // An empty mount point gets a code of its own rather than the general refusal.
    QTest::newRow("no mount point") << "u@h"
                                    << "'/p' "
                                    << "'' "
                                    << "" << false << int(VOSKEL3_NO_MOUNT_POINT) << none;
}

void TestMountRequest::readRequest()
{
    QFETCH(QString, userAndHost);
    QFETCH(QString, remotePath);
    QFETCH(QString, mountPoint);
    QFETCH(QString, options);
    QFETCH(bool, macFuse);
    QFETCH(int, code);
    QFETCH(QStringList, words);

    voskel3::MountRequest request;
    std::string reason;
    // The temporary QByteArrays from toUtf8 live until the end of this full expression, so the
    // pointers given to readRequest stay valid during the call.
    const std::int32_t got = voskel3::readRequest(
        userAndHost.toUtf8().constData(), remotePath.toUtf8().constData(),
        mountPoint.toUtf8().constData(), options.toUtf8().constData(), macFuse, request, reason);
    QCOMPARE(got, code);
    if (code == VOSKEL3_MOUNTED) {
        // Rebuilds the words in the order the expected lists use: "user@host:path", then the mount
        // point, then the options.
        QStringList sshfsWords{
            QString::fromStdString(request.userAndHost + ":" + request.remotePath),
            QString::fromStdString(request.mountPoint)};
        sshfsWords << toList(request.options);
        // The configuration file is added with -F only when the request has one.
        if (!request.configFile.empty())
            sshfsWords << "-F" << QString::fromStdString(request.configFile);
        QCOMPARE(sshfsWords, words);
    } else {
        // Every refusal must come with a reason text.
        QVERIFY(!reason.empty());
    }
}

void TestMountRequest::classify_data()
{
    QTest::addColumn<voskel3::Observation>("seen");
    QTest::addColumn<int>("code");

    // Builds the observation of a process that exited with the given status and output; the other
    // fields keep their defaults.
    auto exited = [](int status, const char* output = "") {
        voskel3::Observation o;
        o.exited = true;
        o.exitStatus = status;
        o.output = output;
        return o;
    };
    // Start failures: ENOENT and ENOTDIR both map to 127, while EACCES maps to -2, as for missing
    // ssh.
    voskel3::Observation notFound;
    notFound.started = false;
    notFound.startError = ENOENT;
    voskel3::Observation notADirectory = notFound;
    notADirectory.startError = ENOTDIR;
    voskel3::Observation notExecutable = notFound;
    notExecutable.startError = EACCES;
    // Status 0 together with a present mount is the only success; the warning in the output does
    // not change that.
    voskel3::Observation mounted = exited(0, "Warning: Permanently added '[127.0.0.1]:2222'.");
    mounted.mounted = true;
    // Status and mount that disagree, in either direction, give 2.
    voskel3::Observation failedButMountThere = exited(1);
    failedButMountThere.mounted = true;
    voskel3::Observation late;
    late.deadlinePassed = true;
    voskel3::Observation lateUnreachable = late;
    lateUnreachable.output = "ssh: connect to host 192.0.2.1 port 22: Connection timed out";
    voskel3::Observation killed;
    killed.exited = false;

    QTest::newRow("no program") << notFound << 127;
    QTest::newRow("path through a file") << notADirectory << 127;
    QTest::newRow("not executable") << notExecutable << -2;
    QTest::newRow("mounted") << mounted << 0;
    QTest::newRow("status 0 without a mount") << exited(0) << 2;
    QTest::newRow("non-zero status with a mount") << failedButMountThere << 2;
    // A permission-denied line decides the outcome (1) even with the reset line after it.
    QTest::newRow("wrong password")
        << exited(1, "qm@127.0.0.1: Permission denied (publickey,password).\n"
                     "read: Connection reset by peer\n")
        << 1;
    QTest::newRow("letter case ignored") << exited(1, "PERMISSION DENIED") << 1;
    QTest::newRow("too many failures")
        << exited(1, "Received disconnect from 10.0.0.1 port 22:2: Too many authentication "
                     "failures")
        << 1;
    QTest::newRow("after a host-key warning")
        << exited(1, "Warning: Permanently added 'h' (ED25519) to the list of known hosts.\n"
                     "u@h: Permission denied (password).")
        << 1;
    // Connection failures of any kind give 255; the reset line that follows does not change that.
    QTest::newRow("refused") << exited(1,
                                       "ssh: connect to host 127.0.0.1 port 1: Connection refused\n"
                                       "read: Connection reset by peer\n")
                             << 255;
    QTest::newRow("unknown host")
        << exited(1, "ssh: Could not resolve hostname nohost: Name or service not known") << 255;
    QTest::newRow("timed out")
        << exited(1, "ssh: connect to host 192.0.2.1 port 22: Connection timed out") << 255;
    QTest::newRow("closed before the banner")
        << exited(1, "kex_exchange_identification: Connection closed by remote host") << 255;
    QTest::newRow("reset by the server")
        << exited(1, "Connection reset by 192.0.2.1 port 22\nread: Connection reset by peer")
        << 255;
    // A failed host key check gives 4, whether the key changed or was unknown.
    QTest::newRow("changed host key")
        << exited(1, "@@@@@@@@@@@\n@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\n"
                     "Host key verification failed.")
        << 4;
    QTest::newRow("unknown host key refused") << exited(1, "Host key verification failed.") << 4;
    // A reset line on its own names no cause and gives 2, like the other unclassified failures.
    QTest::newRow("sshfs's own reset line names no cause")
        << exited(1, "read: Connection reset by peer\n") << 2;
    QTest::newRow("bad mount point")
        << exited(1, "sshfs: bad mount point `/x': No such file or directory") << -1;
    QTest::newRow("ssh missing") << exited(1, "failed to execute 'ssh': No such file or directory")
                                 << -2;
    QTest::newRow("no such remote folder")
        << exited(1, "u@h:/nope: No such file or directory") << 2;
    // A passed deadline gives 124, unless the output names a connection failure, as in the row
    // after it, which then gives 255.
    QTest::newRow("deadline") << late << 124;
    QTest::newRow("deadline, unreachable") << lateUnreachable << 255;
    // A process that did not exit on its own, ended by a signal, gives 2.
    QTest::newRow("ended by a signal") << killed << 2;
}

void TestMountRequest::classify()
{
    QFETCH(voskel3::Observation, seen);
    QFETCH(int, code);
    QCOMPARE(voskel3::classify(seen), code);
}

void TestMountRequest::mountTableFieldsDecoded()
{
    // The octal escapes of a mount table field are decoded: by the expected text, \040 becomes a
    // blank, \011 a tab and \134 a backslash.
    QCOMPARE(voskel3::decodeMountField("/tmp/My\\040Disk\\011x\\134y"), "/tmp/My Disk\tx\\y");
    // A backslash not followed by three octal digits stays as it is.
    QCOMPARE(voskel3::decodeMountField("/plain\\9"), "/plain\\9");
}

void TestMountRequest::sshDefaultsComeLast()
{
    // ssh keeps the first value it reads: the user's files come first.
    const QString own = QString::fromStdString(voskel3::sshDefaultsText("/run/x/user-1", 7));
    QVERIFY(own.contains("Include \"/run/x/user-1\"\nHost *\n"
                         "  StrictHostKeyChecking accept-new\n  ConnectTimeout 7\n"));
    // With an empty path, the user's configuration and then the system's are included before the
    // defaults; contains leaves room for other text around them.
    const QString usual = QString::fromStdString(voskel3::sshDefaultsText("", 10));
    QVERIFY(usual.contains("Include ~/.ssh/config\nInclude /etc/ssh/ssh_config\nHost *\n"
                           "  StrictHostKeyChecking accept-new\n  ConnectTimeout 10\n"));
}

QTEST_GUILESS_MAIN(TestMountRequest)
#include "tst_mountrequest.moc"
