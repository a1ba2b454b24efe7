// Formatted output: a display statement's line on standard output, and the
// same text formatted into a register.
#include <algorithm>
#include <cstdarg>
#include <string>

#include "bits.h"
#include "check.h"
#include "counters.h"
#include "format/display_format.h"
#include "kiv.h"
#include "output.h"

namespace {

// The text of `format` with the call's `count` - 1 arguments. The text is
// reused, so a call allocates only when it is longer than every one before.
const std::string& formatted(const char* format, int count, std::va_list& args)
{
    KELV_ASSERT(format && count >= 1);
    static std::string text;
    text.clear();
    kelv::DisplayArguments arguments(args, count - 1);
    kelv::format_display(text, format, arguments);
    return text;
}

// Stores `text` right-aligned in the `width`-bit result, 8 bits per
// character, the last character in bits 7..0; only the last width / 8
// characters fit.
void store_text(kiv_pair* result, uint32_t width, const std::string& text)
{
    for (uint32_t i = 0; i < kelv::pairs_for(width); ++i) result[i] = {0, 0};
    const std::size_t count = std::min<std::size_t>(text.size(), width / 8);
    for (std::size_t k = 0; k < count; ++k) {
        const auto c = static_cast<unsigned char>(text[text.size() - 1 - k]);
        result[k / 4].value |= uint32_t{c} << (8 * (k % 4));
    }
}

}  // namespace

void kiv_vlogfile_write(int, int, int, const char* format, int count, kiv_task_scope* scope, ...)
{
    kelv::count(kelv::Counter::kernel_calls);
    va_list args;
    va_start(args, scope);
    kelv::output_line(formatted(format, count, args));
    va_end(args);
}

kiv_pair* kiv_vlogfile_sformat_isreg(kiv_pair* result, int result_width, const char* format, int,
                                     int, int count, kiv_instance* inst, ...)
{
    kelv::count(kelv::Counter::kernel_calls);
    KELV_ASSERT(result && result_width > 0);
    va_list args;
    va_start(args, inst);
    store_text(result, static_cast<uint32_t>(result_width), formatted(format, count, args));
    va_end(args);
    return result;
}
