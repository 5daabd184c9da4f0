// Waits for its terminal the way a program that means to read it would, but
// ends without reading anything: "helper_ttywait select|poll <fifo>" waits in
// select or poll until its standard input (the terminal) has input or the
// FIFO's writer has come and gone, and then ends.

#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int fifo = ::open(argv[2], O_RDONLY | O_NONBLOCK);
    if (fifo < 0)
        return 2;
    if (std::strcmp(argv[1], "select") == 0) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(0, &readable);
        FD_SET(fifo, &readable);
        return ::select(fifo + 1, &readable, nullptr, nullptr, nullptr) > 0 ? 0 : 1;
    }
    if (std::strcmp(argv[1], "poll") == 0) {
        struct pollfd waits[2] = {{0, POLLIN, 0}, {fifo, POLLIN, 0}};
        return ::poll(waits, 2, -1) > 0 ? 0 : 1;
    }
    return 2;
}
