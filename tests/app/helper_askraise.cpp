// Asks the copy of the application listening on a local socket to come to the
// front, as a later start does, but as any user: with a user id given, it
// becomes that user (and its group) first. Prints what came back: the answer's
// line ("raised"), "closed" when the copy let go without one, or
// "unreachable" when no connection could be made.
//
//   helper_askraise <socket path> [<user id>]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (argc > 2) {
        const auto id = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
            return 3;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::printf("unreachable\n");
        return 0;
    }
    if (::send(fd, "raise\n", 6, MSG_NOSIGNAL) != 6) {
        std::printf("closed\n");
        return 0;
    }
    std::string answer;
    char buffer[64];
    pollfd ready = {fd, POLLIN, 0};
    // Bounded: the copy answers at once or lets go.
    while (::poll(&ready, 1, 60000) > 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    std::printf("%s\n", answer.empty() ? "closed" : answer.substr(0, answer.find('\n')).c_str());
    return 0;
}
