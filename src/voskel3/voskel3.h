#pragma once
// The mount library's one entry point.

#include <cstdint>

#define VOSKEL3_EXPORT extern "C" __attribute__((visibility("default")))

// Mounts user@host:remotePath at mountPoint with sshfs. Each text is spelt as
// the quoted command line spells it. Returns 0 on success or a result code.
VOSKEL3_EXPORT std::int32_t quillmere_with_password(const char* userAndHost, const char* remotePath,
                                                    const char* mountPoint, const char* password,
                                                    const char* options);
