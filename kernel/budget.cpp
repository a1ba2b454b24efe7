/*
 * Supplies the limits that Budget::take compares with, and the error it raises when an amount
 * would pass one.
 */
#include "budget.h"

#include "design_error.h"
#include "design_limits.h"

namespace kelv {

namespace {

const char* unit(Resource resource)
{
    switch (resource) {
    case Resource::instances: return "instances";
    case Resource::records: return "records";
    case Resource::storage_bits: return "bits of storage";
    case Resource::netlist_bits: return "bits of netlist connections";
    case Resource::name_bytes: return "bytes of names";
    }
    return "";
}

}  // namespace

std::uint64_t Budget::limit(Resource resource)
{
    // Without a default label, a compiler can warn when an enumerator has no limit here.
    switch (resource) {
    case Resource::instances: return limits::instances;
    case Resource::records: return limits::records;
    case Resource::storage_bits: return limits::storage_bits;
    case Resource::netlist_bits: return limits::netlist_bits;
    case Resource::name_bytes: return limits::name_bytes;
    }
    return 0;
}

// take calls this before it adds to its count, so a refused amount is not counted. The message
// gives the limit, not the amount asked for.
void Budget::refuse(Resource resource, const std::string& file, const std::string& item)
{
    throw DesignDataError(file, item,
                          "over the limit of " + std::to_string(limit(resource)) + " " + unit(resource) +
                              " in all");
}

}  // namespace kelv
