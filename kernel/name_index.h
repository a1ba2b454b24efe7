// name_index.h - the places of names in an array that the caller keeps,
// found by hashing: one table of places, no node per name.
#ifndef KELV_NAME_INDEX_H
#define KELV_NAME_INDEX_H

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>


namespace kelv {

class NameIndex {
public:
    static constexpr uint32_t none = UINT32_MAX;

    // An empty index with room for `count` names; forgets what it held.
    void reset(std::size_t count)
    {
        slots_.assign(std::bit_ceil(2 * count + 2), 0);
        room_ = slots_.size() / 2 - 1;
    }

    // Adds place `place`, whose name is `name`, unless a place of an equal
    // name is in: returns that place, or none when it added it.
    // `name_of(place)` is the name at a place.
    template <class NameOf>
    uint32_t insert(std::string_view name, uint32_t place, NameOf&& name_of)
    {
        if (room_ == 0) grow(name_of);
        uint32_t& slot = slot_of(name, name_of);
        if (slot != 0) return slot - 1;
        slot = place + 1;
        --room_;
        return none;
    }

    // The place of `name`, or none.
    template <class NameOf>
    uint32_t find(std::string_view name, NameOf&& name_of) const
    {
        if (slots_.empty()) return none;
        return const_cast<NameIndex*>(this)->slot_of(name, name_of) - 1;
    }

private:
    // Twice the slots (at least 16), the places put anew.
    template <class NameOf>
    void grow(NameOf& name_of)
    {
        std::vector<uint32_t> old(std::max<std::size_t>(16, 2 * slots_.size()), 0);
        old.swap(slots_);
        room_ = slots_.size() / 2;
        for (const uint32_t slot : old)
            if (slot != 0) slot_of(name_of(slot - 1), name_of) = slot, --room_;
    }

    // The slot that holds the place of `name`, else the free one where it
    // goes: place + 1, 0 for free.
    template <class NameOf>
    uint32_t& slot_of(std::string_view name, NameOf& name_of)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = std::hash<std::string_view>{}(name) & mask;; s = (s + 1) & mask)
            if (slots_[s] == 0 || name_of(slots_[s] - 1) == name) return slots_[s];
    }

    std::vector<uint32_t> slots_;
    std::size_t room_ = 0;
};

}  // namespace kelv

#endif  // KELV_NAME_INDEX_H
