// quillmere-netinfo: prints what the macOS programs `ifconfig`,
// `networksetup -listnetworkserviceorder` and `dns-sd -B <type>` print, made
// from Linux's own sources, so that the local-network search reads Linux
// through the same parsers as macOS. Run as
//
//     quillmere-netinfo ifconfig
//     quillmere-netinfo networksetup -listnetworkserviceorder
//     quillmere-netinfo dns-sd -B <type> [<domain>]
//
// The browse runs `avahi-browse --parsable` (package avahi-utils; the avahi
// daemon must run) and goes on until it is ended. It ends with its parent,
// and avahi-browse ends with it.

#include "netsearch/NetInfoStandIn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace NetInfoStandIn;

// Wireless extensions' "get name" request: answered by wireless interfaces
// only (from <linux/wireless.h>, which clashes with <net/if.h>). Its request
// block fits in a struct ifreq.
constexpr unsigned long WirelessNameRequest = 0x8B01;

namespace {

// Each write is flushed at once, so whatever reads the pipe gets every line of the endless browse
// as soon as it is printed, not when a buffer fills.
void Print(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// Errors go to stderr with the program's name in front and a line feed added, keeping stdout for
// the imitated output alone.
void Complain(const QString& text)
{
    std::fprintf(stderr, "quillmere-netinfo: %s\n", text.toUtf8().constData());
}

// The interfaces of this network namespace, with their flags and addresses.
QList<InterfaceDescription> ReadInterfaces(QSet<QString>& wireless)
{
    // Interfaces come in the order of if_nameindex; wireless is an extra output, filled with the
    // name of each interface that answers the wireless request.
    QList<InterfaceDescription> list;
    // The socket only serves the ioctl queries; when it cannot be made, the interfaces are still
    // listed, but without flags, MTU, hardware address or wireless mark.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    struct if_nameindex* names = ::if_nameindex();
    // The array ends at an entry whose index is 0; a null array (failure) lists nothing here.
    for (struct if_nameindex* n = names; n && n->if_index != 0; ++n) {
        InterfaceDescription d;
        d.index = static_cast<int>(n->if_index);
        d.name = QString::fromUtf8(n->if_name);
        struct ifreq req = {};
        std::snprintf(req.ifr_name, IFNAMSIZ, "%s", n->if_name);
        if (fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &req) == 0)
            d.flags = static_cast<unsigned short>(req.ifr_flags);
        if (fd >= 0 && ::ioctl(fd, SIOCGIFMTU, &req) == 0)
            d.mtu = req.ifr_mtu;
        // Only Ethernet-type hardware addresses are written, as six hex bytes; any other type
        // leaves ether empty.
        if (fd >= 0 && ::ioctl(fd, SIOCGIFHWADDR, &req) == 0 &&
            req.ifr_hwaddr.sa_family == ARPHRD_ETHER) {
            const auto* b = reinterpret_cast<const unsigned char*>(req.ifr_hwaddr.sa_data);
            d.ether = QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3],
                                        b[4], b[5]);
        }
        // A separate zeroed block that carries only the name: success of the request alone marks
        // the interface wireless.
        struct ifreq wreq = {};
        std::snprintf(wreq.ifr_name, IFNAMSIZ, "%s", n->if_name);
        if (fd >= 0 && ::ioctl(fd, WirelessNameRequest, &wreq) == 0)
            wireless.insert(d.name);
        list << d;
    }
    if (names)
        ::if_freenameindex(names);
    if (fd >= 0)
        ::close(fd);

    // A second pass adds the addresses: every IPv4 or IPv6 address of a listed interface is
    // appended, in getifaddrs order; addresses of names missing from the list are dropped.
    struct ifaddrs* addresses = nullptr;
    if (::getifaddrs(&addresses) == 0) {
        for (struct ifaddrs* a = addresses; a; a = a->ifa_next) {
            if (!a->ifa_addr || !a->ifa_name)
                continue;
            char text[INET6_ADDRSTRLEN] = {};
            const int family = a->ifa_addr->sa_family;
            const void* raw = nullptr;
            if (family == AF_INET)
                raw = &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
            else if (family == AF_INET6)
                raw = &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr;
            // Other families, such as link-layer entries, and addresses that fail to convert are
            // skipped.
            if (!raw || !::inet_ntop(family, raw, text, sizeof text))
                continue;
            for (InterfaceDescription& d : list) {
                if (d.name != QString::fromUtf8(a->ifa_name))
                    continue;
                (family == AF_INET ? d.inet : d.inet6) << QString::fromLatin1(text);
            }
        }
        ::freeifaddrs(addresses);
    }
    return list;
}

// Device -> active NetworkManager connection, where NetworkManager runs.
QHash<QString, QString> ReadConnections()
{
    // Without nmcli the map is empty and the service order is printed without connection names.
    const QString nmcli = QStandardPaths::findExecutable(QStringLiteral("nmcli"));
    if (nmcli.isEmpty())
        return {};
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // Input from the null device, so that nmcli cannot wait for a terminal.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(nmcli, {QStringLiteral("--terse"), QStringLiteral("--fields"),
                    QStringLiteral("DEVICE,CONNECTION"), QStringLiteral("device")});
    // After 3 s the process is killed and briefly reaped; a timeout, a crash or a non-zero exit
    // all give an empty map.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return ParseNmcliConnections(QString::fromUtf8(p.readAllStandardOutput()));
}

// The header is printed before avahi-browse is looked for, so even a failing browse starts like
// dns-sd; the event loop then runs until avahi-browse ends, and its result is the program's exit
// code.
int Browse(QCoreApplication& app, const QString& serviceType, const QString& domain)
{
    // Nothing of the browse may outlive the program that asked for it (and
    // that one may have gone already, before the watch was set).
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that changed between the two calls is gone already, and no death signal would ever
    // come.
    if (::getppid() != parent)
        return 1;

    const QString program = QStandardPaths::findExecutable(QStringLiteral("avahi-browse"));
    for (const QString& line : DnsSdHeader(serviceType, QDateTime::currentDateTime()))
        Print(line + QLatin1Char('\n'));
    if (program.isEmpty()) {
        Complain(QStringLiteral("avahi-browse is not installed (package avahi-utils)"));
        return 1;
    }

    // Trailing dots are removed: "_ssh._tcp." becomes "_ssh._tcp"; an empty or all-dot domain adds
    // no --domain option.
    QString type = serviceType;
    while (type.endsWith(QLatin1Char('.')))
        type.chop(1);
    QStringList arguments{QStringLiteral("--parsable"), QStringLiteral("--no-db-lookup")};
    QString d = domain;
    while (d.endsWith(QLatin1Char('.')))
        d.chop(1);
    if (!d.isEmpty())
        arguments << QStringLiteral("--domain=") + d;
    arguments << type;

    QProcess browse;
    // avahi-browse's errors go straight to this program's stderr; only its standard output is
    // read.
    browse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browse.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before exec: avahi-browse is killed when this program dies.
    browse.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The translator looks interfaces up by name; if_nametoindex gives 0 for a name it does not
    // know.
    BrowseTranslator translator([](const QString& name) {
        return static_cast<int>(::if_nametoindex(name.toUtf8().constData()));
    });
    LineCutter cutter;
    QObject::connect(&browse, &QProcess::readyReadStandardOutput, [&] {
        // Each read's bytes go through the cutter, and only the byte arrays it gives back are
        // parsed as lines.
        for (const QByteArray& line : cutter.Feed(browse.readAllStandardOutput())) {
            // Lines ParseAvahiLine rejects are skipped, and an empty translation prints nothing.
            const std::optional<AvahiEvent> event = ParseAvahiLine(QString::fromUtf8(line));
            if (!event)
                continue;
            const QString out = translator.Translate(*event, QDateTime::currentDateTime());
            if (!out.isEmpty())
                Print(out + QLatin1Char('\n'));
        }
    });
    // A normal end passes avahi-browse's exit code on; a crash gives 1.
    QObject::connect(&browse, &QProcess::finished, &app,
                     [&app](int code, QProcess::ExitStatus status) {
                         app.exit(status == QProcess::NormalExit ? code : 1);
                     });
    QObject::connect(&browse, &QProcess::errorOccurred, &app, [&app](QProcess::ProcessError e) {
        // Only a failed start ends the loop here; every other error is left to finished.
        if (e == QProcess::FailedToStart) {
            Complain(QStringLiteral("avahi-browse could not be started"));
            app.exit(1);
        }
    });
    browse.start(program, arguments);
    return app.exec();
}

// Bad arguments exit with 2, apart from the 1 of a failed browse.
int Usage()
{
    Complain(QStringLiteral("usage: quillmere-netinfo ifconfig | networksetup "
                            "-listnetworkserviceorder | dns-sd -B <type> [<domain>]"));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // value(0) is empty when no argument was given, which falls through to the usage text.
    const QStringList args = app.arguments().mid(1);
    const QString tool = args.value(0);
    // Each tool needs exactly its argument count; extra arguments also give the usage text.
    if (tool == QLatin1String("ifconfig") && args.size() == 1) {
        QSet<QString> wireless;
        Print(IfconfigText(ReadInterfaces(wireless)));
        return 0;
    }
    if (tool == QLatin1String("networksetup") && args.size() == 2 &&
        args.at(1) == QLatin1String("-listnetworkserviceorder")) {
        QSet<QString> wireless;
        const QList<InterfaceDescription> interfaces = ReadInterfaces(wireless);
        Print(ServiceOrderText(interfaces, ReadConnections(), wireless));
        return 0;
    }
    // The domain is optional: with three arguments value(3) is empty and no domain is passed on.
    if (tool == QLatin1String("dns-sd") && (args.size() == 3 || args.size() == 4) &&
        args.at(1) == QLatin1String("-B"))
        return Browse(app, args.at(2), args.value(3));
    return Usage();
}
