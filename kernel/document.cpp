#include "document.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "design_error.h"
#include "design_limits.h"
#include "quote.h"

namespace kelv {

namespace {

using nlohmann::json;

// Builds the document from the parser's events, as the library's own
// builder does, and refuses a key given twice in one object and nesting
// deeper than limits::nesting. The open lists and objects are a stack, so
// nothing recurses.
class Builder {
public:
    explicit Builder(const std::string& file) : file_(file) {}

    json document;

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(json::number_integer_t value) { return add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return add(value); }
    bool number_float(json::number_float_t value, const std::string&) { return add(value); }
    bool string(std::string& value) { return add(std::move(value)); }
    bool binary(json::binary_t& value) { return add(std::move(value)); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& key)
    {
        Level& level = open_.back();
        // try_emplace leaves `key` as it is when the object has it already.
        const auto [at, fresh] = level.container->get_ref<json::object_t&>().try_emplace(std::move(key));
        if (!fresh) fail(open_.size() - 1, "key " + quote(key) + " given twice");
        level.key = &at->first;
        level.slot = &at->second;
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const json::exception& e) const
    {
        // "[json.exception.parse_error.101] parse error at line 1, column 12:
        // ...; last read: '<token>'": without the tag, the token quoted.
        std::string what = e.what();
        if (const std::size_t start = what.find("] "); start != std::string::npos) what.erase(0, start + 2);
        if (const std::size_t at = what.find('\'' + token + '\''); at != std::string::npos)
            what.replace(at, token.size() + 2, quote(token));
        throw DesignDataError(file_, "", "malformed JSON: " + what);
    }

private:
    // An open list or object, and where in it the value being read goes.
    struct Level {
        json* container;
        const std::string* key = nullptr;  // object: the key of the value being read
        json* slot = nullptr;              // object: the value being read
    };

    // Puts `value` where the value being read goes; returns its place.
    json* place(json value)
    {
        if (open_.empty()) {
            document = std::move(value);
            return &document;
        }
        Level& level = open_.back();
        if (level.container->is_array()) {
            json::array_t& list = level.container->get_ref<json::array_t&>();
            list.push_back(std::move(value));
            return &list.back();
        }
        *level.slot = std::move(value);
        return level.slot;
    }

    bool add(json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(json empty)
    {
        json* container = place(std::move(empty));
        if (open_.size() == limits::nesting)
            fail(open_.size(), "nesting deeper than " + std::to_string(limits::nesting) + " levels");
        open_.push_back({container});
        return true;
    }

    bool close()
    {
        open_.pop_back();
        return true;
    }

    // Fails naming the place of the value that the first `depth` open
    // levels lead to ("items/3/on"; none for the document itself).
    [[noreturn]] void fail(std::size_t depth, const std::string& what) const
    {
        std::string path;
        for (std::size_t i = 0; i < depth && path.size() <= limits::quoted_bytes; ++i) {
            const Level& level = open_[i];
            if (i) path += '/';
            path += level.container->is_array() ? std::to_string(level.container->size() - 1) : *level.key;
        }
        throw DesignDataError(file_, "", (path.empty() ? "" : "at " + quote(path) + ": ") + what);
    }

    const std::string& file_;
    std::vector<Level> open_;
};

}  // namespace

std::string read_document_file(const std::string& file)
{
    namespace fs = std::filesystem;
    const auto refuse = [&](const std::string& what) { return DesignDataError(file, "", what); };
    const std::string too_large = "is larger than the limit of " + std::to_string(limits::file_bytes) + " bytes";

    // Only a regular file is opened: a FIFO would block, a device never end.
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    switch (status.type()) {
    case fs::file_type::directory: throw refuse("is a directory, not a file");
    case fs::file_type::fifo:
    case fs::file_type::character:
    case fs::file_type::block:
    case fs::file_type::socket:
    case fs::file_type::unknown: throw refuse("is not a regular file");
    case fs::file_type::regular:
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
        if (n > limits::file_bytes - text.size()) throw refuse(too_large);  // it grew since
        text.append(chunk, n);
    }
    if (std::ferror(in.get())) throw refuse("cannot read file");
    return text;
}

json parse_document(const std::string& file, const std::string& text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        throw DesignDataError(file, "", "empty file");
    // The library's parser takes a NUL byte for the end of the input.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        throw DesignDataError(file, "", "malformed JSON: a NUL byte at offset " + std::to_string(nul));
    Builder builder(file);
    json::sax_parse(text, &builder);
    return std::move(builder.document);
}

}  // namespace kelv
