#include "core/CommandLine.h"

#include "core/BMString.h"
#include "platform/ShellQuote.h"

namespace CommandLine {

namespace {

// The plain rendering wraps a host or path in single quotes when it holds one
// of these: "[", blank, "]", backtick, backslash.
const QString PlainQuoteChars = QStringLiteral("[ ]`\\");

// The Linux line's first command, before the quoted mount point, and what
// joins it to the sshfs command.
const QString MakeFolderCommand = QStringLiteral("mkdir -p -- ");
const QString AndThen = QStringLiteral(" && ");

bool PlainNeedsQuotes(const QString& value)
{
    return BMString::FindChar(value, PlainQuoteChars);
}

// value written where a format puts it outside any quotes. Blanks before and
// after it stay outside the quotes: they only separate words, as they would
// in the bare format.
QString BareWord(const QString& value)
{
    qsizetype first = 0;
    while (first < value.size() && value.at(first) == QLatin1Char(' '))
        ++first;
    qsizetype last = value.size();
    while (last > first && value.at(last - 1) == QLatin1Char(' '))
        --last;
    return value.left(first) + ShellWord(value.mid(first, last - first)) + value.mid(last);
}

bool IsFuseOption(const QString& format)
{
    qsizetype i = 0;
    while (i < format.size() && format.at(i).isSpace())
        ++i;
    return format.mid(i).startsWith(QLatin1String("-o "));
}

// Fills the one "%s" of a quoted-rendering format with value, written so that
// the shell hands the option exactly value: inside the format's single quotes
// the value's own quotes are escaped, outside them a value with special
// characters is quoted. The value of an "-o" option also has its commas and
// backslashes escaped.
QString FillQuoted(const QString& format, const QString& value)
{
    const QString v = IsFuseOption(format) ? EscapeOptionValue(value) : value;
    const qsizetype at = BMString::IndexOfMark(format);
    if (at < 0)
        return format + BareWord(v);
    const QString before = format.left(at);
    // Further marks have no argument: dropped, as FormatString drops them.
    const QString after = BMString::FormatString(format.mid(at + 2), QStringList{});
    const bool quoted = before.count(QLatin1Char('\'')) % 2 == 1;
    return before + (quoted ? ShellQuote::escapeInsideSingleQuotes(v) : BareWord(v)) + after;
}

QString FillPlain(const QString& format, const QString& value)
{
    return BMString::FormatString(format, QStringList{value});
}

} // namespace

QString ShellWord(const QString& value)
{
    return ShellQuote::needsQuoting(value) ? ShellQuote::quote(value) : value;
}

QString EscapeOptionValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(','))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString EscapeForDoubleQuotes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
        case '"':
        case '$':
        case '`':
            out += QLatin1Char('\\');
            out += c;
            break;
        case '!':
            out += QLatin1String("\"'!'\"");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool RefusedUserOrServer(const QString& value)
{
    return value.trimmed().startsWith(QLatin1Char('-'));
}

bool RefusedAliasName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.startsWith(QLatin1Char('-')) || trimmed.contains(QLatin1Char('='));
}

Lines Build(const Input& input)
{
    Lines out;
    WrapperValues& wrapper = out.wrapper;
    QStringList quoted;
    QStringList plain;

    wrapper.options.clear();
    wrapper.command = SshfsCommand;
    quoted << SshfsCommand;
    plain << SshfsCommand;

    // User and host: one word with the remote path that follows.
    const QString host = input.server.trimmed();
    const QString user = input.userName.trimmed();
    const QString quotedUserHost =
        BMString::FormatString(QStringLiteral(" %s@%s"), {ShellWord(user), ShellWord(host)});
    const QString plainHost =
        PlainNeedsQuotes(host) ? BMString::FormatString(QStringLiteral("'%s'"), {host}) : host;
    quoted << quotedUserHost;
    plain << BMString::FormatString(QStringLiteral(" %s@%s"), {user, plainHost});
    wrapper.userAndHost = quotedUserHost.trimmed();

    // Remote path: always quoted in the quoted rendering.
    const QString path = input.remotePath.trimmed();
    const QString quotedPath = QLatin1Char(':') + ShellQuote::quote(path) + QLatin1Char(' ');
    quoted << quotedPath;
    QString remote = quotedPath;
    while (remote.startsWith(QLatin1Char(':')))
        remote.remove(0, 1);
    wrapper.remotePath = remote;
    plain << FillPlain(PlainNeedsQuotes(path) ? QStringLiteral(":'%s' ") : QStringLiteral(":%s "),
                       path);

    // Mount point under the mount root.
    const QString mountPoint = input.mountPoint.trimmed();
    const QString quotedMountPoint =
        ShellQuote::quote(input.mountRoot + mountPoint) + QLatin1Char(' ');
    wrapper.mountPoint = quotedMountPoint;
    quoted << quotedMountPoint;
    plain << BMString::FormatString(QStringLiteral("%s%s "), {input.mountRoot, mountPoint});

    // Volume name.
    const bool macFuse = input.dialect == Dialect::MacOS;
    const QString volumeName = input.volumeName.trimmed();
    if (macFuse && !volumeName.isEmpty()) {
        const QString piece = FillQuoted(QStringLiteral(" -o volname='%s' "), volumeName);
        quoted << piece;
        wrapper.options << piece;
        plain << FillPlain(QStringLiteral(" -o volname=%s "), volumeName);
    }

    // Options with a value.
    for (const ValueOption* option : {&input.configFile, &input.iconFile, &input.port}) {
        if (!option->ticked || (option == &input.iconFile && !macFuse))
            continue;
        const QString piece = FillQuoted(option->format, option->value);
        quoted << piece;
        wrapper.options << piece;
        plain << FillPlain(option->plainFormat, option->value);
    }

    // Fixed options.
    for (const FixedOption* option : {&input.defaultPermission, &input.otherUserAccess,
                                      &input.reconnect, &input.symLink, &input.compress}) {
        if (!option->ticked)
            continue;
        quoted << option->text;
        wrapper.options << option->text;
        plain << option->text;
    }

    out.quoted = BMString::CatStrFromArray(quoted);
    out.plain = BMString::CatStrFromArray(plain);

    // Linux FUSE mounts only on a folder that exists, and nothing else makes
    // the suggested one: the line makes it first, and mounts only when it could.
    if (!macFuse) {
        out.quoted = MakeFolderCommand + ShellQuote::quote(input.mountRoot + mountPoint) + AndThen +
                     out.quoted;
        out.plain = MakeFolderCommand + input.mountRoot + mountPoint + AndThen + out.plain;
    }

    if (input.makeAlias) {
        const QString aliasName = input.aliasName.trimmed();
        out.quoted = QStringLiteral("alias ") + ShellWord(aliasName) + QStringLiteral("=\"") +
                     EscapeForDoubleQuotes(out.quoted) + QLatin1Char('"');
        out.plain = BMString::FormatString(QStringLiteral("alias %s= %s"), {aliasName, out.plain});
    }
    return out;
}

} // namespace CommandLine
