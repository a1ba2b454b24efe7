// registry.h - what module code registered before the run.
#ifndef KELV_REGISTRY_H
#define KELV_REGISTRY_H

#include <string>
#include <vector>

#include "kiv.h"

namespace kelv {

struct Registration {
    std::string name;
    std::string path;
    const kiv_process_fn* processes = nullptr;
    const kiv_task_fn* tasks = nullptr;
};

struct Registry {
    std::vector<Registration> modules;  // in registration order
    std::vector<std::string> tops;
    int precision = -12;  // exponent of the time precision, seconds
    void* info = nullptr;
    std::string error;  // the first misuse, reported by the run

    // Records `message` unless an earlier misuse is recorded.
    void misuse(const std::string& message)
    {
        if (error.empty()) error = message;
    }
};

extern Registry registry;

}  // namespace kelv

#endif  // KELV_REGISTRY_H
