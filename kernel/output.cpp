#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelv {

namespace {

constexpr std::size_t capacity = 64 * 1024;
char buffer[capacity];
std::size_t used = 0;
int error = 0;  // of the first write that failed since the last flush_output

// Keeps the reason of the first failure.
void check(bool written)
{
    if (!written && error == 0) error = errno != 0 ? errno : EIO;
}

void write_out(const char* data, std::size_t size)
{
    if (error != 0) return;
    errno = 0;
    check(std::fwrite(data, 1, size, stdout) == size);
}

}  // namespace

void hold_closed_output()
{
#ifndef _WIN32  // the closed standard output of a Windows program stays as it is
    if (fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) return;
    // open takes the lowest free descriptor: standard input's first, when
    // that is closed too (it keeps /dev/null), then standard output's.
    if (open("/dev/null", O_RDONLY) == STDIN_FILENO) open("/dev/null", O_RDONLY);
#endif
}

void output_line(std::string_view line)
{
    if (used + line.size() + 1 > capacity) {
        write_out(buffer, used);
        used = 0;
    }
    // A line too long even for an empty buffer goes straight out; the queued text was written just
    // before, which keeps the order.
    if (line.size() + 1 > capacity) {
        write_out(line.data(), line.size());
        write_out("\n", 1);
        return;
    }
    std::memcpy(buffer + used, line.data(), line.size());
    used += line.size();
    buffer[used++] = '\n';
}

int flush_output()
{
    write_out(buffer, used);
    used = 0;
    if (error == 0) {
        errno = 0;
        check(std::fflush(stdout) == 0);
    }
    if (error != 0) std::clearerr(stdout);
    return std::exchange(error, 0);
}

}  // namespace kelv
