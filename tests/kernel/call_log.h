// call_log.h - what the test modules' process functions record of their calls.
#ifndef KELV_TEST_CALL_LOG_H
#define KELV_TEST_CALL_LOG_H

#include <cstdint>
#include <string>
#include <vector>

namespace kelv_test {

struct Call {
    std::string who;
    uint64_t time;    // picoseconds
    uint32_t resume;  // the resume point the call started with
};

class CallLog {
public:
    void clear() { calls_.clear(); }
    // Records a call of `who` at the current simulation time.
    void record(const std::string& who, uint32_t resume = 0);
    const std::vector<Call>& calls() const { return calls_; }
    // The times of the calls of `who`, in order.
    std::vector<uint64_t> times(const std::string& who) const;
    // The callers at `time`, in call order.
    std::vector<std::string> at(uint64_t time) const;

private:
    std::vector<Call> calls_;
};

}  // namespace kelv_test

#endif  // KELV_TEST_CALL_LOG_H
