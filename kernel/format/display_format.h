// display_format.h - the text that a display statement makes of its format
// and arguments.
#ifndef KELV_DISPLAY_FORMAT_H
#define KELV_DISPLAY_FORMAT_H

#include <cstdarg>
#include <cstdint>
#include <string>

#include "kiv.h"

namespace kelv {

// One argument: its kind (KIV_ARG_VECTOR, or KIV_ARG_INTEGER for a signed
// integer), its value and its width.
struct DisplayArgument {
    int kind;
    const kiv_pair* value;
    uint32_t width;
};

// The arguments of one call, taken in order from its variable arguments.
class DisplayArguments {
public:
    DisplayArguments(std::va_list& args, int count) : args_(args), remaining_(count) {}

    // The next argument; false when none is left.
    bool next(DisplayArgument& argument);

private:
    std::va_list& args_;
    int remaining_;
};

// Appends to `out` the text of `format` with its directives replaced by the
// arguments they take, by the IEEE 1364 display rules: %d %h %x %o %b %s %c
// (either letter case) with no field width, which sizes the field for the
// widest value of the argument's width, or with the zero field width %0d...,
// which prints no leading zeros or blanks; %% prints %. A directive that is
// unknown, or has no argument left, prints as it stands.
void format_display(std::string& out, const char* format, DisplayArguments& arguments);

}  // namespace kelv

#endif  // KELV_DISPLAY_FORMAT_H
