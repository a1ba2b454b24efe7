// budget.h - what design data makes the kernel allocate, counted against
// the limits (design_limits.h) before the kernel allocates it.
#ifndef KELV_BUDGET_H
#define KELV_BUDGET_H

#include <array>
#include <cstdint>
#include <string>

namespace kelv {

enum class Resource { instances, records, storage_bits, netlist_bits, name_bytes };

// The amounts taken so far of each resource: one budget for reading a
// module, one for elaborating the design.
class Budget {
public:
    // Takes `amount` of `resource` for `item` of `file` (or the file as a
    // whole when `item` is empty). Throws DesignDataError naming them, and
    // takes nothing, when that would pass the resource's limit.
    void take(Resource resource, std::uint64_t amount, const std::string& file, const std::string& item)
    {
        std::uint64_t& used = used_[static_cast<std::size_t>(resource)];
        if (amount > limit(resource) - used) refuse(resource, file, item);
        used += amount;
    }

private:
    static std::uint64_t limit(Resource resource);
    [[noreturn]] static void refuse(Resource resource, const std::string& file, const std::string& item);

    std::array<std::uint64_t, 5> used_{};
};

}  // namespace kelv

#endif  // KELV_BUDGET_H
