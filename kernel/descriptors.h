// descriptors.h - the array and element descriptors behind kiv_var records.
#ifndef KELV_DESCRIPTORS_H
#define KELV_DESCRIPTORS_H

#include <cstdint>

#include "kiv.h"

// Element of an array variable: its width in bits and its size in word pairs.
struct kiv_elem_desc {
    uint32_t width;
    uint32_t pairs;
};

// Declared index range [left:right] of an array; element i lies at position
// i - min(left, right), that is at bits (i - min) * width upward.
struct kiv_array_desc {
    int32_t left;
    int32_t right;
    uint32_t count;
};

#endif  // KELV_DESCRIPTORS_H
