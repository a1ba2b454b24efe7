// design_reader.h - the design-data reader and elaboration, fed one
// design-data file as text with the program's other modules around it: what
// the fuzz target runs on every input and the regression test on every input
// that once broke it.
#ifndef FUZZ_DESIGN_READER_H
#define FUZZ_DESIGN_READER_H

#include <string>
#include <vector>

#include "design_data.h"
#include "module_body.h"

namespace fuzz {

// The file the input is read as.
inline const std::string input_file = "input.didat";

class ProgramDesign {
public:
    struct File {
        std::string path;
        std::string name;  // registration name
        std::string text;
    };

    // The program's design data: the *.didat files of `folder`, read once.
    explicit ProgramDesign(const std::string& folder);

    const std::vector<File>& files() const { return files_; }

    // Reads `text` as the design data of the module it names, in place of the
    // program's module of that name or beside them, elaborates the design
    // with that module as its only top and runs its time 0, in which module
    // code does nothing. Returns "" when it runs, else the message that the
    // run reports.
    std::string elaborate_with(const std::string& text);

    // Whether `message` is an error as the run must report it: one line of
    // plain ASCII and bounded length, that begins with the name of one of
    // the files read.
    bool is_proper_error(const std::string& message) const;

private:
    std::vector<File> files_;                // in path order
    std::vector<kelv::ModuleData> modules_;  // files_[i] read, lent to each elaboration
};

}  // namespace fuzz

#endif  // FUZZ_DESIGN_READER_H
