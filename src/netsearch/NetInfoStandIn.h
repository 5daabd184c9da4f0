#pragma once
// What the Linux stand-in for `ifconfig`, `networksetup` and `dns-sd`
// (quillmere-netinfo) prints, made from what it reads of Linux: pure
// functions, so that each translation can be checked on its own.
//
// - `dns-sd -B <type>`: from `avahi-browse --parsable` in its continuous mode.
//   Names arrive escaped (a dot as "\.", a backslash as "\\", other bytes as
//   three decimal digits such as "\032"); they are unescaped, and control
//   characters are made harmless, so that a name can never begin a line of
//   its own. avahi reports a service once for IPv4 and once for IPv6: the
//   two are merged into one "Add", and one "Rmv" once both have gone. A
//   service is reported with the interface index it was first seen on, also
//   when its removal comes after its interface has gone (avahi then prints
//   "(null)" for the interface's name). At most as many services are
//   remembered as avahi-daemon keeps by default; later ones are left out
//   (their removals too) until others have gone. Lines are cut from avahi's
//   output in one pass, and a line longer than any avahi prints is dropped
//   unread. So is a line that avahi could not have printed: a name, type or
//   domain longer than DNS allows, an interface name longer than the
//   kernel's, a protocol other than IPv4 and IPv6. What is remembered of a
//   service thus stays small, whatever the network sends.
// - `ifconfig`: one block per kernel interface index, so that block n is the
//   interface with index n and the browse's interface numbers find it; an
//   index with no interface gets a block with no identifier. Indexes above a
//   bound are left out, so that the listing stays small whatever the
//   indexes.
// - `networksetup -listnetworkserviceorder`: one service per interface (the
//   loopback left out), named after its NetworkManager connection where one
//   is active, else after the interface.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace NetInfoStandIn {

// ---- dns-sd

// name with avahi's escapes undone (decimal escapes are bytes of UTF-8).
QString UnescapeAvahiLabel(const QString& escaped);
// The bytes of name with avahi's escapes undone: what the name is on the
// network.
QByteArray UnescapedAvahiBytes(const QString& escaped);
// name with every control character (and the Unicode line and paragraph
// separators) replaced by U+FFFD.
QString Harmless(const QString& name);

// avahi's own limits, which are those of DNS: an instance name is one label
// of at most MaxLabelBytes, a service type and a domain are names of at most
// MaxNameBytes. They count the bytes of the name unescaped, so that every
// name avahi can print passes, however many of its bytes it escapes ("\032"
// is one byte). An interface name has at most MaxInterfaceNameBytes, as the
// kernel allows (IF_NAMESIZE less its terminating zero).
inline constexpr qsizetype MaxLabelBytes = 63;
inline constexpr qsizetype MaxNameBytes = 255;
inline constexpr qsizetype MaxInterfaceNameBytes = 15;

// One event of `avahi-browse --parsable`: "+" or "-", interface name,
// protocol ("IPv4" or "IPv6"), name, type, domain (name and domain unescaped
// and made harmless).
struct AvahiEvent
{
    bool added = false;
    QString interfaceName;
    QString protocol;
    QString name;
    QString type;
    QString domain;
};
// The event of one output line; nothing for other lines ("=" resolutions,
// errors, blank lines) and for lines beyond avahi's limits (see above).
std::optional<AvahiEvent> ParseAvahiLine(const QString& line);

// `dns-sd -B` lines, formatted as dns-sd prints them.
QStringList DnsSdHeader(const QString& serviceType, const QDateTime& now);
QString DnsSdLine(const QDateTime& when, bool added, int interfaceIndex, const QString& domain,
                  const QString& type, const QString& name);
// "local" as dns-sd prints it: "local.".
QString WithTrailingDot(const QString& name);

// What avahi-browse prints as the name of an interface whose index no longer
// has one: the interface has gone.
inline constexpr QLatin1String GoneInterfaceName("(null)");

// Cuts a stream of bytes into lines in one pass over each piece. What follows
// the last line feed of a piece is carried to the next one, up to
// MaxCarriedLine bytes; a line longer than that is dropped whole, its rest
// too.
class LineCutter
{
public:
    // As much of an unfinished line as the application's browse carries too.
    static constexpr qsizetype MaxCarriedLine = 64 * 1024;

    // The lines that piece finishes, without their line feeds.
    QList<QByteArray> Feed(const QByteArray& piece);
    // The bytes carried for the next piece.
    qsizetype Carried() const { return mCarried.size(); }

private:
    QByteArray mCarried;
    bool mDropping = false; // inside a line that is too long
};

// Turns avahi events into dns-sd lines, merging a service's IPv4 and IPv6
// reports.
class BrowseTranslator
{
public:
    // indexNow answers the index that the interface of a name has now, 0
    // when none has that name.
    explicit BrowseTranslator(std::function<int(const QString& interfaceName)> indexNow);

    // The dns-sd line for event, or an empty text when the event changes
    // nothing that dns-sd would report. A service is reported with the index
    // its interface had when the service was first seen. A new service while
    // MaxRemembered are remembered is left out: nothing is printed for it,
    // nor for its removal.
    QString Translate(const AvahiEvent& event, const QDateTime& when);

    // The most services (a service on one interface) remembered at once, so
    // that memory stays bounded whatever the network announces: the size of
    // avahi-daemon's own cache by default.
    static constexpr qsizetype MaxRemembered = 4096;

private:
    // A service on one interface as first seen: the interface's name and
    // index then, and the protocols the service is announced on.
    struct Seen
    {
        QString interfaceName;
        int interfaceIndex = 0;
        QSet<QString> protocols;
    };
    // The entry of list that event's removal takes out a protocol of, or -1.
    qsizetype RemovedEntry(const QList<Seen>& list, const AvahiEvent& event) const;

    std::function<int(const QString&)> mIndexNow;
    // type, domain, name -> the service on each interface, oldest first
    QHash<QString, QList<Seen>> mSeen;
    qsizetype mRemembered = 0; // entries of mSeen's lists, all told
};

// ---- ifconfig

struct InterfaceDescription
{
    int index = 0;
    QString name;
    unsigned flags = 0; // the kernel's IFF_* flags
    int mtu = 0;
    QString ether; // hardware address, empty when none
    QStringList inet;
    QStringList inet6;
};
// The kernel's interface flags that matter here.
enum : unsigned
{
    FlagUp = 0x1,
    FlagBroadcast = 0x2,
    FlagLoopback = 0x8,
    FlagPointToPoint = 0x10,
    FlagRunning = 0x40,
    FlagMulticast = 0x1000,
};
// The highest interface index that the `ifconfig` text lists; interfaces
// with higher indexes are left out (their services get no service name), so
// that the blocks standing in for missing indexes stay below about 2 MB.
inline constexpr int MaxListedIndex = 100000;
// The `ifconfig` text: blocks for indices 1 to the highest one (at most
// MaxListedIndex), in order.
QString IfconfigText(QList<InterfaceDescription> interfaces);

// ---- networksetup

// Device -> active connection name, from
// `nmcli --terse --fields DEVICE,CONNECTION device` (":" and "\" escaped by
// a backslash; "--" or nothing for no connection).
QHash<QString, QString> ParseNmcliConnections(const QString& terse);
// The `networksetup -listnetworkserviceorder` text for interfaces (loopback
// left out), service names from connections where they have one.
QString ServiceOrderText(const QList<InterfaceDescription>& interfaces,
                         const QHash<QString, QString>& connections, const QSet<QString>& wireless);

} // namespace NetInfoStandIn
