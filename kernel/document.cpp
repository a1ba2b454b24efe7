/*
 * Loads a whole file into memory, testing type and size by path before opening it and the size
 * again while reading.
 */
#include "document.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "design_error.h"
#include "design_limits.h"

namespace kelv {

std::string read_document_file(const std::string& file)
{
    namespace fs = std::filesystem;
    const auto refuse = [&](const std::string& what) { return DesignDataError(file, "", what); };
    const std::string too_large = "is larger than the limit of " + std::to_string(limits::file_bytes) + " bytes";

    // Only a regular file is opened: a FIFO would block, a device never end.
    std::error_code error;
    // The error_code overload does not throw, so a missing file reaches fopen below and is
    // reported with the text of errno.
    const fs::file_status status = fs::status(file, error);
    switch (status.type()) {
    case fs::file_type::directory: throw refuse("is a directory, not a file");
    case fs::file_type::fifo:
    case fs::file_type::character:
    case fs::file_type::block:
    case fs::file_type::socket:
    case fs::file_type::unknown: throw refuse("is not a regular file");
    case fs::file_type::regular:
        // A failed size query is passed over, since the read loop enforces the limit as well.
        if (const std::uintmax_t size = fs::file_size(file, error); !error && size > limits::file_bytes)
            throw refuse(too_large);
        break;
    case fs::file_type::none:       // no status: opening it tells why
    case fs::file_type::not_found:
    case fs::file_type::symlink: break;  // status() follows links
    }

    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) throw refuse(std::string("cannot open file: ") + std::strerror(errno));
    std::string text;
    char chunk[16384];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, in.get())) {
        // text.size() never exceeds the limit, so the subtraction cannot wrap around.
        if (n > limits::file_bytes - text.size()) throw refuse(too_large);  // it grew since
        text.append(chunk, n);
    }
    // fread returns 0 both at the end and on an error; without this test a partly read file would
    // pass for a whole one.
    if (std::ferror(in.get())) throw refuse("cannot read file");
    return text;
}

}  // namespace kelv
