// A stand-in mount library that lacks the mount function.

extern "C" __attribute__((visibility("default"))) int quillmere_something_else()
{
    return 0;
}
