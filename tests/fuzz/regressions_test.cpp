// The inputs that once broke the design-data reader (regressions/, found by
// the fuzz target) and the program's own design data, each given as one
// design-data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "design_reader.h"

namespace {

class DesignReader : public testing::Test {
protected:
    fuzz::ProgramDesign program{PROGRAM_DESIGN_DATA};
};

TEST_F(DesignReader, ElaboratesEachModuleOfTheProgramAsTheTop)
{
    ASSERT_EQ(program.files().size(), 5u);
    for (const fuzz::ProgramDesign::File& file : program.files()) {
        SCOPED_TRACE(file.path);
        EXPECT_EQ(program.elaborate_with(file.text), "");
    }
}

TEST_F(DesignReader, RejectsEachRegressionWithAProperErrorOrElaboratesIt)
{
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_REGRESSIONS)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string message = program.elaborate_with(text);
        EXPECT_TRUE(message.empty() || program.is_proper_error(message)) << message;
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
}

}  // namespace
