// libFuzzer target: every input is one design-data file of the program.
// Whatever it holds, the kernel must elaborate it or reject it with a proper
// one-line error; a crash, a sanitizer report, a hang or any other error is
// a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "design_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::ProgramDesign program(PROGRAM_DESIGN_DATA);
    const std::string message =
        program.elaborate_with(std::string(reinterpret_cast<const char*>(data), size));
    if (!message.empty() && !program.is_proper_error(message)) {
        std::fprintf(stderr, "improper error message: %s\n", message.c_str());
        std::abort();
    }
    return 0;
}
