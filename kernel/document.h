// document.h - a design-data file read as one strict JSON document.
#ifndef KELV_DOCUMENT_H
#define KELV_DOCUMENT_H

#include <string>
#include <string_view>

#include "json_tree.h"

namespace kelv {

// The content of `file`, which must be a regular file (not a directory, a
// FIFO or a device) of at most limits::file_bytes bytes. Throws
// DesignDataError.
std::string read_document_file(const std::string& file);

// `text`, the content of `file`, as JSON (RFC 8259, a UTF-8 byte order mark
// before it allowed): one document and nothing after it but white space, no
// NUL byte, lists and objects nested at most limits::nesting deep, no key
// twice in one object, strings of well-formed UTF-8, numbers within the
// range of a double. Throws DesignDataError naming the file and the byte
// offset of the fault, or for a key or the nesting where in the document it
// lies.
JsonDocument parse_document(const std::string& file, std::string_view text);

}  // namespace kelv

#endif  // KELV_DOCUMENT_H
