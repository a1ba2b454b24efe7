// line_wrap.cpp - records what the register file's module code reports to
// the kernel. The test is linked with --wrap for kiv_set_current_line and
// kiv_vlog_signed_add, so the module code's calls arrive here and go on to
// the kernel's own functions.
#include <cstring>

#include "harness.h"
#include "kiv.h"

extern "C" {

int __real_kiv_set_current_line(int line, const char* path);
void __real_kiv_vlog_signed_add(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                const kiv_pair* b, int bw);

int __wrap_kiv_set_current_line(int line, const char* path)
{
    if (regfile_test::line_log && std::strcmp(path, "alu/alu_regfile.v") == 0)
        regfile_test::line_log->push_back(line);
    return __real_kiv_set_current_line(line, path);
}

// Marks 2 + 1 only in its exact form: 32-bit operands 2 and 1 into a
// cleared 32-bit result.
void __wrap_kiv_vlog_signed_add(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                const kiv_pair* b, int bw)
{
    if (regfile_test::line_log) {
        const bool two_plus_one = rw == 32 && aw == 32 && bw == 32 && r->value == 0 &&
                                  r->unknown == 0 && a->value == 2 && a->unknown == 0 &&
                                  b->value == 1 && b->unknown == 0;
        regfile_test::line_log->push_back(two_plus_one ? regfile_test::sum_2_1
                                                       : regfile_test::other_sum);
    }
    __real_kiv_vlog_signed_add(r, rw, a, aw, b, bw);
}

}  // extern "C"
