// A stand-in for sshfs. It writes what it was given to the report file named
// by QM_FAKESSHFS_REPORT, one item a line:
//   arg <argument>        for each argument
//   env <NAME=value>      for each environment entry
//   input <hex>           what arrived on standard input (after it was closed),
//                         two hexadecimal digits a byte
//   pid <number>          its own process id (and "lingerer <number>" below)
// and then behaves as QM_FAKESSHFS_MODE says:
//   exit     (default) reads its input, exits with QM_FAKESSHFS_STATUS (default 0)
//   early    exits at once with status 1, without reading its input
//   hang     reads its input, then waits forever and ignores SIGTERM
//   linger   leaves a process behind that keeps the output open, exits with 1
// QM_FAKESSHFS_MESSAGE is written to its error output (as sshfs -v passes on
// the messages of ssh).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <unistd.h>

extern char** environ;

namespace {
std::string env(const char* name, const char* fallback = "")
{
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

void report(const std::string& line)
{
    const std::string file = env("QM_FAKESSHFS_REPORT");
    if (file.empty())
        return;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
}
} // namespace

int main(int argc, char** argv)
{
    report("pid " + std::to_string(::getpid()));
    for (int i = 1; i < argc; ++i)
        report(std::string("arg ") + argv[i]);
    for (char** e = environ; *e; ++e)
        report(std::string("env ") + *e);

    const std::string mode = env("QM_FAKESSHFS_MODE", "exit");
    const std::string message = env("QM_FAKESSHFS_MESSAGE");
    if (!message.empty())
        std::cerr << message << std::endl;

    if (mode == "early")
        return 1;

    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    std::string hex;
    for (const unsigned char c : input) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    report("input " + hex);

    if (mode == "hang") {
        std::signal(SIGTERM, SIG_IGN);
        for (;;)
            ::pause();
    }
    if (mode == "linger") {
        const pid_t child = ::fork();
        if (child == 0) {
            ::sleep(60);
            ::_exit(0);
        }
        report("lingerer " + std::to_string(child));
        std::cerr << "fakesshfs: giving up" << std::endl;
        return 1;
    }
    return std::atoi(env("QM_FAKESSHFS_STATUS", "0").c_str());
}
