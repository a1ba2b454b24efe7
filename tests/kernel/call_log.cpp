/*
 * Keeps calls in the order they were made, stamped with the scheduler's current time; both queries
 * scan the whole list, so a caller that ran twice at one time appears twice.
 */
#include "call_log.h"

#include "scheduler.h"

namespace kelv_test {

void CallLog::record(const std::string& who, uint32_t resume)
{
    calls_.push_back({who, kelv::scheduler.now(), resume});
}

std::vector<uint64_t> CallLog::times(const std::string& who) const
{
    std::vector<uint64_t> result;
    for (const Call& c : calls_)
        if (c.who == who) result.push_back(c.time);
    return result;
}

std::vector<std::string> CallLog::at(uint64_t time) const
{
    std::vector<std::string> result;
    for (const Call& c : calls_)
        if (c.time == time) result.push_back(c.who);
    return result;
}

}  // namespace kelv_test
