#pragma once
// The interface lists of the local-network search: they turn the interface
// number that the service browse reports into the name of the network
// service (as the system's network settings call it) on that interface.
//
// GetIFID maps the number to an interface identifier (en0) through the
// interface blocks that `ifconfig` prints; GetNetConfigName maps the
// identifier to the service name through the service pairs that
// `networksetup -listnetworkserviceorder` prints. Each list is read on the
// first lookup that needs it and kept; a list that comes out empty is read
// again at the next lookup.
//
// NetInterfaceInfo takes the number as the block's position in the listing,
// counted from 1. NetInterfaceInfo_macOS27 (for system version 27 and later)
// keeps only the active interfaces and takes the number as the block's
// position in the full listing plus 2.
//
// All text tests ignore letter case. The parsing steps are pure functions,
// public for the tests.

#include <QString>
#include <QStringList>

class NetInterfaceInfo
{
public:
    // Empties both lists; runs no command.
    NetInterfaceInfo();
    virtual ~NetInterfaceInfo();

    // The identifier of interface number n, or the empty text when no block
    // answers to n or the block has no identifier.
    virtual QString GetIFID(qint64 n);
    // The service name of the pair whose device is exactly id, blanks trimmed;
    // the empty text when none is (and always for an empty id).
    QString GetNetConfigName(const QString& id);

    // The non-empty interface blocks of an `ifconfig` output: each line that
    // does not begin with a tab starts a block (the first line always does),
    // each tab-led line is appended to the block with its tab.
    static QStringList InterfaceBlocks(const QString& output);
    // A block's identifier: the text before its first ":" (empty when it has
    // none).
    static QString BlockIdentifier(const QString& block);
    // The service pairs of a `networksetup -listnetworkserviceorder` output:
    // the lines that begin with "(" joined two by two; a lone last line is
    // dropped.
    static QStringList ServicePairs(const QString& output);
    // A pair's service name: the text after the first ") " and before
    // "(Hardware Port: ", blanks trimmed.
    static QString PairServiceName(const QString& pair);
    // A pair's device: what follows "Device: " in its hardware-port part, up
    // to the closing parenthesis, blanks trimmed; empty when it has none.
    static QString PairDevice(const QString& pair);

protected:
    // Runs `networksetup -listnetworkserviceorder` and keeps its pairs.
    virtual void GenerateConnectedIFList();
    // Runs `ifconfig` and keeps its blocks.
    virtual void GenerateAllInterfaceList();
    // Runs a listing command and answers everything it printed.
    virtual QString RunListing(const QString& program, const QString& arguments);

    QStringList mConnectedIFList;  // service pairs, in the listing's order
    QStringList mAllInterfaceList; // interface blocks, in the listing's order
};

class NetInterfaceInfo_macOS27 : public NetInterfaceInfo
{
public:
    // The first active block whose number mark k gives n = k + 2, as its
    // identifier (the text before its first ": "); the empty text otherwise.
    QString GetIFID(qint64 n) override;

    // The active blocks of an `ifconfig` output (those ending in
    // "status: active"), each with its position among all non-empty blocks,
    // counted from 1, put in as "ifnum: <k> " before its first "status: ".
    static QStringList ActiveBlocks(const QString& output);

protected:
    void GenerateAllInterfaceList() override;
};
