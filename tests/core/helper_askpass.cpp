// Asks for a password on its terminal the way ssh and sudo do: input typed
// ahead is discarded, echo is off while the line is read, and the prompt
// (the first argument) is written to the terminal. Prints the length and the
// text of the line it got, for the test to check.

#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* prompt = argc > 1 ? argv[1] : "Password:";
    const int tty = open("/dev/tty", O_RDWR);
    if (tty < 0)
        return 2;
    termios saved{};
    if (tcgetattr(tty, &saved) != 0)
        return 3;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    quiet.c_lflag |= ICANON;
    tcsetattr(tty, TCSAFLUSH, &quiet);
    if (write(tty, prompt, std::strlen(prompt)) < 0)
        return 4;
    std::string line;
    char c = 0;
    while (read(tty, &c, 1) == 1 && c != '\n')
        line += c;
    tcsetattr(tty, TCSAFLUSH, &saved);
    std::printf("\ngot[%zu:%s]\n", line.size(), line.c_str());
    return 0;
}
