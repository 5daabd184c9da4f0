// Stands in for sshfs in tests: writes each argument it was given, each ended
// by a NUL byte, to the file named by QM_PRINTARGS_OUT (appending), or to
// standard output when that variable is not set.

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* target = std::getenv("QM_PRINTARGS_OUT");
    std::FILE* out = target && *target ? std::fopen(target, "ab") : stdout;
    if (!out)
        return 2;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    std::fflush(out);
    if (out != stdout)
        std::fclose(out);
    return 0;
}
