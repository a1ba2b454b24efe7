// The buffered writer: every line arrives whole, in order, with its line
// end, whatever the buffer boundaries; a report that cannot be written is
// told, with the reason.
#include <gtest/gtest.h>

#include <cerrno>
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

TEST(Output, AFailedWriteGivesItsReasonAndTheNextRunStartsAfresh)
{
    // A short report fails only when standard output is flushed; a long one
    // already when the buffer spills.
    for (const int lines : {1, 3000}) {
        SCOPED_TRACE(lines);
        {
            OutputCapture full("/dev/full");
            for (int i = 0; i < lines; ++i) kelv::output_line("Passing rate: 1000/1000");
            EXPECT_EQ(full.flush(), ENOSPC);
        }
        OutputCapture capture;
        kelv::output_line("next run");
        EXPECT_EQ(capture.text(), "next run\n");
    }
}
