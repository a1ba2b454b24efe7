// document.h - a design-data file read as one strict JSON document.
#ifndef KELV_DOCUMENT_H
#define KELV_DOCUMENT_H

#include <string>

#include <nlohmann/json.hpp>

namespace kelv {

// The content of `file`, which must be a regular file (not a directory, a
// FIFO or a device) of at most limits::file_bytes bytes. Throws
// DesignDataError.
std::string read_document_file(const std::string& file);

// `text`, the content of `file`, as JSON: one document and nothing after it,
// no NUL byte, lists and objects nested at most limits::nesting deep, no key
// twice in one object. Throws DesignDataError naming the file and, for a
// key or the nesting, where in the document it lies.
nlohmann::json parse_document(const std::string& file, const std::string& text);

}  // namespace kelv

#endif  // KELV_DOCUMENT_H
