/*
 * Collects lines in one static buffer and hands them to stdout in blocks; whatever is left over
 * goes out in flush_output.
 */
#include "output.h"

#include <cstdio>
#include <cstring>

namespace kelv {

namespace {

constexpr std::size_t capacity = 64 * 1024;
char buffer[capacity];
std::size_t used = 0;

void write_out(const char* data, std::size_t size) { std::fwrite(data, 1, size, stdout); }

}  // namespace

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

void flush_output()
{
    write_out(buffer, used);
    used = 0;
    std::fflush(stdout);
}

}  // namespace kelv
