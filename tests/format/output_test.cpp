// The buffered writer: every line arrives whole, in order, with its line
// end, whatever the buffer boundaries.
#include <gtest/gtest.h>

#include <string>

#include "output.h"
#include "output_capture.h"

TEST(Output, LinesArriveWholeAndInOrderAcrossBufferBoundaries)
{
    std::string expected;
    OutputCapture capture;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = i == 1500 ? std::string(100000, '#')
                                           : std::string(i % 97, static_cast<char>('a' + i % 26));
        kelv::output_line(line);
        expected += line + "\n";
    }
    EXPECT_EQ(capture.text(), expected);
}
