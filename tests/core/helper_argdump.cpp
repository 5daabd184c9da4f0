// Writes its arguments after the first into the file named by the first, each
// followed by a NUL byte, so a test can see exactly what arrived. The file
// appears whole (written aside, then renamed).

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string part = std::string(argv[1]) + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out)
        return 3;
    for (int i = 2; i < argc; ++i) {
        std::fputs(argv[i], out);
        std::fputc('\0', out);
    }
    if (std::fclose(out) != 0)
        return 4;
    return std::rename(part.c_str(), argv[1]) == 0 ? 0 : 5;
}
