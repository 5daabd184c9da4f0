/*
 * Turns the four texts of a mount call into a MountRequest. readRequest unquotes each text with
 * the word splitter and checks the user, host and mount point so that none can be read as an
 * option. It then passes the option words to acceptOptions, which admits only a fixed set and
 * rewrites them as sshfs arguments. Each step stops at the first refusal, with a reason and a
 * result code. Fields set before a refusal stay in request, but acceptOptions writes its three
 * fields only once every word is accepted.
 */
#include "voskel3/MountRequest.h"

#include "voskel3/MountWords.h"
#include "voskel3/voskel3.h"

#include <sys/stat.h>

namespace voskel3 {

namespace {
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A value that goes into a comma-separated FUSE option list: a comma or a
// backslash must be escaped with a backslash (the application writes them so),
// otherwise a comma would start another option.
bool plainOptionValue(const std::string& value)
{
    // A backslash carries the next character with it, so "a\,b" passes while "a,b" is refused, and
    // so is a backslash at the very end with nothing after it.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            if (i + 1 == value.size())
                return false;
            ++i;
        } else if (value[i] == ',') {
            return false;
        }
    }
    return true;
}

bool validPort(const std::string& text)
{
    // Five digits at most keeps value small before the range check; leading zeros count, so
    // "08080" is port 8080, while "0" and "65536" are refused.
    if (text.empty() || text.size() > 5)
        return false;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool existingFile(const std::string& path)
{
    struct stat st = {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

bool acceptOptions(const std::vector<std::string>& words, bool passMacFuseOptions,
                   MountRequest& request, std::string& refused)
{
    static const char* const plainOptions[] = {"default_permissions", "allow_other", "reconnect",
                                               "follow_symlinks"};
    const std::string volname = "volname=";
    const std::string volicon = "modules=volicon,iconpath=";

    std::vector<std::string> args;
    std::string configFile;
    std::string port;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A flag that needs a value but is the last word, such as a trailing "-o", has no value
        // and falls through to refusal.
        const bool hasValue = i + 1 < words.size();
        if (word == "-C") {
            args.push_back(word);
        } else if (word == "-o" && hasValue) {
            const std::string& value = words[++i];
            bool plain = false;
            for (const char* p : plainOptions)
                plain = plain || value == p;
            if (plain) {
                args.insert(args.end(), {word, value});
            } else if ((startsWith(value, volname) && value.size() > volname.size() &&
                        plainOptionValue(value.substr(volname.size()))) ||
                       (startsWith(value, volicon) &&
                        plainOptionValue(value.substr(volicon.size())))) {
                // When passMacFuseOptions is false these are accepted but dropped, not refused;
                // volname needs at least one character after "=", while the icon path may be
                // empty.
                if (passMacFuseOptions)
                    args.insert(args.end(), {word, value});
            } else {
                refused = word + " " + value;
                return false;
            }
        } else if (word == "-p" && hasValue && validPort(words[i + 1])) {
            port = words[++i];
            args.insert(args.end(), {word, port});
        } else if (word == "-F" && hasValue && existingFile(words[i + 1])) {
            configFile = words[++i]; // given to ssh through the library's own configuration
        } else {
            // The refusal names the word and, when there is one, the word after it, even when the
            // word itself takes no value.
            refused = hasValue ? word + " " + words[i + 1] : word;
            return false;
        }
    }
    request.options = std::move(args);
    request.configFile = std::move(configFile);
    request.port = std::move(port);
    return true;
}

bool acceptUserAndHost(const std::string& userAndHost)
{
    // The last "@" splits, so "a@b@c" gives user "a@b" and host "c"; with no "@" the whole text is
    // the host.
    const std::size_t at = userAndHost.rfind('@');
    const std::string user = at == std::string::npos ? std::string() : userAndHost.substr(0, at);
    const std::string host = at == std::string::npos ? userAndHost : userAndHost.substr(at + 1);
    if (host.empty() || host.front() == '-')
        return false;
    if (!user.empty() && user.front() == '-')
        return false;
    return true;
}

std::int32_t readRequest(const char* userAndHost, const char* remotePath, const char* mountPoint,
                         const char* options, bool passMacFuseOptions, MountRequest& request,
                         std::string& reason)
{
    // A null pointer reads as empty text, so a null user and host is refused as not one word, and
    // a null mount point counts as none given.
    auto text = [](const char* p) { return std::string_view(p ? p : ""); };

    if (!singleWord(text(userAndHost), request.userAndHost)) {
        reason = "user and host: not one word";
        return VOSKEL3_REFUSED_INPUT;
    }
    if (!acceptUserAndHost(request.userAndHost)) {
        reason = "user and host: not accepted";
        return VOSKEL3_REFUSED_INPUT;
    }
    if (!singleWord(text(remotePath), request.remotePath, true)) {
        reason = "remote path: not one word";
        return VOSKEL3_REFUSED_INPUT;
    }
    std::vector<std::string> mountWords;
    // Splitting instead of singleWord tells zero words from several: several are refused input,
    // none is a missing mount point.
    if (!splitWords(text(mountPoint), mountWords) || mountWords.size() > 1) {
        reason = "mount point: not one word";
        return VOSKEL3_REFUSED_INPUT;
    }
    // A quoted empty text such as '' is one empty word and also counts as no mount point.
    if (mountWords.empty() || mountWords.front().empty()) {
        reason = "mount point: none given";
        return VOSKEL3_NO_MOUNT_POINT;
    }
    request.mountPoint = mountWords.front();
    if (request.mountPoint.front() == '-') {
        reason = "mount point: not accepted";
        return VOSKEL3_REFUSED_INPUT;
    }
    std::vector<std::string> optionWords;
    if (!splitWords(text(options), optionWords)) {
        reason = "options: quoting not accepted";
        return VOSKEL3_REFUSED_INPUT;
    }
    std::string refused;
    if (!acceptOptions(optionWords, passMacFuseOptions, request, refused)) {
        reason = "option not accepted: " + refused;
        return VOSKEL3_REFUSED_INPUT;
    }
    return VOSKEL3_MOUNTED;
}

} // namespace voskel3
