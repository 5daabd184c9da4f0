// Mounts through the mount library as whoever runs it (tests start it as
// another user): arguments are the library file, user and host, remote path,
// mount point and options; the password is read from standard input (one
// line). Prints the library's result code.

#include "voskel3/voskel3.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 3;
    auto mount = reinterpret_cast<decltype(&quillmere_with_password)>(
        ::dlsym(library, "quillmere_with_password"));
    if (!mount)
        return 4;
    std::string password;
    std::getline(std::cin, password);
    std::printf("%d\n",
                static_cast<int>(mount(argv[2], argv[3], argv[4], password.c_str(), argv[5])));
    return 0;
}
