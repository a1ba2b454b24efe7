// layout_digest.h - the digest of what compiled module code relies on in its
// design data: the build stamps it into the file, the reader checks it.
#ifndef KELV_LAYOUT_DIGEST_H
#define KELV_LAYOUT_DIGEST_H

#include <string>
#include <vector>

#include "design_data.h"

namespace kelv {

// The top-level design-data field that holds the digest.
inline constexpr const char* layout_digest_field = "layout_digest";

// FNV-1a 64 of the canonical text of `items` (kernel/DESIGN_DATA.md), as 16
// lowercase hexadecimal digits.
std::string layout_digest(const std::vector<Item>& items);

// `text`, the design data of `file`, with the layout digest of its items as
// its first field; unchanged for a module without process and task items,
// whose layout no module code relies on. Throws DesignDataError for a file
// that the kernel would refuse or that carries a digest already.
std::string stamp_layout_digest(const std::string& file, const std::string& text);

}  // namespace kelv

#endif  // KELV_LAYOUT_DIGEST_H
