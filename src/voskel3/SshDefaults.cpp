#include "voskel3/SshDefaults.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace voskel3 {

namespace {

bool usableBase(const char* dir)
{
    struct stat st = {};
    return dir && dir[0] == '/' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder only this user can enter, made when missing.
std::string privateFolder()
{
    const char* base = "/tmp";
    for (const char* candidate : {std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR")}) {
        if (usableBase(candidate)) {
            base = candidate;
            break;
        }
    }
    std::string folder = std::string(base) + "/voskel3-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st = {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return folder;
}

// FNV-1a, to name the files after what they include.
std::string digest(const std::string& text)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Replaces path with a new file (or link) made by make(temporary path).
template <typename Make> bool replace(const std::string& path, Make make)
{
    const std::string temporary = path + ".new-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (!make(temporary) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string sshDefaultsText(const std::string& userConfigLink, int connectTimeoutSeconds)
{
    std::string text = "# Made by the mount library for the ssh that sshfs runs: the user's\n"
                       "# settings first; ssh keeps the first value it finds, so the defaults\n"
                       "# at the end only fill what those leave open.\n";
    if (userConfigLink.empty())
        text += "Include ~/.ssh/config\nInclude /etc/ssh/ssh_config\n";
    else
        text += "Include \"" + userConfigLink + "\"\n";
    text += "Host *\n"
            "  StrictHostKeyChecking accept-new\n"
            "  ConnectTimeout " +
            std::to_string(connectTimeoutSeconds) + "\n";
    return text;
}

std::string writeSshDefaults(const std::string& userConfig, int connectTimeoutSeconds)
{
    const std::string folder = privateFolder();
    // Its name goes into the text: it must not read as a pattern or an escape.
    if (folder.empty() || folder.find_first_of("\"\\*?[") != std::string::npos)
        return {};

    std::string absolute;
    if (!userConfig.empty()) {
        char resolved[PATH_MAX];
        if (!::realpath(userConfig.c_str(), resolved))
            return {};
        absolute = resolved;
    }
    const std::string name = digest(absolute + '\n' + std::to_string(connectTimeoutSeconds));

    // The user's file is reached through a link of ours, so that its name
    // (quotes, blanks, wildcards) never has to be written into the text.
    std::string link;
    if (!absolute.empty()) {
        link = folder + "/user-" + name;
        if (!replace(link, [&](const std::string& t) {
                return ::symlink(absolute.c_str(), t.c_str()) == 0;
            }))
            return {};
    }

    const std::string path = folder + "/ssh_config-" + name;
    const std::string text = sshDefaultsText(link, connectTimeoutSeconds);
    if (!replace(path, [&](const std::string& t) {
            const int fd = ::open(t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return false;
            const bool written =
                ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            return ::close(fd) == 0 && written;
        }))
        return {};
    return path;
}

} // namespace voskel3
