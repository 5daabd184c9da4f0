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
//   two are merged into one "Add", and one "Rmv" once both have gone.
// - `ifconfig`: one block per kernel interface index, so that block n is the
//   interface with index n and the browse's interface numbers find it; an
//   index with no interface gets a block with no identifier.
// - `networksetup -listnetworkserviceorder`: one service per interface (the
//   loopback left out), named after its NetworkManager connection where one
//   is active, else after the interface.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace NetInfoStandIn {

// ---- dns-sd

// name with avahi's escapes undone (decimal escapes are bytes of UTF-8).
QString UnescapeAvahiLabel(const QString& escaped);
// name with every control character (and the Unicode line and paragraph
// separators) replaced by U+FFFD.
QString Harmless(const QString& name);

// One event of `avahi-browse --parsable`: "+" or "-", interface name,
// protocol, name, type, domain (name unescaped and made harmless).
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
// errors, blank lines).
std::optional<AvahiEvent> ParseAvahiLine(const QString& line);

// `dns-sd -B` lines, formatted as dns-sd prints them.
QStringList DnsSdHeader(const QString& serviceType, const QDateTime& now);
QString DnsSdLine(const QDateTime& when, bool added, int interfaceIndex, const QString& domain,
                  const QString& type, const QString& name);
// "local" as dns-sd prints it: "local.".
QString WithTrailingDot(const QString& name);

// Turns avahi events into dns-sd lines, merging a service's IPv4 and IPv6
// reports.
class BrowseTranslator
{
public:
    // The dns-sd line for event (seen on interface index), or an empty text
    // when the event changes nothing that dns-sd would report.
    QString Translate(const AvahiEvent& event, int interfaceIndex, const QDateTime& when);

private:
    // A service as first seen: its interface's index then (an interface
    // that has gone by the time its services are removed no longer has
    // one) and the protocols it is announced on.
    struct Seen
    {
        int interfaceIndex = 0;
        QSet<QString> protocols;
    };
    QHash<QString, Seen> mSeen; // interface name, type, domain, name -> service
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
// The `ifconfig` text: blocks for indices 1 to the highest one, in order.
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
