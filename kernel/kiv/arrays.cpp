// Arrays: the storage range of an array element, for a write, and the read
// of an element.
#include <algorithm>

#include "check.h"
#include "counters.h"
#include "descriptors.h"
#include "fourstate/select.h"
#include "kiv.h"

namespace fs = kelv::fourstate;

namespace {

// Position of the element at `index` in the array's storage, counted in
// elements; -1 when the index has an unknown bit or lies outside the array.
// Index kind 1 is a signed integer, any other an unsigned vector. Inline:
// an index of one pair then costs no call.
[[gnu::always_inline]] inline int64_t element_position(const kiv_array_desc* array,
                                                       const kiv_pair* index, int index_width,
                                                       int index_kind)
{
    KELV_ASSERT(array && index && index_width > 0);
    const fs::ConstVec i{index, static_cast<uint32_t>(index_width), index_kind == 1};
    if (fs::has_unknown(i)) return -1;
    const int64_t value = fs::to_int(i);
    const int64_t first = std::min(array->left, array->right);
    const int64_t last = std::max(array->left, array->right);
    return value < first || value > last ? -1 : value - first;
}

// The element at `position` (-1: none, all x) into `result`, `width` bits.
void select_element(kiv_pair* result, uint32_t width, const kiv_pair* array_value,
                    const kiv_elem_desc* element, const kiv_array_desc* array, int64_t position)
{
    if (position < 0) return kelv::fill_x(result, width);
    if (width == element->width && width % 32 == 0) {
        // A whole element of whole pairs: its pairs as they are stored.
        std::copy_n(array_value + position * element->pairs, element->pairs, result);
        return;
    }
    fs::part_select({result, width}, {array_value, array->count * element->width},
                    position * element->width);
}

// Both bounds of an element's storage range x: the range of no element.
// Out of line, so that the range of an element keeps no registers.
[[gnu::noinline]] void no_element_range(kiv_pair* high, kiv_pair* low)
{
    kelv::fill_x(high, 32);
    kelv::fill_x(low, 32);
}

// The storage range of the element at `position` (-1: none) into high and low.
void store_range(kiv_pair* high, kiv_pair* low, const kiv_elem_desc* element, int64_t position)
{
    if (position < 0) return no_element_range(high, low);
    const uint32_t first_bit = static_cast<uint32_t>(position) * element->width;
    *low = {first_bit, 0};
    *high = {first_bit + element->width - 1, 0};
}

// The storage range by an index wider than one pair, out of line: the range
// by a one-pair index then keeps no registers.
[[gnu::noinline]] void range_by_wide_index(kiv_pair* high, kiv_pair* low,
                                           const kiv_elem_desc* element,
                                           const kiv_array_desc* array, const kiv_pair* index,
                                           int index_width, int index_kind)
{
    store_range(high, low, element, element_position(array, index, index_width, index_kind));
}

// The array read by an index wider than one pair, out of line: reading such
// an index calls, and the read by a one-pair index then keeps no registers.
[[gnu::noinline]] void select_by_wide_index(kiv_pair* result, int element_width,
                                            const kiv_pair* array_value,
                                            const kiv_elem_desc* element,
                                            const kiv_array_desc* array, const kiv_pair* index,
                                            int index_width, int index_kind)
{
    select_element(result, static_cast<uint32_t>(element_width), array_value, element, array,
                   element_position(array, index, index_width, index_kind));
}

}  // namespace

void kiv_vlog_generic_convert_array_indices(kiv_pair* high, kiv_pair* low,
                                            const kiv_elem_desc* element,
                                            const kiv_array_desc* array, int, int,
                                            const kiv_pair* index, int index_width,
                                            int index_kind)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(high && low && element && element->width > 0);
    if (index_width < 1 || index_width > 32)
        return range_by_wide_index(high, low, element, array, index, index_width, index_kind);
    store_range(high, low, element, element_position(array, index, index_width, index_kind));
}

void kiv_vlog_generic_get_array_select_value(kiv_pair* result, int element_width,
                                             const kiv_pair* array_value,
                                             const kiv_elem_desc* element,
                                             const kiv_array_desc* array, int, int,
                                             const kiv_pair* index, int index_width,
                                             int index_kind)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(result && array_value && element &&
                element_width == static_cast<int64_t>(element->width));
    if (index_width < 1 || index_width > 32)
        return select_by_wide_index(result, element_width, array_value, element, array, index,
                                    index_width, index_kind);
    select_element(result, static_cast<uint32_t>(element_width), array_value, element, array,
                   element_position(array, index, index_width, index_kind));
}
