#pragma once
// Defaults for the ssh that sshfs runs, given in an ssh configuration of the
// library's own. That file includes the user's configuration (the file given
// with -F, else ~/.ssh/config and the system's /etc/ssh/ssh_config) first and
// adds the library's defaults after it; ssh keeps the first value it finds
// for each setting, so the defaults only fill what the user's configuration
// leaves open:
//   StrictHostKeyChecking accept-new   (ssh's default would ask, and nobody
//                                       can answer here; a changed key still fails)
//   ConnectTimeout <seconds>
// The file stays where it is after the call: sshfs starts ssh again when it
// reconnects. It lives in a folder of the user's own (mode 0700) under
// XDG_RUNTIME_DIR, TMPDIR or /tmp, one file for each configuration it includes.

#include <string>

namespace voskel3 {

// The text of the configuration: includes, in order, then the defaults.
std::string sshDefaultsText(const std::string& userConfigLink, int connectTimeoutSeconds);

// Writes the configuration for userConfig ("" = ssh's usual files) and
// returns its path, or "" when it can't be written.
std::string writeSshDefaults(const std::string& userConfig, int connectTimeoutSeconds);

} // namespace voskel3
