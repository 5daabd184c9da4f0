/*
 * Supplies recorded listings for network search tests, either read from files in the source tree's
 * tests/netsearch/data folder or held as small inline texts, plus FedInterfaceInfo.
 * FedInterfaceInfo wraps any interface-list class and overrides its RunListing, so that the
 * listings come from two given texts instead of commands. Tests build it with those texts, then
 * read its counters and last arguments to see how often the base class asked, and with what.
 */
#pragma once
// Recorded transcripts of the programs the network search reads, and
// interface lists fed from texts instead of commands.

#include "netsearch/NetInterfaceInfo.h"

#include <QFile>
#include <QString>

namespace NetSearchFixtures {

inline QString DataPath(const QString& name)
{
    return QStringLiteral(QM_SOURCE_DIR "/tests/netsearch/data/") + name;
}

inline QString Transcript(const QString& name)
{
    QFile f(DataPath(name));
    // A missing or unreadable file gives an empty string, so the test sees an empty listing rather
    // than an error.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A small listing: lo0, en0 (active), en1 (inactive).
inline const QString SmallIfconfig =
    QStringLiteral("lo0: flags=8049<UP,LOOPBACK> mtu 16384\n"
                   "\tinet 127.0.0.1\n"
                   "en0: flags=8863<UP,BROADCAST,RUNNING> mtu 1500\n"
                   "\tether 02:00:00:00:00:01\n"
                   "\tstatus: active\n"
                   "en1: flags=8822<BROADCAST> mtu 1500\n"
                   "\tstatus: inactive\n");
// Matches SmallIfconfig: the first service in order is en0, the active interface, and the second
// is en1.
inline const QString SmallServiceOrder = QStringLiteral("Services in order of preference:\n"
                                                        "(1) Ethernet\n"
                                                        "(Hardware Port: Ethernet, Device: en0)\n"
                                                        "\n"
                                                        "(2) Wi-Fi\n"
                                                        "(Hardware Port: Wi-Fi, Device: en1)\n");

} // namespace NetSearchFixtures

// Interface lists whose commands print given texts; counts the runs.
template <typename Base> class FedInterfaceInfo : public Base
{
public:
    FedInterfaceInfo(QString ifconfig, QString serviceOrder)
        : mIfconfig(std::move(ifconfig)), mServiceOrder(std::move(serviceOrder))
    {
    }
    int ifconfigRuns = 0;
    int networksetupRuns = 0;
    QString lastArguments;

protected:
    // Every program other than "ifconfig" is counted as a networksetup run and gets the service
    // order. lastArguments keeps only the latest call's arguments.
    QString RunListing(const QString& program, const QString& arguments) override
    {
        lastArguments = arguments;
        if (program == QLatin1String("ifconfig")) {
            ++ifconfigRuns;
            return mIfconfig;
        }
        ++networksetupRuns;
        return mServiceOrder;
    }

private:
    QString mIfconfig;
    QString mServiceOrder;
};
