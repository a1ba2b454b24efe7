// output_capture.h - what the kernel writes to standard output, and texts
// held as four-state values, for the output tests.
#ifndef TESTS_OUTPUT_CAPTURE_H
#define TESTS_OUTPUT_CAPTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "bit_text.h"
#include "output.h"

// Sends standard output to a temporary file while it lives, or to the file
// at `path` (e.g. "/dev/full").
class OutputCapture {
public:
    explicit OutputCapture(const char* path = nullptr)
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        file_ = path ? std::fopen(path, "w+") : std::tmpfile();
        dup2(fileno(file_), STDOUT_FILENO);
    }

    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    ~OutputCapture()
    {
        restore();
        std::fclose(file_);
    }

    // Flushes the kernel's output; its result (0, or the error of the first
    // failed write).
    int flush()
    {
        const int error = kelv::flush_output();
        restore();
        return error;
    }

    // Flushes the kernel's output and returns all that was written.
    std::string text()
    {
        EXPECT_EQ(flush(), 0);
        std::string out;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) out.push_back(static_cast<char>(c));
        return out;
    }

private:
    void restore()
    {
        if (saved_ < 0) return;
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }

    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

// `text` held as a `width`-bit value: 8 bits per character, the last
// character in bits 7..0, every bit above the text 0.
inline bit_text::Value text_value(std::string_view text, uint32_t width)
{
    bit_text::Value v = bit_text::number(0, width);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[text.size() - 1 - k]);
        v.pairs.at(k / 4).value |= uint32_t{c} << (8 * (k % 4));
    }
    return v;
}

#endif  // TESTS_OUTPUT_CAPTURE_H
