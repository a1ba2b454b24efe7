// kiv_forms.h - the recurring statement forms of module code, each exactly
// the kernel calls that the statement makes.
#ifndef KIV_FORMS_H
#define KIV_FORMS_H

#include "kiv.h"
#include "kiv_pair_rules.h"

namespace kiv {

// Blocking assignment of a whole variable of `width` bits.
inline void assign(kiv_var* var, const kiv_pair* value, int width)
{
    kiv_vlogvar_assign_value(var, value, 0, 0, width);
}

// Blocking array element write with an integer index; the write is skipped
// when the index is unknown or outside the array.
inline void element_write(kiv_var* array, const kiv_pair* value, const kiv_pair* index)
{
    kiv_pair high, low;
    kiv_vlog_generic_convert_array_indices(&high, &low, array->element, array->array, 2, 1,
                                           index, 32, 1);
    if (high.unknown == 0 && low.unknown == 0)
        kiv_vlogvar_assign_value(array, value, 0, static_cast<int>(low.value),
                                 static_cast<int>(high.value - low.value + 1));
}

// Array element read with an integer index into `result` (`width` bits).
inline void element_read(kiv_pair* result, int width, kiv_var* array, const kiv_pair* index)
{
    kiv_vlog_generic_get_array_select_value(result, width, array->value, array->element,
                                            array->array, 2, 1, index, 32, 1);
}

// Event wait: arm the event record, wait on it, continue at `resume`.
inline void wait_on(kiv_process_block* process, kiv_event* event, uint32_t resume)
{
    event->armed = 1;
    process->wait = event;
    process->resume = resume;
}

// Signed 32-bit kernel arithmetic and comparisons into a cleared result.
inline kiv_pair signed_add(const kiv_pair* a, const kiv_pair* b)
{
    kiv_pair r{0, 0};
    kiv_vlog_signed_add(&r, 32, a, 32, b, 32);
    return r;
}

inline kiv_pair signed_minus(const kiv_pair* a, const kiv_pair* b)
{
    kiv_pair r{0, 0};
    kiv_vlog_signed_minus(&r, 32, a, 32, b, 32);
    return r;
}

inline kiv_pair signed_multiply(const kiv_pair* a, const kiv_pair* b)
{
    kiv_pair r{0, 0};
    kiv_vlog_signed_multiply(&r, 32, a, 32, b, 32);
    return r;
}

inline kiv_pair signed_less(const kiv_pair* a, const kiv_pair* b)
{
    kiv_pair r{0, 0};
    kiv_vlog_signed_less(&r, 32, a, 32, b, 32);
    return r;
}

inline kiv_pair signed_equal(const kiv_pair* a, const kiv_pair* b)
{
    kiv_pair r{0, 0};
    kiv_vlog_signed_equal(&r, 32, a, 32, b, 32);
    return r;
}

// Continuous assignment of a net of at most 32 bits: fill the driver's value
// buffer from the source, masked to the width, and hand it to the net.
inline void drive(kiv_driver* driver, const kiv_pair* source, int width)
{
    const uint32_t mask = low_mask(static_cast<uint32_t>(width));
    kiv_pair* buffer = driver->buffer->value;
    buffer[0] = kiv_pair{0, 0};
    buffer[0].value |= source[0].value & mask;
    buffer[0].unknown |= source[0].unknown & mask;
    kiv_driver_vfirst_trans(driver, 0, width - 1);
}

// Continuous assignment (after its line report): drive the net from the
// source, then arm its event record for the next change of the source.
inline void continuous_assign(kiv_driver* driver, const kiv_pair* source, int width,
                              kiv_event* event)
{
    drive(driver, source, width);
    event->armed = 1;
}

}  // namespace kiv

#endif  // KIV_FORMS_H
