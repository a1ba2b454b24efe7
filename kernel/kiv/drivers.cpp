// Nets and drivers: a continuous assignment hands its driver's value buffer
// to the net.
#include "check.h"
#include "counters.h"
#include "kiv.h"
#include "processes.h"
#include "signals.h"

int kiv_driver_vfirst_trans(kiv_driver* driver, int low, int high)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(driver && driver->impl && driver->buffer == &driver->impl->buffer);
    // The bits handed on lie within the net.
    KELV_ASSERT(low >= 0 && low <= high && int64_t{high} < driver->impl->net->width);
    kiv_signal& net = *driver->impl->net;
    // The whole of a one-pair net: the common transaction, tested first.
    if (low == 0 && high >= net.whole_pair_width - 1) {
        kelv::update_whole(net, *driver->buffer->value);
        return 0;
    }
    if (low < 0 || high < low) return 0;
    const auto first = static_cast<uint32_t>(low);
    kelv::update_part(net, driver->buffer->value, first, first,
                      static_cast<uint32_t>(high) - first + 1);
    return 0;
}
