/*
 * Produces text in the formats of dns-sd, ifconfig and networksetup from data gathered elsewhere.
 * Avahi browse lines are parsed into AvahiEvent values, and LineCutter splits raw output into
 * bounded lines. BrowseTranslator remembers which services it has shown, so each add or remove
 * becomes at most one dns-sd line. IfconfigText and ServiceOrderText render interface
 * descriptions, the latter with connection names from ParseNmcliConnections. Outside names pass
 * through Harmless before they are printed, so none can break a line.
 */
#include "netsearch/NetInfoStandIn.h"

#include <QLocale>

#include <algorithm>

namespace NetInfoStandIn {

// ---- dns-sd

QString UnescapeAvahiLabel(const QString& escaped)
{
    // Any bytes that are not valid UTF-8 after unescaping are replaced by fromUtf8.
    return QString::fromUtf8(UnescapedAvahiBytes(escaped));
}

QByteArray UnescapedAvahiBytes(const QString& escaped)
{
    const QByteArray in = escaped.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        // A backslash at the very end has nothing to escape and is kept as is.
        if (c != '\\' || i + 1 >= in.size()) {
            out += c;
            continue;
        }
        const auto digit = [&in](qsizetype at) {
            return at < in.size() && in.at(at) >= '0' && in.at(at) <= '9';
        };
        // Three decimal digits give one byte, so "My\032Mac" becomes "My Mac".
        if (digit(i + 1) && digit(i + 2) && digit(i + 3)) {
            const int value =
                (in.at(i + 1) - '0') * 100 + (in.at(i + 2) - '0') * 10 + (in.at(i + 3) - '0');
            // Above 255, as in "\300", the backslash only escapes the next character: '3' is kept
            // and "00" follows as plain text, giving "300".
            if (value <= 255) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += in.at(++i); // "\." "\\" and any other escaped character
    }
    return out;
}

QString Harmless(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Control characters (C0, DEL, C1) and the Unicode line and paragraph separators become
        // U+FFFD, so no name can start a new line or steer the printed output.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

std::optional<AvahiEvent> ParseAvahiLine(const QString& line)
{
    // "+;eth0;IPv4;name;_ssh._tcp;local": a name holds no raw ";" (it is escaped).
    const QStringList f = line.split(QLatin1Char(';'));
    // Fields after the sixth are ignored, and a first field other than "+" or "-" rejects the
    // line.
    if (f.size() < 6 || (f.at(0) != QLatin1String("+") && f.at(0) != QLatin1String("-")))
        return std::nullopt;
    // Only what avahi can print is taken in: every service is then
    // remembered in a few hundred bytes, and with at most two protocols.
    if (f.at(2) != QLatin1String("IPv4") && f.at(2) != QLatin1String("IPv6"))
        return std::nullopt;
    if (f.at(1).toUtf8().size() > MaxInterfaceNameBytes)
        return std::nullopt;
    // Lengths are checked on the unescaped bytes, which are what gets stored. The type is only
    // checked this way; it is kept in its escaped form.
    const QByteArray name = UnescapedAvahiBytes(f.at(3));
    const QByteArray domain = UnescapedAvahiBytes(f.at(5));
    if (name.isEmpty() || name.size() > MaxLabelBytes || domain.size() > MaxNameBytes ||
        f.at(4).isEmpty() || UnescapedAvahiBytes(f.at(4)).size() > MaxNameBytes)
        return std::nullopt;
    AvahiEvent e;
    e.added = f.at(0) == QLatin1String("+");
    e.interfaceName = f.at(1);
    e.protocol = f.at(2);
    // Unescaped first and made harmless after, so an escaped control character such as "\010" is
    // replaced too.
    e.name = Harmless(QString::fromUtf8(name));
    e.type = Harmless(f.at(4));
    e.domain = Harmless(QString::fromUtf8(domain));
    return e;
}

QString WithTrailingDot(const QString& name)
{
    return name.endsWith(QLatin1Char('.')) ? name : name + QLatin1Char('.');
}

namespace {
QString TimeStamp(const QDateTime& when)
{
    return when.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString Padded(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}
} // namespace

QStringList DnsSdHeader(const QString& serviceType, const QDateTime& now)
{
    // The C locale keeps day and month names in English whatever the system language.
    return {
        QStringLiteral("Browsing for ") + serviceType,
        QStringLiteral("DATE: ---%1---")
            .arg(QLocale::c().toString(now.date(), QStringLiteral("ddd dd MMM yyyy"))),
        TimeStamp(now) + QStringLiteral("  ...STARTING..."),
        QStringLiteral("Timestamp     A/R    Flags  if Domain               Service Type         "
                       "Instance Name")};
}

QString DnsSdLine(const QDateTime& when, bool added, int interfaceIndex, const QString& domain,
                  const QString& type, const QString& name)
{
    // As dns-sd prints it: "%s  %s %8X %3d %-20s %-20s %s".
    const int flags = added ? 2 : 0; // "Add" carries the add flag
    // For an add on interface 4 of type "_ssh._tcp" in domain "local", this gives "Add", the flags
    // as "2" right-aligned in 8 columns, "  4", then "local." and "_ssh._tcp." each padded to 20.
    // Longer values are not cut, so the later columns shift.
    return TimeStamp(when) + QStringLiteral("  ") +
           (added ? QStringLiteral("Add") : QStringLiteral("Rmv")) + QLatin1Char(' ') +
           QString::number(flags, 16).toUpper().rightJustified(8, QLatin1Char(' ')) +
           QLatin1Char(' ') + QString::number(interfaceIndex).rightJustified(3, QLatin1Char(' ')) +
           QLatin1Char(' ') + Padded(WithTrailingDot(domain), 20) + QLatin1Char(' ') +
           Padded(WithTrailingDot(type), 20) + QLatin1Char(' ') + name;
}

QList<QByteArray> LineCutter::Feed(const QByteArray& piece)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    // Each newline closes a line made of the carried bytes plus the piece up to it. A line longer
    // than MaxCarriedLine, or one whose start was dropped, is left out, and dropping ends at that
    // newline.
    for (qsizetype end = piece.indexOf('\n'); end >= 0; end = piece.indexOf('\n', from)) {
        const qsizetype length = end - from;
        if (!mDropping && mCarried.size() + length <= MaxCarriedLine)
            lines << mCarried + piece.mid(from, length);
        mCarried.clear();
        mDropping = false;
        from = end + 1;
    }
    const qsizetype rest = piece.size() - from;
    // The unfinished tail is carried into the next Feed. Once it would exceed MaxCarriedLine it is
    // thrown away, and mDropping drops the rest of that line. For example, 8 carried bytes and the
    // piece "abcde\nfg" make a 13-byte line, kept only if 13 ≤ MaxCarriedLine, and "fg" is
    // carried.
    if (mDropping || mCarried.size() + rest > MaxCarriedLine) {
        mCarried.clear();
        mDropping = true;
    } else {
        mCarried += piece.mid(from);
    }
    return lines;
}

BrowseTranslator::BrowseTranslator(std::function<int(const QString&)> indexNow)
    : mIndexNow(std::move(indexNow))
{
}

qsizetype BrowseTranslator::RemovedEntry(const QList<Seen>& list, const AvahiEvent& event) const
{
    // Only entries still holding the event's protocol can match, and the first match in list order
    // is taken.
    const auto first = [&](auto&& matches) -> qsizetype {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list.at(i).protocols.contains(event.protocol) && matches(list.at(i)))
                return i;
        return -1;
    };
    const int indexNow = mIndexNow(event.interfaceName);
    // The interface as it is now, else one of that name that has gone since.
    qsizetype at = first([&](const Seen& s) {
        return s.interfaceName == event.interfaceName && s.interfaceIndex == indexNow;
    });
    if (at < 0)
        at = first([&](const Seen& s) { return s.interfaceName == event.interfaceName; });
    // An interface that has gone has no name left to report: the oldest
    // service whose interface is no longer there.
    if (at < 0 && event.interfaceName == GoneInterfaceName)
        at = first([&](const Seen& s) { return mIndexNow(s.interfaceName) != s.interfaceIndex; });
    // -1 when no entry fits; Translate then prints nothing.
    return at;
}

QString BrowseTranslator::Translate(const AvahiEvent& event, const QDateTime& when)
{
    // Type, domain and name are joined by newlines, which Harmless has already replaced in all
    // three.
    const QString key =
        event.type + QLatin1Char('\n') + event.domain + QLatin1Char('\n') + event.name;
    const auto found = mSeen.find(key);
    if (!event.added) {
        if (found == mSeen.end())
            return QString();
        QList<Seen>& list = found.value();
        const qsizetype at = RemovedEntry(list, event);
        if (at < 0)
            return QString();
        // A service seen over both IPv4 and IPv6 is removed only when its last protocol goes, so
        // the first of two removes prints nothing.
        list[at].protocols.remove(event.protocol);
        if (!list.at(at).protocols.isEmpty())
            return QString();
        const int index = list.at(at).interfaceIndex;
        list.removeAt(at);
        // mRemembered counts entries across all keys; it is the number that MaxRemembered bounds.
        --mRemembered;
        if (list.isEmpty())
            mSeen.erase(found);
        return DnsSdLine(when, false, index, event.domain, event.type, event.name);
    }

    // The interface's index as it is now, from the constructor's callback. A service already seen
    // on the same name and index only gains a protocol and prints nothing.
    const int index = mIndexNow(event.interfaceName);
    if (found != mSeen.end()) {
        for (Seen& s : found.value()) {
            if (s.interfaceName == event.interfaceName && s.interfaceIndex == index) {
                s.protocols.insert(event.protocol);
                return QString();
            }
        }
    }
    // Full: the service is left out, as if it had not been seen, until
    // another one goes.
    if (mRemembered >= MaxRemembered)
        return QString();
    // Stored with the index current at add time; the later remove prints this same index.
    mSeen[key].append(Seen{event.interfaceName, index, {event.protocol}});
    ++mRemembered;
    return DnsSdLine(when, true, index, event.domain, event.type, event.name);
}

// ---- ifconfig

namespace {
QString FlagNames(unsigned flags)
{
    // Names are printed in this table's order and joined by commas: UP and RUNNING give
    // "UP,RUNNING".
    static const std::pair<unsigned, const char*> names[] = {{FlagUp, "UP"},
                                                             {FlagBroadcast, "BROADCAST"},
                                                             {FlagLoopback, "LOOPBACK"},
                                                             {FlagPointToPoint, "POINTOPOINT"},
                                                             {FlagRunning, "RUNNING"},
                                                             {FlagMulticast, "MULTICAST"}};
    QStringList out;
    for (const auto& [bit, name] : names)
        if (flags & bit)
            out << QString::fromLatin1(name);
    return out.join(QLatin1Char(','));
}
} // namespace

QString IfconfigText(QList<InterfaceDescription> interfaces)
{
    // Sorting by index puts the blocks in index order. Which of two reports of one index survives
    // depends on the sort.
    std::sort(interfaces.begin(), interfaces.end(),
              [](const InterfaceDescription& a, const InterfaceDescription& b) {
                  return a.index < b.index;
              });
    QString out;
    // The next index expected: indices 1 and 3 give the block for 1, one placeholder block, then
    // the block for 3.
    int next = 1;
    for (const InterfaceDescription& i : std::as_const(interfaces)) {
        // Indices below 1 are skipped here too, since next starts at 1.
        if (i.index < next)
            continue; // a second report of an index
        // The list is sorted, so every later index is larger as well.
        if (i.index > MaxListedIndex)
            break;
        // An index without an interface keeps its place with a block that
        // names none, so that block n stays the interface with index n.
        for (; next < i.index; ++next)
            out += QStringLiteral(": flags=0<> mtu 0\n");
        out += Harmless(i.name) + QStringLiteral(": flags=") + QString::number(i.flags, 16) +
               QLatin1Char('<') + FlagNames(i.flags) + QStringLiteral("> mtu ") +
               QString::number(i.mtu) + QLatin1Char('\n');
        out += QStringLiteral("\tindex ") + QString::number(i.index) + QLatin1Char('\n');
        if (!i.ether.isEmpty())
            out += QStringLiteral("\tether ") + i.ether + QLatin1Char('\n');
        for (const QString& a : i.inet)
            out += QStringLiteral("\tinet ") + a + QLatin1Char('\n');
        for (const QString& a : i.inet6)
            out += QStringLiteral("\tinet6 ") + a + QLatin1Char('\n');
        // Active needs both UP and RUNNING; either one alone prints inactive.
        const bool active = (i.flags & FlagUp) && (i.flags & FlagRunning);
        out +=
            active ? QStringLiteral("\tstatus: active\n") : QStringLiteral("\tstatus: inactive\n");
        next = i.index + 1;
    }
    return out;
}

// ---- networksetup

QHash<QString, QString> ParseNmcliConnections(const QString& terse)
{
    QHash<QString, QString> connections;
    // Terse lines hold the device first and the connection second. A backslash takes the next
    // character literally, so "eth0:Wired\:1" maps eth0 to "Wired:1".
    for (const QString& line : terse.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields{QString()};
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('\\') && i + 1 < line.size())
                fields.last() += line.at(++i);
            else if (c == QLatin1Char(':'))
                fields << QString();
            else
                fields.last() += c;
        }
        // Skips lines with a single field or no device. A device listed twice keeps its later
        // connection.
        if (fields.size() < 2 || fields.at(0).isEmpty())
            continue;
        const QString connection = fields.at(1).trimmed();
        // "--" stands for a device with no connection.
        if (connection.isEmpty() || connection == QLatin1String("--"))
            continue;
        connections.insert(fields.at(0), connection);
    }
    return connections;
}

QString ServiceOrderText(const QList<InterfaceDescription>& interfaces,
                         const QHash<QString, QString>& connections, const QSet<QString>& wireless)
{
    QString out = QStringLiteral("An asterisk (*) denotes that a network service is disabled.\n");
    int number = 0;
    // Kept in the given order and numbered from 1, with no gaps left by skipped loopback
    // interfaces.
    for (const InterfaceDescription& i : interfaces) {
        if (i.flags & FlagLoopback)
            continue;
        const QString device = Harmless(i.name);
        // With no known connection, the device name is used as the service name.
        const QString service = Harmless(connections.value(i.name, i.name));
        // Any device not in the wireless set is shown as Ethernet.
        const QString port =
            wireless.contains(i.name) ? QStringLiteral("Wi-Fi") : QStringLiteral("Ethernet");
        out += QStringLiteral("(%1) %2\n(Hardware Port: %3, Device: %4)\n\n")
                   .arg(QString::number(++number), service, port, device);
    }
    return out;
}

} // namespace NetInfoStandIn
