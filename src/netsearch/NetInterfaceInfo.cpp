/*
 * Turns the text of two listing commands into lookups: a browse's interface number becomes the
 * identifier of an `ifconfig` block, and that identifier becomes a network service name taken from
 * the pairs that `networksetup` prints. GetIFID and GetNetConfigName fill their own cached list
 * the first time they need it. The macOS27 subclass replaces the block list with only the active
 * blocks. Each of those is tagged with its position in the full listing, and numbers are matched
 * against the tags rather than against list positions.
 */
#include "netsearch/NetInterfaceInfo.h"

#include "core/BMString.h"
#include "core/GlobalsRoutines.h"
#include "netsearch/NetworkTools.h"

namespace {
constexpr Qt::CaseSensitivity NoCase = Qt::CaseInsensitive;
const QString HardwarePortMark = QStringLiteral("(Hardware Port: ");
const QString DeviceMark = QStringLiteral("Device: ");
const QString StatusMark = QStringLiteral("status: ");
} // namespace

NetInterfaceInfo::NetInterfaceInfo()
{
    mAllInterfaceList.clear();
    mConnectedIFList.clear();
}

NetInterfaceInfo::~NetInterfaceInfo() = default;

QString NetInterfaceInfo::RunListing(const QString& program, const QString& arguments)
{
    return NetworkTools::RunListing(NetworkTools::Command(program, arguments));
}

QStringList NetInterfaceInfo::InterfaceBlocks(const QString& output)
{
    QStringList blocks;
    QString block;
    bool first = true;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // `!first` lets the first line start a block even when it begins with a tab. Tab-led lines
        // are joined without their line feeds, so "en0: flags\n\tether x" becomes the one-line
        // block "en0: flags\tether x".
        if (!first && line.startsWith(QLatin1Char('\t'))) {
            block += line;
            continue;
        }
        // An empty line, such as the one after the output's last line feed, ends the current block
        // and starts an empty one that is never kept.
        if (!block.isEmpty())
            blocks << block;
        block = line;
        first = false;
    }
    if (!block.isEmpty())
        blocks << block;
    return blocks;
}

QString NetInterfaceInfo::BlockIdentifier(const QString& block)
{
    // For "en0: flags=8863<UP,...>" the identifier is "en0".
    const qsizetype colon = block.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : block.left(colon);
}

QStringList NetInterfaceInfo::ServicePairs(const QString& output)
{
    QStringList kept;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('(')))
            kept << line;
    QStringList pairs;
    // Lines are taken to alternate between the name and the hardware port: "(1) Wi-Fi" and
    // "(Hardware Port: Wi-Fi, Device: en0)" join to "(1) Wi-Fi(Hardware Port: Wi-Fi, Device:
    // en0)".
    for (qsizetype i = 0; i + 1 < kept.size(); i += 2)
        pairs << kept.at(i) + kept.at(i + 1);
    return pairs;
}

QString NetInterfaceInfo::PairServiceName(const QString& pair)
{
    // In a joined pair the first ") " follows the order number, so the example pair gives
    // "Wi-Fi(Hardware Port: ...", which is then cut to "Wi-Fi".
    const qsizetype open = pair.indexOf(QLatin1String(") "));
    if (open < 0)
        return QString();
    QString name = pair.mid(open + 2);
    const qsizetype port = name.indexOf(HardwarePortMark, 0, NoCase);
    if (port >= 0)
        name.truncate(port);
    return name.trimmed();
}

QString NetInterfaceInfo::PairDevice(const QString& pair)
{
    const qsizetype port = pair.indexOf(HardwarePortMark, 0, NoCase);
    if (port < 0)
        return QString();
    // The search starts at the hardware-port mark, so "Device: " inside the service name is never
    // taken; the example pair gives "en0)", which is cut to "en0".
    const qsizetype device = pair.indexOf(DeviceMark, port, NoCase);
    if (device < 0)
        return QString();
    QString value = pair.mid(device + DeviceMark.size());
    const qsizetype close = value.indexOf(QLatin1Char(')'));
    if (close >= 0)
        value.truncate(close);
    return value.trimmed();
}

void NetInterfaceInfo::GenerateAllInterfaceList()
{
    mAllInterfaceList = InterfaceBlocks(RunListing(QStringLiteral("ifconfig"), QString()));
}

void NetInterfaceInfo::GenerateConnectedIFList()
{
    mConnectedIFList.clear();
    mConnectedIFList = ServicePairs(
        RunListing(QStringLiteral("networksetup"), QStringLiteral("-listnetworkserviceorder")));
}

QString NetInterfaceInfo::GetIFID(qint64 n)
{
    if (mAllInterfaceList.isEmpty())
        GenerateAllInterfaceList();
    // n counts from 1: n = 3 reads the block at position 2. An n out of range answers empty
    // without reading the listing again.
    if (n < 1 || n > mAllInterfaceList.size())
        return QString();
    return BlockIdentifier(mAllInterfaceList.at(static_cast<qsizetype>(n - 1)));
}

QString NetInterfaceInfo::GetNetConfigName(const QString& id)
{
    // The list is read before the empty-id test, so even an empty id runs `networksetup` while the
    // list is empty.
    if (mConnectedIFList.isEmpty())
        GenerateConnectedIFList();
    if (id.isEmpty())
        return QString();
    // The device must be the identifier itself: en1 is not en10, lo not wlo1.
    for (const QString& pair : std::as_const(mConnectedIFList))
        if (PairDevice(pair).compare(id, NoCase) == 0)
            return PairServiceName(pair);
    return QString();
}

QStringList NetInterfaceInfo_macOS27::ActiveBlocks(const QString& output)
{
    QStringList kept;
    const QStringList blocks = InterfaceBlocks(output);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QString block = blocks.at(i);
        // The tab-joined blocks end with their last line, so only a block whose last line is its
        // status line can pass.
        if (!block.endsWith(QLatin1String("status: active"), NoCase))
            continue;
        // The block ends in "status: active", so the mark is found and `at` is never -1. The third
        // block "en1: ...\tstatus: active" becomes "en1: ...\tifnum: 3 status: active".
        const qsizetype at = block.indexOf(StatusMark, 0, NoCase);
        block.replace(at, StatusMark.size(),
                      BMString::FormatString(QStringLiteral("ifnum: %s status: "),
                                             QStringList{QString::number(i + 1)}));
        kept << block;
    }
    return kept;
}

void NetInterfaceInfo_macOS27::GenerateAllInterfaceList()
{
    mAllInterfaceList = ActiveBlocks(RunListing(QStringLiteral("ifconfig"), QString()));
}

QString NetInterfaceInfo_macOS27::GetIFID(qint64 n)
{
    if (mAllInterfaceList.isEmpty())
        GenerateAllInterfaceList();
    for (const QString& block : std::as_const(mAllInterfaceList)) {
        bool ok = false;
        const qint64 k =
            Globals::RetreivePartString(block, QStringLiteral("ifnum: "), QStringLiteral(" "), 0)
                .toLongLong(&ok);
        // Browse number 5 finds the block tagged "ifnum: 3". The first block that matches wins.
        if (ok && n == k + 2)
            return Globals::RetreivePartString(block, 0, QStringLiteral(": "));
    }
    return QString();
}
