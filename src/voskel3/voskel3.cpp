#include "voskel3.h"

std::int32_t quillmere_with_password(const char*, const char*, const char*, const char*,
                                     const char*)
{
    // Mounting is not available in this build yet.
    return 255;
}
