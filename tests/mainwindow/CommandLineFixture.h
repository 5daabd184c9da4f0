#pragma once
// Builder input as the option panels set it up: every option box carries the
// texts and formats its panel gives it, nothing is ticked, the mount root is
// "/Volumes/". The macOS dialect unless asked otherwise: its line carries
// every piece.

#include "core/CommandLine.h"

#include <functional>

inline CommandLine::Input PanelInput(CommandLine::Dialect dialect = CommandLine::Dialect::MacOS)
{
    CommandLine::Input in;
    in.dialect = dialect;
    in.mountRoot = QStringLiteral("/Volumes/");
    in.configFile.format = QStringLiteral("-F '%s' ");
    in.configFile.plainFormat = QStringLiteral("-F %s ");
    in.iconFile.format = QStringLiteral("-o modules=volicon,iconpath='%s' ");
    in.iconFile.plainFormat = QStringLiteral("-o modules=volicon,iconpath=%s ");
    in.port.format = QStringLiteral("-p %s ");
    in.port.plainFormat = QStringLiteral("-p %s ");
    in.defaultPermission.text = QStringLiteral("-o default_permissions ");
    in.otherUserAccess.text = QStringLiteral("-o allow_other ");
    in.reconnect.text = QStringLiteral("-o reconnect ");
    in.symLink.text = QStringLiteral("-o follow_symlinks ");
    in.compress.text = QStringLiteral("-C ");
    return in;
}

// A small filled-in input (user u, server h, path /p, mount point m) changed by edit.
inline CommandLine::Input SimpleInput(const std::function<void(CommandLine::Input&)>& edit = {})
{
    CommandLine::Input in = PanelInput();
    in.userName = QStringLiteral("u");
    in.server = QStringLiteral("h");
    in.remotePath = QStringLiteral("/p");
    in.mountPoint = QStringLiteral("m");
    if (edit)
        edit(in);
    return in;
}
