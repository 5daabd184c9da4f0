// A stand-in mount library that records what it is called with: each call
// appends the five texts, each followed by a NUL byte, to the file named by
// QM_RECORDING_MOUNT_FILE, and returns the number in QM_RECORDING_MOUNT_CODE.
// When QM_RECORDING_MOUNT_HOLD names a file, the call returns only once that
// file exists (a slow server, answering when the test lets it), or after
// half a minute at most.

#include "voskel3.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <time.h>
#include <unistd.h>

std::int32_t quillmere_with_password(const char* userAndHost, const char* remotePath,
                                     const char* mountPoint, const char* password,
                                     const char* options)
{
    if (const char* file = std::getenv("QM_RECORDING_MOUNT_FILE")) {
        if (std::FILE* f = std::fopen(file, "ab")) {
            for (const char* text : {userAndHost, remotePath, mountPoint, password, options}) {
                std::fwrite(text, 1, std::strlen(text), f);
                std::fputc('\0', f);
            }
            std::fclose(f);
        }
    }
    if (const char* hold = std::getenv("QM_RECORDING_MOUNT_HOLD")) {
        for (int step = 0; step < 3000 && ::access(hold, F_OK) != 0; ++step) {
            timespec pause{0, 10 * 1000000L};
            while (::nanosleep(&pause, &pause) != 0) {
            }
        }
    }
    const char* code = std::getenv("QM_RECORDING_MOUNT_CODE");
    return code ? static_cast<std::int32_t>(std::strtol(code, nullptr, 10)) : 0;
}
