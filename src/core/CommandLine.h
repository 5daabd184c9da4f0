#pragma once
// The sshfs command line that the two option panels describe, built from plain
// values so that it can be made and checked without any window.
//
// Two renderings come out of one build:
// - the quoted command line, which is shown, copied, sent to the background
//   shell and written into scripts and start-up files. Every value in it is
//   safe for bash, dash and zsh: a value holding a character special to the
//   shell is single-quoted (a "'" inside written as '\''), values that go into
//   an "-o" option have "\" and "," escaped so that they stay one option, and
//   the alias form escapes what double quotes would expand. A value without
//   special characters is spelt exactly as typed. Control characters other
//   than the line feed never appear raw (an interactive shell would take them
//   as editing or signal keys): a "$(printf '\NNN')" piece makes them.
// - the plain command line, a readable form that nothing runs.
// The mount wrapper's values are the quoted pieces.
//
// Two dialects: the macOS line carries the volume-name and volume-icon options
// of macFUSE; the Linux line leaves both out (Linux FUSE refuses them), in
// every rendering and in the mount wrapper's options. Linux FUSE also needs a
// mount point that exists, where macFUSE makes one under /Volumes itself: in
// both renderings the Linux line makes it first and mounts only when that
// worked ("mkdir -p -- '<mount point>' && /usr/local/bin/sshfs ..."), also
// inside an alias's double quotes. The mount wrapper's values are the same in
// both dialects: the direct mount makes its mount point itself.

#include <QString>
#include <QStringList>

namespace CommandLine {

enum class Dialect
{
    MacOS,
    Linux
};

// The dialect of the system the program runs on.
#ifdef __APPLE__
inline constexpr Dialect HostDialect = Dialect::MacOS;
#else
inline constexpr Dialect HostDialect = Dialect::Linux;
#endif

// The sshfs command of every line (with its trailing blank); the macOS line
// starts with it.
inline const QString SshfsCommand = QStringLiteral("/usr/local/bin/sshfs ");

// An option box bound to a text field, such as the port or the SSH
// configuration file. value is what the box's CheckAndGetText gives: the
// field's text as typed, or the box's default value when the field is blank.
struct ValueOption
{
    bool ticked = false;
    QString value;
    QString format;      // quoted format with one "%s", e.g. "-F '%s' "
    QString plainFormat; // plain format with one "%s", e.g. "-F %s "
};

// An option box with a fixed option text, such as "-o reconnect ".
struct FixedOption
{
    bool ticked = false;
    QString text;
};

// Everything the builder reads. Texts are taken as the controls hold them;
// the builder trims what must be trimmed.
struct Input
{
    Dialect dialect = HostDialect;
    QString mountRoot; // the volumes folder with its trailing "/", used untrimmed
    QString userName;
    QString server;
    QString remotePath;
    QString mountPoint;
    QString volumeName; // macOS only

    // Options with a value, in the order the line takes them.
    ValueOption configFile;
    ValueOption iconFile; // macOS only
    ValueOption port;

    // Fixed options, in the order the line takes them.
    FixedOption defaultPermission;
    FixedOption otherUserAccess;
    FixedOption reconnect;
    FixedOption symLink;
    FixedOption compress;

    bool makeAlias = false;
    QString aliasName;
};

// What a build leaves in the mount wrapper: the quoted pieces.
struct WrapperValues
{
    QString command;
    QString userAndHost;
    QString remotePath;
    QString mountPoint;
    QStringList options;
};

struct Lines
{
    QString quoted;
    QString plain;
    WrapperValues wrapper;
};

Lines Build(const Input& input);

// Values that no quoting can make work, which the actions refuse before a
// line is built. A user name or server (trimmed) beginning with "-": the
// user@host word would reach sshfs as an option (and ssh refuses such names).
bool RefusedUserOrServer(const QString& value);
// An alias name (trimmed) holding "=", which would end the name and define
// another alias, or beginning with "-", which the alias command takes as an
// option. The empty name is not refused here.
bool RefusedAliasName(const QString& name);

// The value as one shell word: unchanged when it holds no character special
// to the shell (an empty value stays empty), else single-quoted, with its
// control characters made by printf outside the quotes.
QString ShellWord(const QString& value);

// The value escaped for an "-o" option's value: "\" as "\\" and "," as "\,".
QString EscapeOptionValue(const QString& value);

// text written inside a double-quoted shell word: "\", "\"", "$" and the
// backtick escaped with a backslash; "!" is put in single quotes outside the
// double quotes, so that an interactive shell's history expansion leaves it.
QString EscapeForDoubleQuotes(const QString& text);

} // namespace CommandLine
